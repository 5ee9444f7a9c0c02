#pragma once
// JoystickRig: a floating joystick on a 1080 x 1920 screen in a headless test world, driven by
// pointer events the way a finger drives it. Shared by the joystick's tests and the player's.

#include "engine/ui/ui_system.h"
#include "game/joystick/floating_joystick.h"
#include "test_world.h"

#include <glm/vec2.hpp>

namespace testing_support {

// A 1080 x 1920 screen; the joystick's touch area is the lower half; its base is 200 units
// across (radius 100) and anchored at the area's bottom-left corner; the knob is its child.
struct JoystickRig {
    testing_support::TestWorld t;
    engine::ui::UiSystem& ui = t.world.System<engine::ui::UiSystem>();
    engine::ui::Canvas* canvas = nullptr;
    FloatingJoystick* stick = nullptr;
    engine::ui::UiRect* base = nullptr;
    engine::ui::UiRect* knob = nullptr;

    void Build(float scaleFactor = 1.0f, bool withCanvas = true) {
        ui.SetScreenSize({1080, 1920});
        engine::World::ConstructionScope scope(t.world);
        auto& root = t.Create("Canvas");
        if (withCanvas) {
            canvas = &root.AddComponent<engine::ui::Canvas>();
            canvas->SetScaleFactor(scaleFactor);
        } else {
            root.AddComponent<engine::ui::UiRect>().SetSizeDelta({1080, 1920});
        }
        auto& area = t.Create("Joystick", &root);
        auto& areaRect = area.AddComponent<engine::ui::UiRect>();
        areaRect.SetAnchorMin({0, 0});
        areaRect.SetAnchorMax({1, 0.5f});
        areaRect.SetSizeDelta({0, 0});
        stick = &area.AddComponent<FloatingJoystick>();
        auto& b = t.Create("Base", &area);
        base = &b.AddComponent<engine::ui::UiRect>();
        base->SetAnchorMin({0, 0});
        base->SetAnchorMax({0, 0});
        base->SetSizeDelta({200, 200});
        auto& k = t.Create("Knob", &b);
        knob = &k.AddComponent<engine::ui::UiRect>();
        knob->SetSizeDelta({80, 80});
        knob->SetAnchoredPosition({30, 30});  // the start centres it
        stick->SetRects(*base, *knob);
    }
    // Each posts one event and steps the frame that delivers it.
    void Down(int finger, glm::vec2 at) {
        ui.PointerDown(finger, at);
        t.Step();
    }
    void Drag(int finger, glm::vec2 at) {
        ui.PointerMove(finger, at);
        t.Step();
    }
    void Up(int finger, glm::vec2 at) {
        ui.PointerUp(finger, at);
        t.Step();
    }
    glm::vec2 Input() const { return {stick->Horizontal(), stick->Vertical()}; }
};

}  // namespace testing_support
