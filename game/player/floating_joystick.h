#pragma once
// FloatingJoystick: a joystick whose base is hidden until a finger presses the joystick's
// area, then shown centred under that finger; lifting the finger hides it again.

#include "game/player/joystick.h"

class FloatingJoystick : public Joystick {
  public:
    void OnPointerDown(const engine::ui::PointerEvent& e) override;
    void OnPointerUp(const engine::ui::PointerEvent& e) override;

    static void RegisterType(engine::data::Registry& r);

    bool IsPressed = false;  // from a pointer-down on the joystick until the matching pointer-up

  protected:
    void OnStart() override;
};

// Registers Joystick and FloatingJoystick.
void RegisterJoystickTypes(engine::data::Registry& r);
