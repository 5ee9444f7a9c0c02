// The settings screen in the shipped game, headless, wired as `play` wires it: opened from the
// pause overlay with the keyboard, its buttons change and store the player's settings at once,
// Escape goes back to the overlay, and a key chosen for an action moves the player in the next
// session on the same data folder; a phone player's taps (and a mouse's clicks) reach its
// buttons from the on-screen pause button to Close; and a run muted from the command line shows
// so without storing it.

#include "button_focus.h"
#include "desktop_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/joystick/floating_joystick.h"
#include "game/player/player_controller.h"
#include "game/startup/settings_menu.h"
#include "pause_button.h"
#include "settings_screen_host.h"
#include "shipped_game.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using States = PlayerController::PlayerStates;

class SettingsScreenPlay : public ::testing::Test {
  protected:
    void SetUp() override { Open(/*fresh=*/true); }
    void TearDown() override { Close(); }

    // A session as `play` opens one; `fresh` starts from an empty data folder, otherwise the
    // last session's folder is used again (a restart).
    void Open(bool fresh) {
        if (game) game->keepData = !fresh;
        Close();
        game = std::make_unique<ShippedGame>();
        ASSERT_EQ(game->Open("ga-settings-screen", fresh), "");
        engine::World& world = game->session->world();
        world.System<engine::ui::UiSystem>().SetScreenSize({1280, 720});
        input = std::make_unique<engine::render::Input>();
        input->SetSizes({1280, 720}, {1280, 720});
        app::BindKeys(*input, store().current().keys);
        subscription = store().changed.Subscribe([this](const PlayerSettings& s) { app::BindKeys(*input, s.keys); });
        screen = std::make_unique<app::SettingsScreenHost>(world, game->session->assets(), true);
        scope = std::make_unique<engine::ServiceScope<SettingsScreen>>(*screen);
        controls = std::make_unique<app::DesktopControls>(
            world, *input,
            app::DesktopControls::Actions{
                .toggleFullscreen = {}, .quit = {}, .now = [this] { return now; }, .toggleMute = {}});
        controls->SetSettingsScreen(screen.get());
    }
    void Close() {
        if (game) store().changed.Unsubscribe(subscription);
        controls.reset();
        scope.reset();
        screen.reset();
        input.reset();
        game.reset();
    }

    PlayerSettingsStore& store() { return game->session->playerSettings(); }
    // What a US keyboard's key means (SDL's keymap is filled only once its video starts).
    static SDL_Keycode KeyOf(SDL_Scancode scancode) {
        switch (scancode) {
            case SDL_SCANCODE_ESCAPE:
                return SDLK_ESCAPE;
            case SDL_SCANCODE_RETURN:
                return SDLK_RETURN;
            case SDL_SCANCODE_SPACE:
                return SDLK_SPACE;
            case SDL_SCANCODE_TAB:
                return SDLK_TAB;
            case SDL_SCANCODE_F11:
                return SDLK_F11;
            case SDL_SCANCODE_DOWN:
                return SDLK_DOWN;
            default:
                return scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z ? SDLK_a + (scancode - SDL_SCANCODE_A)
                                                                                : SDLK_UNKNOWN;
        }
    }
    void Key(SDL_Scancode scancode, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = KeyOf(scancode);
        input->Handle(e);
    }
    void Press(SDL_Scancode scancode) {
        Key(scancode, true);
        Key(scancode, false);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            now += app::kFrameSeconds;
            controls->Tick();
            input->ApplyPause(game->session->world().clock());
            game->session->world().Tick(app::kFrameSeconds);
        }
    }
    // The focused button's caption or value.
    std::string Focused() {
        engine::ui::Button* b = controls->focus().Current();
        if (!b) return "(none)";
        const auto* label = b->object().GetComponentInChildren<engine::ui::Label>();
        return label ? label->text() : "(no label)";
    }
    // Tabs on until the focused button reads `text` (at most once round the screen).
    void FocusOn(const std::string& text) {
        for (int i = 0; i < 40 && Focused() != text; ++i) Press(SDL_SCANCODE_TAB);
        ASSERT_EQ(Focused(), text);
    }
    void OpenFromThePauseOverlay() {
        Press(SDL_SCANCODE_ESCAPE);
        ASSERT_TRUE(controls->paused());
        Press(SDL_SCANCODE_DOWN);
        ASSERT_EQ(controls->overlay().focused(), app::PauseOverlay::Choice::Settings);
        Press(SDL_SCANCODE_RETURN);
        ASSERT_TRUE(controls->settingsShown());
        Frames(1);
    }
    PlayerController* Player() { return game->session->world().FindObjectOfType<PlayerController>(); }
    SettingsMenu& Menu() {
        SettingsMenu* menu = screen->menu();
        EXPECT_NE(menu, nullptr) << "the settings screen is not open";
        return *menu;
    }
    PlayerSettings Stored() {
        engine::Preferences file(game->session->preferences().file());
        return ReadPlayerSettings(file);
    }

    std::unique_ptr<ShippedGame> game;
    std::unique_ptr<engine::render::Input> input;
    std::unique_ptr<app::SettingsScreenHost> screen;
    std::unique_ptr<engine::ServiceScope<SettingsScreen>> scope;
    std::unique_ptr<app::DesktopControls> controls;
    engine::SubscriptionId subscription = 0;
    double now = 0.0;
};

TEST_F(SettingsScreenPlay, OpensFromThePauseOverlayAndKeepsWhatWasChangedWhenReopened) {
    Frames(2);
    OpenFromThePauseOverlay();
    EXPECT_EQ(Focused(), "-") << "the first button of the screen: the effects volume's minus";
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(store().current().audio.effectsVolume, 90);
    FocusOn("100%");  // the text size
    Press(SDL_SCANCODE_SPACE);
    EXPECT_EQ(store().current().textSize, 125);

    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(controls->settingsShown());
    EXPECT_TRUE(controls->paused()) << "back on the pause overlay";
    EXPECT_EQ(controls->overlay().focused(), app::PauseOverlay::Choice::Settings);
    Press(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(controls->settingsShown());
    Frames(1);
    const SettingsMenu* menu = screen->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->EffectsValue->text(), "90%");
    EXPECT_EQ(menu->TextSizeValue->text(), "125%");
    // In the file, beside the level, for the next start.
    engine::Preferences file(game->session->preferences().file());
    const PlayerSettings stored = ReadPlayerSettings(file);
    EXPECT_EQ(stored.audio.effectsVolume, 90);
    EXPECT_EQ(stored.textSize, 125);
    EXPECT_EQ(file.GetInt(app::kLevelPreference), 1);
}

TEST_F(SettingsScreenPlay, AKeyChosenForAnActionMovesThePlayerAfterARestart) {
    Frames(2);
    OpenFromThePauseOverlay();
    FocusOn("W");  // Up's key
    Press(SDL_SCANCODE_RETURN);
    ASSERT_EQ(screen->menu()->awaitingKey(), KeyAction::Up);
    Press(SDL_SCANCODE_F11);  // reserved: refused, still waiting
    EXPECT_EQ(screen->menu()->awaitingKey(), KeyAction::Up);
    Press(SDL_SCANCODE_D);  // Right's key: the two swap
    EXPECT_FALSE(screen->menu()->awaitingKey());
    EXPECT_EQ(store().current().keys[KeyAction::Up], SDL_SCANCODE_D);
    EXPECT_EQ(store().current().keys[KeyAction::Right], SDL_SCANCODE_W);
    EXPECT_TRUE(controls->settingsShown()) << "the key was chosen, not taken as Escape or a move";
    FocusOn("S");  // Down's key; Escape while waiting cancels, changing nothing
    Press(SDL_SCANCODE_RETURN);
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(screen->menu()->awaitingKey());
    EXPECT_TRUE(controls->settingsShown());
    EXPECT_EQ(store().current().keys[KeyAction::Down], SDL_SCANCODE_S);

    Open(/*fresh=*/false);
    Frames(5 * 60);  // the countdown
    ASSERT_TRUE(Player() && Player()->playerStateMachine->IsInState(States::PlayerInput));
    auto* joystick = game->session->world().FindObjectOfType<FloatingJoystick>();
    ASSERT_NE(joystick, nullptr);
    Key(SDL_SCANCODE_D, true);
    Frames(3);
    EXPECT_TRUE(joystick->IsPressed);
    EXPECT_GT(joystick->Direction().y, 0.9f) << "D now means up";
    Key(SDL_SCANCODE_D, false);
    Frames(3);
    Key(SDL_SCANCODE_W, true);
    Frames(3);
    EXPECT_GT(joystick->Direction().x, 0.9f) << "W now means right";
    Key(SDL_SCANCODE_W, false);
    Frames(3);
    Press(SDL_SCANCODE_P);
    EXPECT_TRUE(controls->paused()) << "the pause key";
    Press(SDL_SCANCODE_P);
    EXPECT_FALSE(controls->paused());
}

TEST_F(SettingsScreenPlay, OverThePausedGameItGrowsInOnUnscaledTimeAndAppearsAtOnceWithReducedMotion) {
    Frames(2);
    OpenFromThePauseOverlay();
    ASSERT_EQ(game->session->world().clock().timeScale, 0.0f) << "game time stands still under the overlay";
    const float dimAlpha = 0.7f;  // as designed
    EXPECT_LT(Menu().Panel->placement().localScale().x, 0.99f) << "opening";
    EXPECT_LT(Menu().Dim->color().a, dimAlpha);
    Frames(20);
    EXPECT_FLOAT_EQ(Menu().Panel->placement().localScale().x, 1.0f) << "grown in while the game is paused";
    EXPECT_FLOAT_EQ(Menu().Dim->color().a, dimAlpha);

    PlayerSettings calm = store().current();
    calm.reducedMotion = true;
    store().Set(calm);
    Press(SDL_SCANCODE_ESCAPE);
    Press(SDL_SCANCODE_RETURN);  // Settings again
    ASSERT_TRUE(controls->settingsShown());
    Frames(1);
    EXPECT_FLOAT_EQ(Menu().Panel->placement().localScale().x, 1.0f) << "no motion: there at once";
    EXPECT_FLOAT_EQ(Menu().Dim->color().a, dimAlpha);
}

TEST_F(SettingsScreenPlay, ARunMutedFromTheCommandLineSaysSoAndStoresNothing) {
    store().MuteForThisRun();  // as `play --mute` does
    Frames(2);
    OpenFromThePauseOverlay();
    EXPECT_EQ(Menu().MuteValue->text(), kMutedForThisRun);
    Press(SDL_SCANCODE_RETURN);  // the effects volume's minus: another setting is stored...
    EXPECT_EQ(Stored().audio.effectsVolume, 90);
    EXPECT_FALSE(Stored().audio.muted) << "...and the run's mute is not";
    EXPECT_TRUE(store().heard().muted) << "the run stays muted";
    EXPECT_EQ(Menu().MuteValue->text(), kMutedForThisRun);

    FocusOn(kMutedForThisRun);
    Press(SDL_SCANCODE_RETURN);  // the player's own choice: sound on
    EXPECT_EQ(Menu().MuteValue->text(), "Off");
    EXPECT_FALSE(store().heard().muted);
    FocusOn("Off");  // the first Off from the top: Mute's
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Menu().MuteValue->text(), "On");
    EXPECT_TRUE(Stored().audio.muted) << "chosen on the screen: stored";
}

// Taps and clicks as SDL gives them: a finger in fractions of the screen, the mouse in window
// pixels, both from the top (the window is as large as its drawable here).
enum class Pointer { Finger, Mouse };

class SettingsScreenTaps : public SettingsScreenPlay, public ::testing::WithParamInterface<Pointer> {
  protected:
    static constexpr glm::vec2 kScreen{1280, 720};

    // A press and a release at `at` (screen pixels from the bottom), a frame after each.
    void Tap(glm::vec2 at) {
        for (const bool down : {true, false}) {
            SDL_Event e{};
            if (GetParam() == Pointer::Finger) {
                e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
                e.tfinger.touchId = 1;
                e.tfinger.fingerId = 5;
                e.tfinger.x = at.x / kScreen.x;
                e.tfinger.y = 1.0f - at.y / kScreen.y;
            } else {
                e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = int(at.x);
                e.button.y = int(kScreen.y - at.y);
            }
            input->Handle(e);
            Frames(1);
        }
    }
    // The centre of the settings screen's button "<row>/<button>" ("Mute/Button", "Effects/Up").
    glm::vec2 Centre(const std::string& path) {
        for (engine::ui::Button* b : app::ButtonFocus::Focusable(game->session->world())) {
            const engine::Placement* parent = b->object().placement().parent();
            if (parent && parent->object().name() + "/" + b->object().name() == path)
                if (const auto* rect = b->object().GetComponent<engine::ui::UiRect>())
                    return rect->screenRect().center();
        }
        ADD_FAILURE() << "no button " << path << " to press";
        return {-1, -1};
    }
};

TEST_P(SettingsScreenTaps, ReachItsButtonsFromThePauseButtonToClose) {
    Frames(2);
    auto* joystick = game->session->world().FindObjectOfType<FloatingJoystick>();
    ASSERT_NE(joystick, nullptr);
    Tap(app::PauseButton::BoxFor(kScreen).center());
    ASSERT_TRUE(controls->paused());
    Tap(controls->overlay().ButtonBox(app::PauseOverlay::Choice::Settings, kScreen).center());
    ASSERT_TRUE(controls->settingsShown());
    Frames(20);  // grown in

    Tap(Centre("Mute/Button"));
    EXPECT_TRUE(store().current().audio.muted);
    EXPECT_EQ(Menu().MuteValue->text(), "On");
    Tap(Centre("Effects/Down"));
    Tap(Centre("Effects/Down"));
    EXPECT_EQ(store().current().audio.effectsVolume, 80);
    Tap(Centre("TextSize/Button"));
    EXPECT_EQ(store().current().textSize, 125);
    Tap(Centre("Up/Button"));  // a key row: waits for a key, as a click on it does
    EXPECT_EQ(Menu().awaitingKey(), KeyAction::Up);
    Tap(Centre("Actions/RestoreDefaults"));
    EXPECT_FALSE(Menu().awaitingKey());
    EXPECT_EQ(store().current().textSize, 100);
    EXPECT_FALSE(store().current().audio.muted);
    Tap(Centre("Actions/Close"));
    EXPECT_FALSE(controls->settingsShown());
    EXPECT_TRUE(controls->paused()) << "back on the pause overlay";
    EXPECT_FALSE(joystick->IsPressed) << "no tap reached the game under the screens";
    EXPECT_EQ(Stored().audio.effectsVolume, 100) << "restored, and stored so";
}

INSTANTIATE_TEST_SUITE_P(Pointers, SettingsScreenTaps, ::testing::Values(Pointer::Finger, Pointer::Mouse),
                         [](const auto& info) { return info.param == Pointer::Finger ? "Finger" : "Mouse"; });

}  // namespace
