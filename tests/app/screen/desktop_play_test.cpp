// The shipped game played from the keyboard, headless, as `play` wires it: the arrow keys walk
// the player once the countdown is over, letting go throws the hook, and on the result screen
// Return presses the focused button: Next at first, Retry after Tab or an arrow.

#include "desktop_controls.h"
#include "engine/core/log.h"
#include "engine/ui/ui_system.h"
#include "game/match/game_root.h"
#include "game/player/player_controller.h"
#include "shipped_game.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using States = PlayerController::PlayerStates;

class DesktopPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(game.Open("ga-desktop-play"), "");
        engine::World& world = session->world();
        world.System<engine::ui::UiSystem>().SetScreenSize({1280, 720});
        input.SetSizes({1280, 720}, {1280, 720});
        controls = std::make_unique<app::DesktopControls>(world, input, app::DesktopControls::Actions{});
    }
    void TearDown() override { controls.reset(); }

    void Key(SDL_Scancode scancode, SDL_Keycode sym, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        input.Handle(e);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            input.ApplyPause(session->world().clock());
            session->world().Tick(app::kFrameSeconds);
        }
    }
    PlayerController* Player() { return session->world().FindObjectOfType<PlayerController>(); }
    bool PlayerIn(States s) { return Player() && Player()->playerStateMachine->IsInState(s); }

    ShippedGame game;
    std::unique_ptr<app::Session>& session = game.session;
    engine::render::Input input;
    std::unique_ptr<app::DesktopControls> controls;
};

TEST_F(DesktopPlay, ArrowKeysWalkTheShippedPlayerAndLettingGoThrows) {
    engine::log::Capture log;
    Frames(5 * 60);  // the countdown: 3, 2, 1, "Fight!"
    ASSERT_TRUE(PlayerIn(States::PlayerInput));
    const glm::vec3 start = Player()->object().placement().position();
    Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true);
    Frames(30);
    const glm::vec3 walked = Player()->object().placement().position();
    EXPECT_GT(glm::length(walked - start), 0.5f) << "half a second of walking";
    EXPECT_TRUE(PlayerIn(States::PlayerInput));
    Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, false);
    Frames(2);
    EXPECT_TRUE(PlayerIn(States::PlayerAttack)) << "letting go of the key is a release: the player throws";
}

// Keys pressed on the result screen before Return, and the level stored after it.
struct ResultCase {
    std::string name;
    std::vector<std::pair<SDL_Scancode, SDL_Keycode>> keys;
    int level;
};
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class DesktopResult : public DesktopPlay, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(DesktopResult, ReturnPressesTheFocusedResultButton) {
    Frames(5 * 60);
    GameRoot::Instance()->Fire(GameRoot::Triggers::CanFinishLevel);  // the level timer's end
    Frames(2);
    for (const auto& [scancode, sym] : GetParam().keys) {
        Key(scancode, sym, true);
        Key(scancode, sym, false);
    }
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
    Frames(1);
    EXPECT_EQ(session->world().currentSceneIndex(), 0) << "either button goes back through the start-up scene";
    EXPECT_EQ(session->preferences().GetInt("Level"), GetParam().level);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DesktopResult,
    ::testing::Values(ResultCase{"NextIsFocusedFirst", {}, 2},
                      ResultCase{"TabToRetry", {{SDL_SCANCODE_TAB, SDLK_TAB}}, 1},
                      ResultCase{"DownArrowToRetry", {{SDL_SCANCODE_DOWN, SDLK_DOWN}}, 1},
                      ResultCase{"TabRoundToNext", {{SDL_SCANCODE_TAB, SDLK_TAB}, {SDL_SCANCODE_TAB, SDLK_TAB}}, 2}),
    [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

}  // namespace
