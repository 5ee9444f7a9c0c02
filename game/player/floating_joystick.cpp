/*
 * Adds a pop-up base to the joystick by wrapping its pointer handlers: an accepted press places
 * and shows the base, and the release of that same finger hides it. The pressed flag follows the
 * same two events, and other code reads it to tell whether the stick is held.
 */
#include "game/player/floating_joystick.h"

#include "engine/ui/canvas_requirement.h"

void FloatingJoystick::OnStart() {
    Joystick::OnStart();
    if (background) background->object().SetActive(false);
}

void FloatingJoystick::OnPointerDown(const engine::ui::PointerEvent& e) {
    if (!AcceptsDown(e)) return;  // a second finger: the joystick stays with the first
    IsPressed = true;
    if (background) {
        background->SetAnchoredPosition(ScreenPointToAnchoredPosition(e.position));
        background->object().SetActive(true);
    }
    // Comes last, so the base class handles the press with the base already placed and active.
    Joystick::OnPointerDown(e);
}

void FloatingJoystick::OnPointerUp(const engine::ui::PointerEvent& e) {
    // Lifting a finger that does not hold the joystick must leave the base visible and the flag
    // set.
    if (!IsHoldingFinger(e)) return;
    IsPressed = false;
    if (background) background->object().SetActive(false);
    Joystick::OnPointerUp(e);
}

void FloatingJoystick::RegisterType(engine::data::Registry& r) {
    auto b = r.Component<FloatingJoystick>("FloatingJoystick");
    RegisterFields(b);
}

void RegisterJoystickTypes(engine::data::Registry& r) {
    Joystick::RegisterType(r);
    FloatingJoystick::RegisterType(r);
    engine::ui::RequireCanvas<Joystick>(r, "Joystick");  // also every FloatingJoystick
}
