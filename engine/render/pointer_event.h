#pragma once
// What the platform layer reports from the window's events, in the engine's terms: pointer
// inputs (engine/core/pointer.h: the mouse, each finger; the program adds the keyboard's stick,
// made from the key events below) and keys. Positions are drawable pixels with the origin at the
// bottom-left corner (the user-interface layer's screen space).

#include "engine/core/pointer.h"

#include <glm/vec2.hpp>

#include <functional>

namespace engine::render {

// Keys the game and the program act on. The four directions are WASD (by position on the
// keyboard, so whatever the layout) and the arrow keys; each is down while any of its keys is
// held. Confirm: Return, keypad Enter, Space. ToggleFullscreen: F11, Alt+Return. FocusNext: Tab;
// FocusPrevious: Shift+Tab. From a game controller: its d-pad gives the four directions, Start
// gives Escape, and its south button gives Throw. ToggleMute: M. Pause: the key the player chose
// for pausing (P unless changed; Escape pauses too).
enum class Key {
    Digit1,
    Digit2,
    Escape,
    Left,
    Right,
    Up,
    Down,
    Confirm,
    ToggleFullscreen,
    FocusNext,
    FocusPrevious,
    Throw,
    ToggleMute,
    Pause,
    SaveClip  // C: the result screen's Save clip
};
inline constexpr bool IsDirection(Key k) { return k == Key::Left || k == Key::Right || k == Key::Up || k == Key::Down; }

// Where the platform delivers input; the user interface's pointer queue is plugged in here.
// `resized` hears of every change of the drawable size (pixels), before any pointer event that
// comes after it, so that the user interface lays itself out for the screen the pointer is on.
struct InputSinks {
    std::function<void(const PointerInput&)> pointer;
    std::function<void(Key)> keyDown;
    std::function<void(Key)> keyUp;  // directions only: the last key held for the direction was let go
    std::function<void(glm::ivec2 drawableSize)> resized;
    std::function<void()> focusLost;  // the window lost the keyboard focus or was minimised
    // Every key going down (not repeats), by position (SDL scancode), before it means anything:
    // returning true takes the key (a key being chosen for an action), so it means nothing else.
    std::function<bool(int scancode)> keyCapture;
    // A game controller's left stick moved: x right, y up, each -1..1 (no dead zone applied).
    std::function<void(glm::vec2)> stick;
};

}  // namespace engine::render
