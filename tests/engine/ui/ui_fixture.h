#pragma once
// A small screen (400 x 800 pixels) with one overlay canvas, and helpers to add rectangles.

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "test_world.h"

#include <gtest/gtest.h>

namespace ui_test {

struct UiFixture : ::testing::Test {
    testing_support::TestWorld t;
    engine::ui::UiSystem& ui = t.world.System<engine::ui::UiSystem>();
    engine::SceneObject& canvasObject = MakeCanvas();
    engine::ui::Canvas& canvas = *canvasObject.GetComponent<engine::ui::Canvas>();

    engine::SceneObject& MakeCanvas() {
        ui.SetScreenSize({400, 800});
        auto& o = t.Create("Canvas");
        o.AddComponent<engine::ui::Canvas>();
        return o;
    }

    // A rectangle anchored at a point of its parent (centre by default).
    engine::ui::UiRect& AddRect(engine::SceneObject& parent, const char* name, glm::vec2 size, glm::vec2 at = {0, 0},
                                glm::vec2 anchor = {0.5f, 0.5f}) {
        auto& o = t.Create(name, &parent);
        auto& r = o.AddComponent<engine::ui::UiRect>();
        r.SetAnchorMin(anchor);
        r.SetAnchorMax(anchor);
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(at);
        return r;
    }
};

}  // namespace ui_test
