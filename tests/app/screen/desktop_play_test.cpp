// The shipped game played from the keyboard, headless, as `play` wires it: the arrow keys walk
// the player once the countdown is over, letting go throws the hook, and Return on the result
// screen presses its first button (Next), which stores the next level.

#include "desktop_controls.h"
#include "engine/core/log.h"
#include "engine/ui/ui_system.h"
#include "game/match/game_root.h"
#include "game/player/player_controller.h"
#include "shipped_game.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

using States = PlayerController::PlayerStates;

class DesktopPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        GameRoot::currentDebugLevel.reset();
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

TEST_F(DesktopPlay, ReturnOnTheResultScreenGoesOnToTheNextLevel) {
    Frames(5 * 60);
    GameRoot::Instance()->Fire(GameRoot::Triggers::CanFinishLevel);  // the level timer's end
    Frames(2);
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN, false);
    EXPECT_EQ(session->preferences().GetInt("Level"), 2) << "Next, the result screen's first button";
}

}  // namespace
