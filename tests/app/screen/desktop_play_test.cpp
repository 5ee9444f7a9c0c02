// The shipped game played from the keyboard, headless, as `play` wires it: the arrow keys walk
// the player once the countdown is over, letting go throws the hook, and on the result screen
// Return presses the focused button: after a loss (nobody scores here) Retry at first, Next (as
// "Skip") after Tab or an arrow.

#include "desktop_controls.h"
#include "engine/core/log.h"
#include "engine/ui/ui_system.h"
#include "game/joystick/floating_joystick.h"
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
        controls = std::make_unique<app::DesktopControls>(
            world, input,
            app::DesktopControls::Actions{
                .toggleFullscreen = {}, .quit = {}, .home = {}, .now = [this] { return now; }, .toggleMute = {}});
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
            now += app::kFrameSeconds;
            controls->Tick();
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
    double now = 0.0;  // the keyboard stick's clock, seconds: a frame's length per frame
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

// A diagonal (Up + Right) held, then let go of one key after the other `gapMs` apart: the throw
// leaves along the diagonal while the gap is within the keyboard's grace (0.1 s), along the
// key held last beyond it. With the release switch off the release turns nothing: the throw
// leaves along whatever facing the walk's turning had reached.
struct DiagonalCase {
    std::string name;
    int gapMs;
    bool alongRelease;
    float heading;  // degrees the throw leaves at (switch on)
};
void PrintTo(const DiagonalCase& c, std::ostream* os) { *os << c.name; }

class DiagonalRelease : public DesktopPlay, public ::testing::WithParamInterface<DiagonalCase> {};

float Heading(const engine::Placement& p) { return glm::degrees(std::atan2(p.forward().x, p.forward().z)); }

TEST_P(DiagonalRelease, TheThrowKeepsTheDiagonalWithinTheGrace) {
    const DiagonalCase& c = GetParam();
    GameRoot::Instance()->GameSettings->ThrowAlongRelease = c.alongRelease;
    Frames(5 * 60);
    ASSERT_TRUE(PlayerIn(States::PlayerInput));
    Key(SDL_SCANCODE_UP, SDLK_UP, true);
    Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true);
    Frames(6);
    Key(SDL_SCANCODE_RIGHT, SDLK_RIGHT, false);
    const double letGo = now;
    while (now + app::kFrameSeconds < letGo + c.gapMs / 1000.0 + 1e-9) Frames(1);
    now = letGo + c.gapMs / 1000.0;
    const float turned = Heading(Player()->placement());
    Key(SDL_SCANCODE_UP, SDLK_UP, false);
    Frames(1);
    ASSERT_TRUE(PlayerIn(States::PlayerAttack));
    EXPECT_NEAR(Heading(Player()->placement()), c.alongRelease ? c.heading : turned, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Gaps, DiagonalRelease,
                         ::testing::Values(DiagonalCase{"Together", 0, true, 45.0f},
                                           DiagonalCase{"Apart30ms", 30, true, 45.0f},
                                           DiagonalCase{"Apart80ms", 80, true, 45.0f},
                                           DiagonalCase{"Apart120msKeepsUp", 120, true, 0.0f},
                                           DiagonalCase{"Apart30msSwitchOff", 30, false, 0.0f},
                                           DiagonalCase{"Apart120msSwitchOff", 120, false, 0.0f}),
                         [](const ::testing::TestParamInfo<DiagonalCase>& info) { return info.param.name; });

// A game controller's left stick, as SDL reports it (y down), pushed to `push` for ten frames
// and let go: springing back through a wobble inside the stick's firm range, or the south button
// pressed while it is held. The throw leaves along the push.
struct ControllerCase {
    std::string name;
    glm::vec2 push;  // x right, y up
    bool southButton;
    float heading;  // degrees
};
void PrintTo(const ControllerCase& c, std::ostream* os) { *os << c.name; }

class ControllerThrow : public DesktopPlay, public ::testing::WithParamInterface<ControllerCase> {
  protected:
    void Axis(SDL_GameControllerAxis axis, float value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = Uint8(axis);
        e.caxis.value = Sint16(value * 32767.0f);
        input.Handle(e);
    }
    void Stick(glm::vec2 p) {
        Axis(SDL_CONTROLLER_AXIS_LEFTX, p.x);
        Axis(SDL_CONTROLLER_AXIS_LEFTY, -p.y);
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = Uint8(b);
        input.Handle(e);
    }
};

TEST_P(ControllerThrow, TheThrowLeavesAlongThePush) {
    const ControllerCase& c = GetParam();
    Frames(5 * 60);
    ASSERT_TRUE(PlayerIn(States::PlayerInput));
    const glm::vec3 start = Player()->placement().position();
    Stick(c.push);
    Frames(10);
    EXPECT_GT(glm::length(Player()->placement().position() - start), 0.3f) << "the stick walks the player";
    EXPECT_TRUE(session->world().FindObjectOfType<FloatingJoystick>()->baseHidden())
        << "the joystick is not drawn for a controller";
    if (c.southButton) {
        Button(SDL_CONTROLLER_BUTTON_A, true);
        Button(SDL_CONTROLLER_BUTTON_A, false);
    } else {
        Stick(c.push * 0.4f + glm::vec2(c.push.y, -c.push.x) * 0.2f);  // springing back, off line
        Stick({0, 0});
    }
    Frames(1);
    ASSERT_TRUE(PlayerIn(States::PlayerAttack));
    EXPECT_NEAR(Heading(Player()->placement()), c.heading, 1e-3f);
    Stick({0, 0});
    EXPECT_FALSE(controls->controllerStick().fingerDown());
}

INSTANTIATE_TEST_SUITE_P(Sticks, ControllerThrow,
                         ::testing::Values(ControllerCase{"ReleaseRight", {1, 0}, false, 90.0f},
                                           ControllerCase{"ReleaseDownLeft", {-0.7f, -0.7f}, false, -135.0f},
                                           ControllerCase{"SouthButtonWhileHeldUp", {0, 0.9f}, true, 0.0f}),
                         [](const ::testing::TestParamInfo<ControllerCase>& info) { return info.param.name; });

// A controller plugged in (SDL opens it as it arrives; here there is no such device) steers; a
// pause lets go of its finger.
TEST_F(DesktopPlay, APauseLetsGoOfTheControllersFinger) {
    Frames(5 * 60);
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    added.cdevice.which = 99;  // no such device: opening it fails quietly
    input.Handle(added);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    axis.caxis.value = 32767;
    input.Handle(axis);
    Frames(2);
    EXPECT_TRUE(controls->controllerStick().fingerDown());
    controls->Pause();
    EXPECT_FALSE(controls->controllerStick().fingerDown()) << "a pause lets go";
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

INSTANTIATE_TEST_SUITE_P(Keys, DesktopResult,
                         ::testing::Values(ResultCase{"RetryIsFocusedFirstAfterALoss", {}, 1},
                                           ResultCase{"TabToSkip", {{SDL_SCANCODE_TAB, SDLK_TAB}}, 2},
                                           ResultCase{"DownArrowToSkip", {{SDL_SCANCODE_DOWN, SDLK_DOWN}}, 2},
                                           // Retry, Skip, Save clip, and round to Retry.
                                           ResultCase{"TabRoundToRetry",
                                                      {{SDL_SCANCODE_TAB, SDLK_TAB},
                                                       {SDL_SCANCODE_TAB, SDLK_TAB},
                                                       {SDL_SCANCODE_TAB, SDLK_TAB}},
                                                      1}),
                         [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

}  // namespace
