// The desktop's keyboard and pause on a world's user interface: SDL key and window events handed
// to the window's input translator, as a player's hands would produce them, drive the floating
// joystick as a finger does, press the focused button or close the terms dialog, and pause game
// time behind the pause overlay.

#include "desktop_controls.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "game/ads/terms_of_service_dialog.h"
#include "game/joystick/floating_joystick.h"
#include "screen_fixture.h"
#include "screen_ui.h"
#include "test_world.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::ui::UiRect;

// A 1280 x 720 screen: the joystick takes all of it; a button sits in the top-right corner.
struct DesktopControlsTest : ::testing::Test {
    testing_support::TestWorld t;
    engine::ui::UiSystem& ui = t.world.System<engine::ui::UiSystem>();
    engine::render::Input input;
    FloatingJoystick* stick = nullptr;
    UiRect* base = nullptr;
    engine::ui::Button* button = nullptr;
    engine::SceneObject* root = nullptr;
    int clicks = 0, fullscreenToggles = 0, quits = 0, muteToggles = 0, homes = 0;
    bool homeShown = false;  // where the overlay's Quit goes home: false, it ends the program
    std::unique_ptr<app::DesktopControls> controls;
    double now = 0.0;  // the keyboard stick's clock: a frame's length per frame

    void SetUp() override {
        input.SetSizes({1280, 720}, {1280, 720});
        engine::World::ConstructionScope scope(t.world);
        root = &t.Create("Canvas");
        root->AddComponent<engine::ui::Canvas>();
        const screen_fixture::Joystick joystick = screen_fixture::AddJoystick(t, *root, {1, 1});
        stick = joystick.stick;
        base = joystick.base;
        button = &AddButton(*root, {1, 1});
        button->onClick.Subscribe([this] { ++clicks; });
        ui.SetScreenSize({1280, 720});
        controls = std::make_unique<app::DesktopControls>(
            t.world, input,
            app::DesktopControls::Actions{.toggleFullscreen = [this] { ++fullscreenToggles; },
                                          .quit = [this] { ++quits; },
                                          .home = [this] { return homeShown ? false : (++homes, true); },
                                          .now = [this] { return now; },
                                          .toggleMute = [this] { ++muteToggles; }});
    }

    engine::ui::Button& AddButton(engine::SceneObject& parent, glm::vec2 anchor) {
        return screen_fixture::AddButton(t, parent, anchor);
    }

    void KeyEvent(SDL_Scancode scancode, SDL_Keycode sym, bool down, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        input.Handle(e);
    }
    void Press(SDL_Keycode sym) {
        KeyEvent(SDL_GetScancodeFromKey(sym), sym, true);
        KeyEvent(SDL_GetScancodeFromKey(sym), sym, false);
    }
    void Window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        input.Handle(e);
    }
    void Mouse(Uint32 type, int x, int y) {  // SDL's window coordinates, y down
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        input.Handle(e);
    }
    void Frame() {  // as the program's frame: the events' pause state, then the world's tick
        now += 1.0 / 60.0;
        controls->Tick();
        input.ApplyPause(t.world.clock());
        t.Step();
    }
};

// One key event of a sequence, and what the joystick reads after the frame that follows it.
struct KeyStep {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    bool down;
    bool pressed;
    glm::vec2 direction;
    int frames = 1;  // frames stepped after the event, before the joystick is read
};
struct StickCase {
    std::string name;
    std::vector<KeyStep> steps;
};
void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }

constexpr float kDiagonal = 0.70710678f;

class KeyboardStickTable : public DesktopControlsTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(KeyboardStickTable, DirectionKeysGiveTheJoystickAFingersInput) {
    Frame();  // the joystick's start
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const KeyStep& s = GetParam().steps[i];
        KeyEvent(s.scancode, s.sym, s.down);
        for (int f = 0; f < s.frames; ++f) Frame();
        SCOPED_TRACE("after step " + std::to_string(i));
        EXPECT_EQ(stick->IsPressed, s.pressed);
        EXPECT_NEAR(stick->Horizontal(), s.direction.x, 1e-4f);
        EXPECT_NEAR(stick->Vertical(), s.direction.y, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardStickTable,
                         ::testing::Values(
                             // One key pressed and let go: the stick is pushed while it is held; the release is a
                             // finger's release (the player's throw).
                             StickCase{"ArrowTapPushesThenReleases",
                                       {{SDL_SCANCODE_RIGHT, SDLK_RIGHT, true, true, {1, 0}},
                                        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, false, false, {0, 0}}}},
                             // WASD by place on the keyboard: an AZERTY layout's Z key sits where W is. Letting
                             // go of one key of a diagonal moves the knob once the grace is over (0.1 s: 6 frames).
                             StickCase{"WasdByPositionWhateverTheLayout",
                                       {{SDL_SCANCODE_W, SDLK_z, true, true, {0, 1}},
                                        {SDL_SCANCODE_A, SDLK_q, true, true, {-kDiagonal, kDiagonal}},
                                        {SDL_SCANCODE_W, SDLK_z, false, true, {-1, 0}, 7},
                                        {SDL_SCANCODE_A, SDLK_q, false, false, {0, 0}}}},
                             // The grace ends early when another key changes.
                             StickCase{"DiagonalGraceEndsOnANewKey",
                                       {{SDL_SCANCODE_UP, SDLK_UP, true, true, {0, 1}},
                                        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, true, true, {kDiagonal, kDiagonal}},
                                        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, false, true, {kDiagonal, kDiagonal}},
                                        {SDL_SCANCODE_LEFT, SDLK_LEFT, true, true, {-kDiagonal, kDiagonal}},
                                        {SDL_SCANCODE_LEFT, SDLK_LEFT, false, true, {-kDiagonal, kDiagonal}},
                                        {SDL_SCANCODE_LEFT, SDLK_LEFT, true, true, {-kDiagonal, kDiagonal}, 7},
                                        {SDL_SCANCODE_LEFT, SDLK_LEFT, false, true, {0, 1}, 7},
                                        {SDL_SCANCODE_DOWN, SDLK_DOWN, true, true, {0, 0}}}},
                             // Opposite keys cancel but the finger stays down until the last key is let go.
                             StickCase{"OppositeKeysCancelButStayPressed",
                                       {{SDL_SCANCODE_LEFT, SDLK_LEFT, true, true, {-1, 0}},
                                        {SDL_SCANCODE_D, SDLK_d, true, true, {0, 0}},
                                        {SDL_SCANCODE_LEFT, SDLK_LEFT, false, true, {1, 0}},
                                        {SDL_SCANCODE_D, SDLK_d, false, false, {0, 0}}}},
                             // Two keys of one direction: letting go of one keeps it held.
                             StickCase{"ArrowAndLetterOfOneDirection",
                                       {{SDL_SCANCODE_DOWN, SDLK_DOWN, true, true, {0, -1}},
                                        {SDL_SCANCODE_S, SDLK_s, true, true, {0, -1}},
                                        {SDL_SCANCODE_DOWN, SDLK_DOWN, false, true, {0, -1}},
                                        {SDL_SCANCODE_S, SDLK_s, false, false, {0, 0}}}},
                             // An up whose down the window never saw (pressed before it had focus) does nothing.
                             StickCase{"UpWithoutDownIsIgnored", {{SDL_SCANCODE_UP, SDLK_UP, false, false, {0, 0}}}}),
                         [](const ::testing::TestParamInfo<StickCase>& info) { return info.param.name; });

TEST_F(DesktopControlsTest, TheKeyboardFingerYieldsToTheMouseAndIsLetGoOnFocusLoss) {
    Frame();
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 600);
    Frame();
    KeyEvent(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true);  // the mouse holds the primary pointer
    Frame();
    EXPECT_TRUE(stick->IsPressed);
    EXPECT_TRUE(base->object().activeSelf()) << "the mouse's joystick shows under the pointer";
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-4f) << "the keyboard's drag is not the holder's";
    Mouse(SDL_MOUSEBUTTONUP, 100, 600);
    KeyEvent(SDL_SCANCODE_RIGHT, SDLK_RIGHT, false);
    Frame();
    EXPECT_FALSE(stick->IsPressed);

    KeyEvent(SDL_SCANCODE_UP, SDLK_UP, true);
    Frame();
    EXPECT_TRUE(stick->IsPressed);
    EXPECT_FALSE(base->object().activeSelf()) << "the keyboard's joystick is not drawn over the character";
    Window(SDL_WINDOWEVENT_FOCUS_LOST);  // the key's up would never come
    Frame();
    EXPECT_FALSE(stick->IsPressed);
    EXPECT_TRUE(controls->paused()) << "in a match, losing focus shows the pause overlay";
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_EQ(t.world.clock().timeScale, 0.0f) << "back to a paused game";
    Press(SDLK_ESCAPE);
    KeyEvent(SDL_SCANCODE_UP, SDLK_UP, true);  // after resuming, a new press works at once
    Frame();
    EXPECT_TRUE(stick->IsPressed);
}

TEST_F(DesktopControlsTest, ConfirmClosesTheTermsDialogFirstThenPressesTheUncoveredButton) {
    Nimbo::Analytics::TermsOfServiceDialog* dialog = nullptr;
    {
        engine::World::ConstructionScope scope(t.world);
        auto& d = t.Create("Dialog", root);
        dialog = &d.AddComponent<Nimbo::Analytics::TermsOfServiceDialog>();
    }
    dialog->Show();
    Frame();
    Press(SDLK_RETURN);
    EXPECT_FALSE(dialog->shown());
    EXPECT_EQ(clicks, 0) << "the press closed the dialog only";

    Press(SDLK_SPACE);
    Press(SDLK_KP_ENTER);
    EXPECT_EQ(clicks, 2);

    // A panel over the button (it blocks the pointer there) hides it from the keyboard too; a
    // button on the panel is the one pressed.
    int panelClicks = 0;
    {
        engine::World::ConstructionScope scope(t.world);
        auto& panel = t.Create("Panel", root);
        auto& rect = panel.AddComponent<UiRect>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
        panel.AddComponent<engine::ui::Image>();
        AddButton(panel, {0.5f, 0.5f}).onClick.Subscribe([&] { ++panelClicks; });
    }
    Frame();
    Press(SDLK_RETURN);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(panelClicks, 1);
}

// The dialog's own buttons by keyboard: Return presses OK (first in reading order), Tab moves on
// to Decline and Return presses that; the buttons under the dialog's shade are out of reach.
TEST_F(DesktopControlsTest, TabAndReturnReachTheTermsDialogsButtons) {
    struct Case {
        int tabs;
        bool accepted;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
        Nimbo::Analytics::TermsOfServiceDialog* dialog = nullptr;
        int declines = 0;
        engine::SceneObject* d = nullptr;
        {
            engine::World::ConstructionScope scope(t.world);
            d = &t.Create("Dialog", root);
            auto& shade = d->AddComponent<UiRect>();
            shade.SetAnchorMin({0, 0});
            shade.SetAnchorMax({1, 1});
            shade.SetSizeDelta({0, 0});
            d->AddComponent<engine::ui::Image>();
            engine::ui::Button& ok = AddButton(*d, {0.3f, 0.5f});
            AddButton(*d, {0.7f, 0.5f}).onClick.Subscribe([&] {
                ++declines;
                dialog->Decline();
            });
            dialog = &d->AddComponent<Nimbo::Analytics::TermsOfServiceDialog>();
            dialog->CloseButton = engine::HandleTo(&ok);
        }
        Frame();
        ASSERT_TRUE(dialog->shown());
        for (int i = 0; i < c.tabs; ++i) Press(SDLK_TAB);
        Press(SDLK_RETURN);
        EXPECT_FALSE(dialog->shown()) << c.tabs << " tabs";
        EXPECT_EQ(declines, c.accepted ? 0 : 1) << c.tabs << " tabs (Tab wraps round the dialog's two buttons)";
        EXPECT_EQ(clicks, 0) << "the button under the dialog";
        t.world.Destroy(*d);
        Frame();
    }
}

TEST_F(DesktopControlsTest, TheFocusedButtonIsRingedWhileTheKeyboardIsInUse) {
    auto& render = t.world.System<engine::render::RenderSystem>();
    controls->AddOverlayDrawing(render);
    engine::render::UiDrawList list;
    const auto ringed = [&] {
        list.Clear();
        render.uiSources.back()(list, {1280, 720});
        if (list.items().size() < 4) return false;           // the ring's four sides come first
        const auto& top = list.quad(list.items()[0].index);  // along the button's bottom edge
        return top.min.x < 1080.0f && top.max.x > 1280.0f - 1.0f && top.min.y < 620.0f;
    };
    Frame();
    EXPECT_FALSE(ringed()) << "no ring before a key is used";
    Press(SDLK_1);
    EXPECT_TRUE(ringed()) << "the top-right button, which Return would press";
    Mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    Mouse(SDL_MOUSEBUTTONUP, 640, 360);
    EXPECT_FALSE(ringed()) << "the mouse took over";
}

// The keyboard focus on a screen without a joystick (as the result screen): buttons at the given
// anchors, created in that order; after each key the focus is on the button expected (an index
// into the anchors), and Return then presses that button and no other.
struct FocusKey {
    SDL_Scancode scancode;
    SDL_Keycode sym;
    Uint16 mod;
    int focused;
};
struct FocusCase {
    std::string name;
    std::vector<glm::vec2> anchors;
    int first;  // focused before any key
    std::vector<FocusKey> keys;
};
void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

constexpr FocusKey Tab(int focused) { return {SDL_SCANCODE_TAB, SDLK_TAB, 0, focused}; }
constexpr FocusKey ShiftTab(int focused) { return {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, focused}; }

class KeyboardFocusTable : public DesktopControlsTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(KeyboardFocusTable, KeysMoveTheFocusAndReturnPressesIt) {
    stick->object().SetActive(false);
    button->object().SetActive(false);
    std::vector<engine::ui::Button*> buttons;
    std::vector<int> pressed(GetParam().anchors.size(), 0);
    {
        engine::World::ConstructionScope scope(t.world);
        for (glm::vec2 anchor : GetParam().anchors) {
            buttons.push_back(&AddButton(*root, anchor));
            buttons.back()->onClick.Subscribe([&pressed, i = buttons.size() - 1] { ++pressed[i]; });
        }
    }
    Frame();
    ASSERT_EQ(controls->focus().Current(), buttons[std::size_t(GetParam().first)]);
    for (std::size_t i = 0; i < GetParam().keys.size(); ++i) {
        const FocusKey& k = GetParam().keys[i];
        KeyEvent(k.scancode, k.sym, true, k.mod);
        KeyEvent(k.scancode, k.sym, false, k.mod);
        EXPECT_EQ(controls->focus().Current(), buttons[std::size_t(k.focused)]) << "after key " << i;
    }
    Press(SDLK_RETURN);
    std::vector<int> expected(buttons.size(), 0);
    expected[std::size_t(GetParam().keys.empty() ? GetParam().first : GetParam().keys.back().focused)] = 1;
    EXPECT_EQ(pressed, expected);
    EXPECT_FALSE(stick->IsPressed);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardFocusTable,
    ::testing::Values(
        // Reading order, not creation order: top-left, top-right, then the bottom row; Tab wraps.
        FocusCase{"TabGoesInReadingOrderAndWraps",
                  {{0, 0}, {1, 1}, {0, 1}},
                  2,
                  {Tab(1), Tab(0), Tab(2), ShiftTab(0), ShiftTab(1)}},
        // The result screen: Next above Retry.
        FocusCase{"ReturnWithoutAMovePressesTheTopButton", {{0.5f, 0.3f}, {0.5f, 0.6f}}, 1, {}},
        // Down / Right go on, Up / Left go back, WASD as the arrows.
        FocusCase{"ArrowsAndWasdMoveTheFocusWithoutAJoystick",
                  {{0.5f, 0.8f}, {0.5f, 0.5f}, {0.5f, 0.2f}},
                  0,
                  {{SDL_SCANCODE_DOWN, SDLK_DOWN, 0, 1},
                   {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, 2},
                   {SDL_SCANCODE_DOWN, SDLK_DOWN, 0, 0},
                   {SDL_SCANCODE_UP, SDLK_UP, 0, 2},
                   {SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 1},
                   {SDL_SCANCODE_S, SDLK_s, 0, 2},
                   {SDL_SCANCODE_W, SDLK_w, 0, 1}}},
        // A row of three: left to right.
        FocusCase{"ARowGoesLeftToRight", {{1, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}}, 1, {Tab(2), Tab(0), Tab(1)}}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return info.param.name; });

TEST_F(DesktopControlsTest, ArrowsDriveTheJoystickNotTheFocusWhileItIsActive) {
    engine::ui::Button* second = nullptr;
    {
        engine::World::ConstructionScope scope(t.world);
        second = &AddButton(*root, {0, 1});  // top-left: the first in reading order
    }
    Frame();
    ASSERT_EQ(controls->focus().Current(), second);
    KeyEvent(SDL_SCANCODE_DOWN, SDLK_DOWN, true);
    Frame();
    EXPECT_TRUE(stick->IsPressed);
    EXPECT_EQ(controls->focus().Current(), second);

    // The joystick goes away while the key is held (the match ends): the held finger keeps the
    // arrows until the last is let go; then they move the focus.
    stick->object().SetActive(false);
    KeyEvent(SDL_SCANCODE_LEFT, SDLK_LEFT, true);
    EXPECT_EQ(controls->focus().Current(), second);
    KeyEvent(SDL_SCANCODE_LEFT, SDLK_LEFT, false);
    KeyEvent(SDL_SCANCODE_DOWN, SDLK_DOWN, false);
    EXPECT_FALSE(controls->stick().fingerDown());
    KeyEvent(SDL_SCANCODE_DOWN, SDLK_DOWN, true);
    EXPECT_EQ(controls->focus().Current(), button);
    EXPECT_FALSE(controls->stick().fingerDown());
}

TEST_F(DesktopControlsTest, APanelOpeningTakesTheFocusAndClosingGivesItBackToTheFirstButton) {
    engine::ui::Button* second = nullptr;
    engine::ui::Button* onPanel = nullptr;
    engine::SceneObject* panel = nullptr;
    {
        engine::World::ConstructionScope scope(t.world);
        second = &AddButton(*root, {1, 0});  // bottom-right: after the top-right one
        panel = &t.Create("Panel", root);
        auto& rect = panel->AddComponent<UiRect>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
        panel->AddComponent<engine::ui::Image>();
        onPanel = &AddButton(*panel, {0.5f, 0.5f});
        panel->SetActive(false);
    }
    Frame();
    Press(SDLK_TAB);
    ASSERT_EQ(controls->focus().Current(), second);

    panel->SetActive(true);  // covers both
    EXPECT_EQ(controls->focus().Current(), onPanel);
    Press(SDLK_TAB);
    EXPECT_EQ(controls->focus().Current(), onPanel) << "the only button of the topmost screen";

    panel->SetActive(false);
    EXPECT_EQ(controls->focus().Current(), button);
    Press(SDLK_TAB);
    EXPECT_EQ(controls->focus().Current(), second);
    second->object().SetActive(false);  // the focused one goes
    EXPECT_EQ(controls->focus().Current(), button);
}

TEST_F(DesktopControlsTest, EscapePausesBehindTheOverlayAndResumes) {
    Frame();
    KeyEvent(SDL_SCANCODE_LEFT, SDLK_LEFT, true);
    Frame();
    ASSERT_TRUE(stick->IsPressed);

    Press(SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(controls->paused());
    EXPECT_FALSE(stick->IsPressed) << "held keys are let go";
    const double pausedAt = t.world.clock().time;
    Mouse(SDL_MOUSEBUTTONDOWN, 1200, 20);  // over the game's button: the overlay takes it
    Mouse(SDL_MOUSEBUTTONUP, 1200, 20);
    KeyEvent(SDL_SCANCODE_RIGHT, SDLK_RIGHT, true);  // and the keys
    Press(SDLK_1);
    t.Step(5);
    EXPECT_EQ(t.world.clock().time, pausedAt) << "game time stands still";
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(stick->IsPressed);
    EXPECT_FALSE(ui.keyDown('1'));
    KeyEvent(SDL_SCANCODE_RIGHT, SDLK_RIGHT, false);

    // Focus lost and back while paused: the overlay still holds the pause.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_EQ(t.world.clock().time, pausedAt);

    Press(SDLK_ESCAPE);
    Frame();
    EXPECT_FALSE(controls->paused());
    EXPECT_GT(t.world.clock().time, pausedAt);
    Press(SDLK_1);
    Frame();
    EXPECT_TRUE(ui.keyDown('1')) << "the digit keys reach the game again";
}

// The on-screen pause button, for mouse and touch: a click on it pauses and never reaches the
// joystick under it; a press that leaves it before the up pauses nothing; it is drawn only while
// the joystick is active (a match in play) and the game is not paused.
TEST_F(DesktopControlsTest, ThePauseButtonPausesOnAClickAndKeepsItsPressFromTheGame) {
    auto& render = t.world.System<engine::render::RenderSystem>();
    controls->AddOverlayDrawing(render);
    const auto drawn = [&] {
        engine::render::UiDrawList list;
        render.uiSources.back()(list, {1280, 720});
        return list.items().size();
    };
    Frame();
    const app::PauseOverlay::Box box = app::PauseButton::BoxFor({1280, 720});
    EXPECT_GT(box.min.y, 600.0f) << "at the top";
    EXPECT_NEAR(box.center().x, 640.0f, 1.0f);
    EXPECT_GE(box.max.x - box.min.x, 44.0f) << "big enough for a finger";
    EXPECT_EQ(drawn(), 3u) << "its back and two bars";
    const glm::vec2 on = box.center();
    const auto mouse = [&](Uint32 type, glm::vec2 p) { Mouse(type, int(p.x), int(720 - p.y)); };

    mouse(SDL_MOUSEBUTTONDOWN, on);
    Frame();
    EXPECT_FALSE(stick->IsPressed) << "the press is the button's, not the joystick's";
    mouse(SDL_MOUSEMOTION, on - glm::vec2(300, 300));
    mouse(SDL_MOUSEBUTTONUP, on - glm::vec2(300, 300));
    Frame();
    EXPECT_FALSE(controls->paused()) << "let go away from it: no click";
    EXPECT_FALSE(stick->IsPressed);

    mouse(SDL_MOUSEBUTTONDOWN, on);
    mouse(SDL_MOUSEBUTTONUP, on);
    Frame();
    EXPECT_TRUE(controls->paused());
    EXPECT_EQ(t.world.clock().timeScale, 0.0f);
    EXPECT_GT(drawn(), 3u) << "the overlay, without the button";
    controls->Resume();
    stick->object().SetActive(false);  // the result screen: nothing to pause
    EXPECT_EQ(drawn(), 0u);
    mouse(SDL_MOUSEBUTTONDOWN, on);
    mouse(SDL_MOUSEBUTTONUP, on);
    EXPECT_FALSE(controls->paused());
}

TEST_F(DesktopControlsTest, TheOverlaysButtonsResumeAndQuitByPointerAndByKeyboard) {
    Frame();
    const auto click = [&](app::PauseOverlay::Choice c) {
        const glm::vec2 p = controls->overlay().ButtonBox(c, {1280, 720}).center();  // y up
        Mouse(SDL_MOUSEBUTTONDOWN, int(p.x), int(720 - p.y));
        Mouse(SDL_MOUSEBUTTONUP, int(p.x), int(720 - p.y));
    };
    Press(SDLK_ESCAPE);
    click(app::PauseOverlay::Choice::Resume);
    EXPECT_FALSE(controls->paused());
    Press(SDLK_ESCAPE);
    click(app::PauseOverlay::Choice::Quit);
    EXPECT_EQ(homes, 1) << "from a match, Quit goes back to the home screen";
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(controls->paused()) << "and the home screen is not paused";
    EXPECT_EQ(t.world.clock().timeScale, 1.0f);

    homeShown = true;  // on the home screen Quit ends the program
    Press(SDLK_ESCAPE);
    click(app::PauseOverlay::Choice::Quit);
    EXPECT_EQ(quits, 1);

    controls->Resume();
    Press(SDLK_ESCAPE);
    EXPECT_EQ(controls->overlay().focused(), app::PauseOverlay::Choice::Resume);
    Press(SDLK_RETURN);
    EXPECT_FALSE(controls->paused());
    Press(SDLK_ESCAPE);
    Press(SDLK_DOWN);
    EXPECT_EQ(controls->overlay().focused(), app::PauseOverlay::Choice::Quit);
    Press(SDLK_TAB);  // wraps round
    EXPECT_EQ(controls->overlay().focused(), app::PauseOverlay::Choice::Resume);
    Press(SDLK_LEFT);
    EXPECT_EQ(controls->overlay().focused(), app::PauseOverlay::Choice::Quit);
    Press(SDLK_SPACE);
    EXPECT_EQ(quits, 2);
    EXPECT_EQ(clicks, 0);

    Press(SDLK_F11);
    KeyEvent(SDL_SCANCODE_RETURN, SDLK_RETURN, true, KMOD_LALT);
    EXPECT_EQ(fullscreenToggles, 2);
    EXPECT_EQ(quits, 2) << "Alt+Return is not a confirm";
    Press(SDLK_m);
    EXPECT_EQ(muteToggles, 1);
}

}  // namespace
