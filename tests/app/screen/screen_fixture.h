#pragma once
// Pieces of a screen for the tests of platform input on a world's user interface, built from
// code under a canvas object (inside a construction scope).

#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "game/joystick/floating_joystick.h"
#include "test_world.h"

namespace screen_fixture {

struct Joystick {
    FloatingJoystick* stick = nullptr;
    engine::ui::UiRect* base = nullptr;  // 200 x 200, shown under the finger
};

// A floating joystick whose touch area spans the canvas from its bottom-left corner to
// `areaAnchorMax` (0..1 of the canvas), with a 200-unit base and an 80-unit knob.
inline Joystick AddJoystick(testing_support::TestWorld& t, engine::SceneObject& canvas, glm::vec2 areaAnchorMax) {
    auto& area = t.Create("Joystick", &canvas);
    auto& areaRect = area.AddComponent<engine::ui::UiRect>();
    areaRect.SetAnchorMin({0, 0});
    areaRect.SetAnchorMax(areaAnchorMax);
    areaRect.SetSizeDelta({0, 0});
    Joystick j;
    j.stick = &area.AddComponent<FloatingJoystick>();
    auto& b = t.Create("Base", &area);
    j.base = &b.AddComponent<engine::ui::UiRect>();
    j.base->SetAnchorMin({0, 0});
    j.base->SetAnchorMax({0, 0});
    j.base->SetSizeDelta({200, 200});
    auto& k = t.Create("Knob", &b);
    auto& knob = k.AddComponent<engine::ui::UiRect>();
    knob.SetSizeDelta({80, 80});
    j.stick->SetRects(*j.base, knob);
    return j;
}

// A 200 x 100 button anchored (and pivoted) at `anchor` of its parent: {1, 1} is the top-right
// corner.
inline engine::ui::Button& AddButton(testing_support::TestWorld& t, engine::SceneObject& parent, glm::vec2 anchor) {
    auto& bo = t.Create("Button", &parent);
    auto& br = bo.AddComponent<engine::ui::UiRect>();
    br.SetAnchorMin(anchor);
    br.SetAnchorMax(anchor);
    br.SetPivot(anchor);
    br.SetSizeDelta({200, 100});
    return bo.AddComponent<engine::ui::Button>();
}

}  // namespace screen_fixture
