// Platform input: SDL events pushed onto SDL's queue (as a player's hands would produce them)
// come out as the engine's pointer events, key presses and the pause state.
#include "engine/render/input.h"
#include "engine/render/window.h"

#include "engine/core/clock.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <test_world.h>

#include <vector>

using namespace engine::render;

namespace {

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) GTEST_SKIP() << "no SDL event system: " << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // A high-density screen: the drawable has twice the window's size.
        input.SetSizes({640, 360}, {1280, 720});
        input.sinks.pointer = [this](const engine::PointerInput& e) { pointers.push_back(e); };
        input.sinks.keyDown = [this](Key k) { keys.push_back(k); };
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    static void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void PushKey(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    static void PushWindow(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    Input input;
    std::vector<engine::PointerInput> pointers;
    std::vector<Key> keys;
};

using Phase = engine::PointerPhase;
using engine::kMousePointer;

void ExpectPointer(const engine::PointerInput& e, Phase phase, int id, glm::vec2 p) {
    EXPECT_EQ(e.phase, phase);
    EXPECT_EQ(e.pointerId, id);
    EXPECT_NEAR(e.position.x, p.x, 0.01f);
    EXPECT_NEAR(e.position.y, p.y, 0.01f);
}

TEST_F(InputTest, MouseIsOnePointerInDrawablePixelsWithYUp) {
    PushMouse(SDL_MOUSEMOTION, 5, 5);  // hovering: no pointer event
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 60);
    PushMouse(SDL_MOUSEMOTION, 110, 50);
    PushMouse(SDL_MOUSEBUTTONUP, 120, 40);
    PushMouse(SDL_MOUSEBUTTONUP, 120, 40);  // an up without a down (pressed outside the window)
    EXPECT_FALSE(input.PumpEvents());
    ASSERT_EQ(pointers.size(), 3u);
    ExpectPointer(pointers[0], Phase::Down, kMousePointer, {200, 720 - 120});
    ExpectPointer(pointers[1], Phase::Move, kMousePointer, {220, 720 - 100});
    ExpectPointer(pointers[2], Phase::Up, kMousePointer, {240, 720 - 80});
}

TEST_F(InputTest, EachFingerIsItsOwnPointerAndTouchIsNeverDeliveredTwice) {
    PushFinger(SDL_FINGERDOWN, 100, 0.25f, 0.5f);
    PushMouse(SDL_MOUSEBUTTONDOWN, 160, 180, SDL_TOUCH_MOUSEID);  // the same touch, as a mouse
    PushFinger(SDL_FINGERDOWN, 200, 0.75f, 0.25f);
    PushFinger(SDL_FINGERMOTION, 200, 0.5f, 0.25f);
    PushFinger(SDL_FINGERUP, 100, 0.25f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 300, 0.1f, 0.1f);                   // takes the freed small id
    PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);  // the mouse, as a touch
    input.PumpEvents();
    ASSERT_EQ(pointers.size(), 5u);
    ExpectPointer(pointers[0], Phase::Down, 0, {320, 360});
    ExpectPointer(pointers[1], Phase::Down, 1, {960, 540});
    ExpectPointer(pointers[2], Phase::Move, 1, {640, 540});  // the second finger stays apart
    ExpectPointer(pointers[3], Phase::Up, 0, {320, 360});
    ExpectPointer(pointers[4], Phase::Down, 0, {128, 648});
    EXPECT_EQ(input.fingersDown(), 2);
}

TEST_F(InputTest, DigitKeysAndEscapeReachTheEngineOncePerPress) {
    PushKey(SDLK_1);
    PushKey(SDLK_1, true);  // held: key repeat is not a new press
    PushKey(SDLK_a);
    PushKey(SDLK_2);
    PushKey(SDLK_ESCAPE);
    input.PumpEvents();
    EXPECT_EQ(keys, (std::vector<Key>{Key::Digit1, Key::Digit2, Key::Escape}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(input.PumpEvents());
}

TEST_F(InputTest, KeysMapToTheGamesKeysAndDirectionsAreHeldUntilTheirLastKeyIsUp) {
    std::vector<Key> ups;
    input.sinks.keyUp = [&](Key k) { ups.push_back(k); };
    const auto key = [](SDL_Scancode scancode, SDL_Keycode sym, bool down, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    key(SDL_SCANCODE_RETURN, SDLK_RETURN, true);
    key(SDL_SCANCODE_SPACE, SDLK_SPACE, true);
    key(SDL_SCANCODE_RETURN, SDLK_RETURN, true, KMOD_RALT);
    key(SDL_SCANCODE_F11, SDLK_F11, true);
    key(SDL_SCANCODE_TAB, SDLK_TAB, true);
    key(SDL_SCANCODE_TAB, SDLK_TAB, true, KMOD_LSHIFT);
    key(SDL_SCANCODE_W, SDLK_w, true);
    key(SDL_SCANCODE_UP, SDLK_UP, true);  // the same direction: no second down
    key(SDL_SCANCODE_W, SDLK_w, false);   // still held by the arrow
    key(SDL_SCANCODE_D, SDLK_d, true);
    input.PumpEvents();
    EXPECT_EQ(keys, (std::vector<Key>{Key::Confirm, Key::Confirm, Key::ToggleFullscreen, Key::ToggleFullscreen,
                                      Key::FocusNext, Key::FocusPrevious, Key::Up, Key::Right}));
    EXPECT_TRUE(ups.empty());

    input.ReleaseAll();  // a pause, or the window losing focus
    EXPECT_EQ(ups, (std::vector<Key>{Key::Right, Key::Up}));
    key(SDL_SCANCODE_UP, SDLK_UP, false);  // its up after the release: nothing more
    input.PumpEvents();
    EXPECT_EQ(ups.size(), 2u);
}

TEST_F(InputTest, LosingFocusOrMinimisingPausesGameTimeAndReleasesHeldPointers) {
    testing_support::TestWorld tw;
    engine::Clock& clock = tw.world.clock();
    clock.timeScale = 0.5f;  // whatever the game had set comes back on return

    PushFinger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    input.PumpEvents();
    input.ApplyPause(clock);
    EXPECT_TRUE(input.paused());
    ASSERT_EQ(pointers.size(), 2u);
    ExpectPointer(pointers[1], Phase::Up, 0, {640, 360});  // its up would never come
    EXPECT_EQ(input.fingersDown(), 0);

    const double before = clock.time;
    tw.Step(10);
    EXPECT_EQ(clock.time, before);  // game time stands still

    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);  // focused but still minimised
    input.PumpEvents();
    input.ApplyPause(clock);
    EXPECT_TRUE(input.paused());
    EXPECT_EQ(clock.timeScale, 0.0f);

    PushWindow(SDL_WINDOWEVENT_RESTORED);
    input.PumpEvents();
    input.ApplyPause(clock);
    EXPECT_FALSE(input.paused());
    EXPECT_EQ(clock.timeScale, 0.5f);
    tw.Step(10);
    EXPECT_GT(clock.time, before);
}

// The game binary's platform layer on SDL's offscreen driver: a real window and GL context with
// no display server. Skipped where the machine has no usable GL driver.
TEST(WindowTest, OffscreenWindowRendersReadsBackAndPausesOnFocusLoss) {
    WindowOptions options;
    options.width = 320;
    options.height = 200;
    options.offscreen = true;
    options.fontPath = GA_TEST_FONT;
    auto opened = Window::Open(options);
    if (!opened) GTEST_SKIP() << opened.error().message;
    Window& window = **opened;
    EXPECT_FALSE(window.glVersion().empty());
    EXPECT_EQ(window.drawableSize(), glm::ivec2(320, 200));

    testing_support::TestWorld tw;
    window.AttachTo(tw.world);
    // A hidden offscreen window is not a minimised one: the game runs.
    EXPECT_FALSE(window.PumpEvents(tw.world.clock()));
    EXPECT_EQ(tw.world.clock().timeScale, 1.0f);
    tw.Step();
    const auto pixels = window.renderer().ReadPixels();
    ASSERT_EQ(pixels.size(), 320u * 200u * 4u);
    EXPECT_EQ(pixels[3], 255);

    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    EXPECT_FALSE(window.PumpEvents(tw.world.clock()));
    EXPECT_EQ(tw.world.clock().timeScale, 0.0f);
    window.DetachFrom(tw.world);
}

}  // namespace
