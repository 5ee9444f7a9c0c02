// The shipped game scene's HUD, as `play` shows it: a finger anywhere on the screen brings up
// the floating joystick's base under it, dragging moves the knob and steers, lifting hides it;
// the leaderboard rows in the top-left corner let the press through. Portrait phone and desktop
// window alike.

#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "game/joystick/floating_joystick.h"
#include "game/leaderboard/leader_board_controller.h"
#include "shipped_game.h"

#include "case_name.h"

#include <gtest/gtest.h>

namespace {

struct Screen {
    const char* name;
    glm::vec2 size;
    float scale;  // the HUD's scale on it (designed for 1080 x 1920)
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class GameHud : public ::testing::TestWithParam<Screen> {
  protected:
    void SetUp() override { ASSERT_EQ(game.Open("ga-hud-" + std::to_string(int(GetParam().size.x))), ""); }

    ShippedGame game;
    std::unique_ptr<app::Session>& session = game.session;
};

TEST_P(GameHud, TheFloatingJoystickAppearsUnderTheFingerAndSteers) {
    const Screen screen = GetParam();
    engine::World& world = session->world();
    auto& ui = world.System<engine::ui::UiSystem>();
    ui.SetScreenSize(screen.size);
    world.Tick(0.02f);
    auto* stick = world.FindObjectOfType<FloatingJoystick>();
    ASSERT_NE(stick, nullptr);
    auto* canvas = stick->object().GetComponentInParent<engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_NEAR(canvas->scaleFactor(), screen.scale, 1e-4f);
    auto* base = world.Find("Joystick")->placement().children().front();
    EXPECT_FALSE(base->object().activeSelf()) << "nothing shows until a finger goes down";

    std::vector<engine::ui::UiDrawItem> drawn;
    ui.CollectDrawList(drawn);
    const std::size_t before = drawn.size();

    // Top left, over a leaderboard row: the press still reaches the joystick.
    const glm::vec2 press{300 * screen.scale, screen.size.y - 200 * screen.scale};
    ui.PointerDown(0, press);
    world.Tick(0.02f);
    ASSERT_TRUE(stick->IsPressed);
    ASSERT_TRUE(base->object().activeSelf());
    ui.CollectDrawList(drawn);
    ASSERT_EQ(drawn.size(), before + 2) << "the base and the knob";
    const engine::ui::UiDrawItem& knob = drawn.back();
    EXPECT_EQ(knob.sprite, engine::ui::SpriteShape::Circle);
    EXPECT_NEAR(knob.screenRect.center().x, press.x, 0.5f);
    EXPECT_NEAR(knob.screenRect.center().y, press.y, 0.5f);
    EXPECT_NEAR(drawn[before].screenRect.size.x, 320 * screen.scale, 0.5f) << "the base, 320 units across";

    // Right by the base's full radius (160 units), then farther: full input, the knob at the rim.
    ui.PointerMove(0, press + glm::vec2(160 * screen.scale, 0));
    world.Tick(0.02f);
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-3f);
    ui.PointerMove(0, press + glm::vec2(0, 400 * screen.scale));
    world.Tick(0.02f);
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-3f);
    ui.CollectDrawList(drawn);
    EXPECT_NEAR(drawn.back().screenRect.center().y, press.y + 160 * screen.scale, 0.5f);

    ui.PointerUp(0, press);
    world.Tick(0.02f);
    EXPECT_FALSE(stick->IsPressed);
    EXPECT_FALSE(base->object().activeSelf());
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

TEST_P(GameHud, ThePressNearACornerKeepsTheWholeBaseOnTheScreen) {
    const Screen screen = GetParam();
    engine::World& world = session->world();
    auto& ui = world.System<engine::ui::UiSystem>();
    ui.SetScreenSize(screen.size);
    world.Tick(0.02f);
    std::vector<engine::ui::UiDrawItem> drawn;
    ui.CollectDrawList(drawn);
    const std::size_t before = drawn.size();

    const glm::vec2 press{60 * screen.scale, 70 * screen.scale};  // bottom left, by the edges
    ui.PointerDown(0, press);
    world.Tick(0.02f);
    ui.CollectDrawList(drawn);
    ASSERT_EQ(drawn.size(), before + 2) << "the base and the knob";
    const engine::ui::UiDrawItem& base = drawn[before];
    EXPECT_NEAR(base.screenRect.center().x, 160 * screen.scale, 0.5f) << "moved in by its radius, 160 units";
    EXPECT_NEAR(base.screenRect.center().y, 160 * screen.scale, 0.5f);
    EXPECT_NEAR(drawn.back().screenRect.center().x, press.x, 0.5f) << "the knob stays under the finger";
    EXPECT_NEAR(drawn.back().screenRect.center().y, press.y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, GameHud,
                         ::testing::Values(Screen{"Phone", {1080, 1920}, 1.0f},  // the phone it was laid out for
                                           Screen{"Desktop", {1280, 720}, 2.0f / 3.0f}),
                         testing_support::CaseName());

}  // namespace
