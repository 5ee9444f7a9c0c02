/*
 * Checks the tween helpers for user-interface elements on a real canvas and panel, by stepping the
 * world and reading the element back. It also fixes which tweens end when an object's tweens are
 * killed and what happens when a target is destroyed in mid-tween.
 */
#include "game/animations/ui_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "test_world.h"

#include <gtest/gtest.h>

namespace {

// Members are initialised in the order declared, and each needs an earlier one: the tween system
// and panel use the world, the rect and image use the panel.
struct UiTweens : ::testing::Test {
    testing_support::TestWorld t;
    engine::tween::TweenSystem& tweens = t.world.System<engine::tween::TweenSystem>();
    engine::SceneObject& panel = MakePanel();
    engine::ui::UiRect& rect = *panel.GetComponent<engine::ui::UiRect>();
    engine::ui::Image& image = *panel.GetComponent<engine::ui::Image>();

    // Runs while the fixture is still being constructed, so it may use nothing but the world.
    engine::SceneObject& MakePanel() {
        auto& canvas = t.Create("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        auto& p = t.Create("Panel", &canvas);
        p.AddComponent<engine::ui::UiRect>();
        p.AddComponent<engine::ui::Image>();
        return p;
    }
};

TEST_F(UiTweens, AnchoredPositionAndColourMoveTheElementOnScreen) {
    ui_tweens::AnchoredMove(tweens, rect, {100, -50}, 0.2f).SetEase(engine::tween::Ease::Linear);
    ui_tweens::ColorTo(tweens, image, {0, 0, 0, 0}, 0.2f).SetEase(engine::tween::Ease::Linear);
    t.Step(6);  // started, then 0.1 s
    EXPECT_NEAR(rect.anchoredPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(image.color().a, 0.5f, 1e-3f);
    // Eleven frames in all: one to start and ten of 0.02 s, the full 0.2 s.
    t.Step(5);
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(100, -50));
    // the layout followed: the panel's centre is 100 pixels right of the screen's centre
    EXPECT_NEAR(rect.screenRect().center().x, 1080.0f / 2 + 100, 1e-3f);
    EXPECT_EQ(image.color(), (engine::Color{0, 0, 0, 0}));
}

TEST_F(UiTweens, KillingTheObjectsTweensStopsTheMoveButNotTheColour) {
    auto move = ui_tweens::AnchoredMove(tweens, rect, {100, 0}, 1.0f);
    auto scale = tweens.Scale(panel.placement(), {2, 2, 2}, 1.0f);
    auto colour = ui_tweens::ColorTo(tweens, image, {0, 0, 0, 1}, 1.0f);
    t.Step(10);
    // The move and the scale are found by the object's placement; the colour tween is not among
    // the two counted.
    EXPECT_EQ(tweens.Kill(panel.placement()), 2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_TRUE(colour.IsActive());
}

TEST_F(UiTweens, ADestroyedImageStopsItsColourTweenSilently) {
    auto colour = ui_tweens::ColorTo(tweens, image, {0, 0, 0, 1}, 1.0f);
    t.Step(2);
    t.world.Destroy(image);
    t.Step(2);
    EXPECT_FALSE(colour.IsActive());
    EXPECT_EQ(tweens.activeCount(), 0);
}

}  // namespace
