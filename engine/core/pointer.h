#pragma once
// The one vocabulary of pointers, shared by the platform layer (which reports them), the program
// (which makes some of its own: the keyboard's and a controller's stick) and the user interface
// (which routes them to rectangles). A pointer input passes from the window to the user
// interface as it is: nothing renames its phase or its id on the way.
//
// Ids: the mouse is kMousePointer (left button only); each finger on a touch screen is its own
// pointer with a small id (0, 1, ...) kept from its down to its up; the keyboard's direction
// keys and a controller's stick, played as a finger on the joystick, are kKeyboardPointer.
// kNoPointer is never posted: it stands for "no pointer" where something remembers which
// pointer holds it. Positions are drawable pixels with the origin at the bottom-left corner, y up
// (the platform layer flips the window's y-down coordinates).

#include <glm/vec2.hpp>

#include <climits>
#include <cstdint>

namespace engine {

inline constexpr int kMousePointer = -1;
inline constexpr int kKeyboardPointer = -2;
inline constexpr int kNoPointer = INT_MIN;

// A pointer went down, moved while down, or went up (the user interface drops a move or an up
// of a pointer that is not down).
enum class PointerPhase : std::uint8_t { Down, Move, Up };

struct PointerInput {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = kMousePointer;
    glm::vec2 position{0.0f};
};

}  // namespace engine
