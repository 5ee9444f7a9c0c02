// Platform input reaching the user interface: SDL events handed to the window's input
// translator come out as pointer events on the world's rectangles (the mouse as the primary
// pointer, each finger its own), key presses as the frame's key flags, and a resize as the
// user interface's screen size.

#include "engine/render/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "game/joystick/floating_joystick.h"
#include "screen_fixture.h"
#include "screen_ui.h"
#include "test_world.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

using engine::ui::UiRect;

// A 1280 x 720 drawable in a 640 x 360 window (a high-density screen). The joystick takes the
// left half of the screen; a button sits in the top-right corner.
struct ScreenInput : ::testing::Test {
    testing_support::TestWorld t;
    engine::ui::UiSystem& ui = t.world.System<engine::ui::UiSystem>();
    engine::render::Input input;
    FloatingJoystick* stick = nullptr;
    UiRect* base = nullptr;
    engine::ui::Button* button = nullptr;
    int clicks = 0;

    void SetUp() override {
        app::ConnectUiInput(input, ui);
        input.SetSizes({640, 360}, {1280, 720});
        engine::World::ConstructionScope scope(t.world);
        auto& root = t.Create("Canvas");
        root.AddComponent<engine::ui::Canvas>();
        const auto joystick = screen_fixture::AddJoystick(t, root, {0.5f, 1});
        stick = joystick.stick;
        base = joystick.base;
        button = &screen_fixture::AddButton(t, root, {1, 1});
        button->onClick.Subscribe([this] { ++clicks; });
    }

    // Window coordinates: SDL's, y down, half the drawable's pixels.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        input.Handle(e);
    }
    // Touch coordinates: 0..1 of the screen, y down.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        input.Handle(e);
    }
    void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        input.Handle(e);
    }
};

TEST_F(ScreenInput, TheMouseDrivesTheJoystickAsThePrimaryPointerWithYFlipped) {
    t.Step();                              // the joystick's start
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 300);  // drawable (200, 600) from the top: (200, 120) from the bottom
    t.Step();
    EXPECT_TRUE(stick->IsPressed);
    EXPECT_TRUE(ui.primaryPressBegan());
    EXPECT_TRUE(base->object().activeSelf()) << "the base is shown under the pointer";
    const auto shown = base->screenRect();
    EXPECT_NEAR(shown.center().x, 200.0f, 1e-3f);
    EXPECT_NEAR(shown.center().y, 120.0f, 1e-3f);

    Mouse(SDL_MOUSEMOTION, 125, 300);  // 50 pixels right: half the base's radius
    t.Step();
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-4f);
    EXPECT_FALSE(ui.primaryPressBegan()) << "only in the frame of the press";
    Mouse(SDL_MOUSEMOTION, 100, 250);  // 100 pixels up (y down in the window)
    t.Step();
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f);

    Mouse(SDL_MOUSEBUTTONUP, 100, 250);
    t.Step();
    EXPECT_FALSE(stick->IsPressed);
    EXPECT_FALSE(base->object().activeSelf());
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

TEST_F(ScreenInput, EachFingerIsItsOwnPointer) {
    t.Step();
    Finger(SDL_FINGERDOWN, 41, 0.25f, 0.5f);   // the joystick: (320, 360)
    Finger(SDL_FINGERDOWN, 42, 0.95f, 0.05f);  // the button: (1216, 684)
    t.Step();
    EXPECT_TRUE(stick->IsPressed);
    EXPECT_TRUE(ui.primaryPressBegan()) << "the first finger is the primary pointer";
    Finger(SDL_FINGERMOTION, 42, 0.9f, 0.06f);                   // the second finger moves on the button
    Finger(SDL_FINGERMOTION, 41, 0.25f, 0.5f - 50.0f / 720.0f);  // the first drags 50 pixels up
    t.Step();
    EXPECT_NEAR(stick->Vertical(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick->Horizontal(), 0.0f, 1e-4f) << "the button's finger does not reach the joystick";
    Finger(SDL_FINGERUP, 42, 0.9f, 0.06f);
    t.Step();
    EXPECT_EQ(clicks, 1) << "the second finger clicked the button";
    EXPECT_TRUE(stick->IsPressed) << "the first finger still holds the joystick";
    Finger(SDL_FINGERUP, 41, 0.25f, 0.4f);
    t.Step();
    EXPECT_FALSE(stick->IsPressed);
}

TEST_F(ScreenInput, AButtonClicksOnlyWhenThePointerLiftsOverIt) {
    t.Step();
    Mouse(SDL_MOUSEBUTTONDOWN, 600, 10);
    Mouse(SDL_MOUSEMOTION, 300, 10);  // slides off
    Mouse(SDL_MOUSEBUTTONUP, 300, 10);
    t.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(stick->IsPressed) << "the press began on the button, not on the joystick";
    Mouse(SDL_MOUSEBUTTONDOWN, 600, 10);
    Mouse(SDL_MOUSEBUTTONUP, 590, 20);
    t.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenInput, TheMouseAndTheFirstFingerDoNotShareThePrimaryPointer) {
    t.Step();
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    Mouse(SDL_MOUSEBUTTONDOWN, 600, 10);  // pointer 0 is the finger's: dropped
    Mouse(SDL_MOUSEBUTTONUP, 600, 10);
    t.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(stick->IsPressed);
    Finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    Mouse(SDL_MOUSEBUTTONDOWN, 600, 10);
    Mouse(SDL_MOUSEBUTTONUP, 600, 10);
    t.Step();
    EXPECT_FALSE(stick->IsPressed);
    EXPECT_EQ(clicks, 1) << "free again once the finger lifted";
}

TEST_F(ScreenInput, KeysAndResizesReachTheUserInterface) {
    EXPECT_EQ(ui.screenSize(), glm::vec2(1280, 720));
    Key(SDLK_1);
    Key(SDLK_ESCAPE);
    t.Step();
    EXPECT_TRUE(ui.keyDown('1'));
    EXPECT_FALSE(ui.keyDown('2'));
    EXPECT_TRUE(ui.keyDown('\x1b'));
    Key(SDLK_2);
    t.Step();
    EXPECT_TRUE(ui.keyDown('2'));
    EXPECT_FALSE(ui.keyDown('1')) << "a key counts in the frame after it went down only";

    input.SetSizes({360, 640}, {720, 1280});  // turned to portrait
    EXPECT_EQ(ui.screenSize(), glm::vec2(720, 1280));
    t.Step();
    Mouse(SDL_MOUSEBUTTONDOWN, 350, 5);  // the button's new place: the top-right corner
    Mouse(SDL_MOUSEBUTTONUP, 350, 5);
    t.Step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
