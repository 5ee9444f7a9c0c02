/*
 * Moves the hidden base under an accepted press, shows it, and then lets Joystick turn the same
 * event into input. The press and release handlers test the finger themselves, because the base
 * class's own test stops only its own work. Input is measured from the base's position, so the
 * base must be moved first.
 */
#include "game/joystick/floating_joystick.h"

#include "engine/ui/canvas_requirement.h"

#include <algorithm>

void FloatingJoystick::OnStart() {
    Joystick::OnStart();
    if (background) background->object().SetActive(false);
}

void FloatingJoystick::OnPointerDown(const engine::ui::PointerEvent& e) {
    if (!AcceptsDown(e)) return;  // a second finger: the joystick stays with the first
    IsPressed = true;
    if (background) {
        background->SetAnchoredPosition(KeepBaseInside(ScreenPointToAnchoredPosition(e.position)));
        background->object().SetActive(!baseHidden_);
    }
    Joystick::OnPointerDown(e);
}

void FloatingJoystick::SetBaseHidden(bool hidden) {
    baseHidden_ = hidden;
    if (hidden && background) background->object().SetActive(false);
}

// Works out where the base's pivot may lie on each axis. With an area 400 wide, a base 100 wide, a
// centred pivot and the anchor at 0, the range is 50 to 350, so a press at 20 gives 50. An axis
// where the base is larger than the area stays unclamped, since std::clamp needs low <= high.
glm::vec2 FloatingJoystick::KeepBaseInside(glm::vec2 anchored) const {
    if (!baseRect || !background) return anchored;
    const glm::vec2 area = baseRect->size();
    const glm::vec2 base = background->size();
    // The base's pivot in the area's bottom-left coordinates, and where it may go.
    const glm::vec2 anchor = background->anchorMin() * area;
    const glm::vec2 low = background->pivot() * base;
    const glm::vec2 high = area - (glm::vec2(1.0f) - background->pivot()) * base;
    glm::vec2 pivot = anchor + anchored;
    for (int axis = 0; axis < 2; ++axis)
        if (low[axis] <= high[axis]) pivot[axis] = std::clamp(pivot[axis], low[axis], high[axis]);
    return pivot - anchor;
}

void FloatingJoystick::OnPointerUp(const engine::ui::PointerEvent& e) {
    // Tested before Joystick::OnPointerUp, which forgets the holding finger.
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
