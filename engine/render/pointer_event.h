#pragma once
// What the platform layer reports from the window's events, in the engine's terms. Positions are
// drawable pixels with the origin at the bottom-left corner (the user-interface layer's screen
// space). The mouse is one pointer (id kMousePointer, left button only); each finger on a touch
// screen is its own pointer with a small id (0, 1, ...) kept from its down to its up.

#include <glm/vec2.hpp>

#include <functional>

namespace engine::render {

inline constexpr int kMousePointer = -1;

struct PointerEvent {
    enum class Kind { Down, Drag, Up };
    Kind kind = Kind::Down;
    int pointerId = kMousePointer;
    glm::vec2 position{0.0f};
};

enum class Key { Digit1, Digit2, Escape };

// Where the platform delivers input; the user-interface layer plugs its pointer queue in here.
struct InputSinks {
    std::function<void(const PointerEvent&)> pointer;
    std::function<void(Key)> keyDown;
};

}  // namespace engine::render
