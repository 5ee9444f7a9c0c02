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

  protected:
    void OnStart() override;

  private:
    // The base's anchored position for a press at `anchored`, moved just enough that the whole
    // base lies inside the joystick's rectangle (a press near the screen's edge).
    glm::vec2 KeepBaseInside(glm::vec2 anchored) const;
};

// Registers Joystick and FloatingJoystick.
void RegisterJoystickTypes(engine::data::Registry& r);
