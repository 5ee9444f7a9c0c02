#pragma once
// FloatingJoystick: a joystick whose base is hidden until a finger presses the joystick's
// area, then shown centred under that finger; lifting the finger hides it again.

#include "game/joystick/joystick.h"

class FloatingJoystick : public Joystick {
  public:
    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e) override;

    static void RegisterType(engine::data::Registry& r);

    bool IsPressed = false;  // from a pointer-down on the joystick until the matching pointer-up

    // While set, a press does not show the base (the keyboard or a game controller steers:
    // there is no finger to show it under, and it would cover the character); setting it hides
    // a base shown now.
    void SetBaseHidden(bool hidden);
    bool baseHidden() const { return baseHidden_; }

  protected:
    void OnStart() override;

  private:
    bool baseHidden_ = false;
    // The base's anchored position for a press at `anchored`, moved just enough that the whole
    // base lies inside the joystick's rectangle (a press near the screen's edge).
    glm::vec2 KeepBaseInside(glm::vec2 anchored) const;
};

// Registers Joystick and FloatingJoystick.
void RegisterJoystickTypes(engine::data::Registry& r);
