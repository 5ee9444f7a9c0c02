#pragma once
// Input: turns SDL events into pointer events, key presses and the pause state. Input is read
// from events only (never from polled device state), so tests push events with SDL_PushEvent
// and see exactly what a player's hands would produce.
//
// Touch is never delivered twice: SDL's synthetic mouse events for touches (and touch events
// synthesised from the mouse) are dropped, and the platform sets SDL_HINT_TOUCH_MOUSE_EVENTS=0.
//
// Pause: when the window loses keyboard focus or is minimised, or while the program holds a
// pause of its own (SetHeldPause: the pause overlay), game time stops (Clock::timeScale = 0);
// when none of these holds any more, the time scale it had returns. Whatever is held when the
// window loses focus or is minimised (pointers, direction keys) is let go there, since its up
// would never come.
//
// Keys: see Key (pointer_event.h). Direction keys are tracked by physical key, so that a
// direction stays down while either of its two keys is held; key repeat is never a new press.
// The four directions and pause are bound to keys the player may choose (SetKeyBindings; by
// default WASD and P); a bound key means its action whatever else it would mean, and the arrows
// steer too, each while it is not bound to another action. While sinks.keyCapture takes a key
// (a key being chosen for an action) that key means nothing else.
//
// Game controllers (SDL's game-controller API) are opened as they are plugged in and closed as
// they are pulled out (their stick then reads centred); the left stick goes to sinks.stick, the
// d-pad, Start and the south button to the key sinks. Losing focus centres the stick too.

#include "engine/render/pointer_event.h"

#include <glm/vec2.hpp>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <array>
#include <cstdint>
#include <optional>

namespace engine {
struct Clock;
}

namespace engine::render {

// Keys by their position on the keyboard (SDL scancodes, the keyboard's USB usage numbers).
struct KeyBindings {
    std::array<int, 4> directions{SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_A,
                                  SDL_SCANCODE_D};  // up down left right
    int pause = SDL_SCANCODE_P;
};

class Input {
  public:
    static constexpr int kMaxFingers = 10;
    static constexpr int kMaxControllers = 4;

    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input();  // closes the open controllers

    InputSinks sinks;

    // Window size in SDL's coordinates and the drawable size in pixels (they differ on
    // high-density screens).
    // A changed drawable size goes to sinks.resized.
    void SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
        const bool changed = drawableSize != drawableSize_ || !sizeKnown_;
        windowSize_ = windowSize;
        drawableSize_ = drawableSize;
        sizeKnown_ = true;
        if (changed && sinks.resized) sinks.resized(drawableSize);
    }
    glm::ivec2 drawableSize() const { return drawableSize_; }

    // Handles one event; returns true when it asked the program to quit (window closed).
    bool Handle(const SDL_Event& event);
    // Drains SDL's queue through Handle; returns true when a quit was asked.
    bool PumpEvents();

    // Applies the pause state to `clock` (call once per frame before the world ticks).
    void ApplyPause(Clock& clock);
    bool paused() const { return !focused_ || minimised_ || heldPause_; }
    void SetHeldPause(bool paused) { heldPause_ = paused; }

    // Ends every held pointer and direction key with its up (pause, focus loss).
    void ReleaseAll();

    // Held direction keys are let go first.
    void SetKeyBindings(const KeyBindings& bindings);
    const KeyBindings& keyBindings() const { return bindings_; }

    // Fingers currently down.
    int fingersDown() const;

  private:
    glm::vec2 FromWindow(float x, float y) const;      // SDL window coordinates -> pixels, y up
    glm::vec2 FromNormalised(float x, float y) const;  // touch 0..1 -> pixels, y up
    int FingerSlot(std::int64_t fingerId, bool allocate);
    void Emit(PointerPhase phase, int id, glm::vec2 p) {
        if (sinks.pointer) sinks.pointer(PointerInput{phase, id, p});
    }
    void HandleKey(const SDL_KeyboardEvent& key, bool down);
    // Direction slots: 0..3 the bound keys (up, down, left, right), 4..7 the arrows.
    std::optional<int> DirectionSlot(const SDL_Keysym& key) const;
    static Key DirectionOfSlot(int slot);
    void SetDirectionKey(int slot, bool down);
    void ReleaseDirectionKeys();
    void HandleController(const SDL_Event& e);
    void SetStick(glm::vec2 stick);

    glm::ivec2 windowSize_{1, 1}, drawableSize_{1, 1};
    bool sizeKnown_ = false;
    std::array<std::int64_t, kMaxFingers> fingers_{};
    std::array<bool, kMaxFingers> fingerUsed_{};
    std::array<glm::vec2, kMaxFingers> fingerLast_{};
    glm::vec2 mouseLast_{0.0f};
    bool mouseDown_ = false;
    bool focused_ = true, minimised_ = false;
    bool heldPause_ = false;
    bool pauseApplied_ = false;
    KeyBindings bindings_;
    std::array<bool, 8> directionKeysHeld_{};  // by direction slot
    float savedTimeScale_ = 1.0f;
    std::array<SDL_GameController*, kMaxControllers> controllers_{};
    glm::vec2 stick_{0.0f};
};

}  // namespace engine::render
