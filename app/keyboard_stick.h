#pragma once
// KeyboardStick: the direction keys played as a finger on the game's floating joystick, so that
// the keyboard gives exactly the input a finger gives. The first direction key down puts the
// finger down at the centre of the joystick's touch area and drags it fully towards the held
// directions (left and right, up and down cancel each other; a diagonal is normalised); every
// change of the held keys drags again; letting go of the last key lifts the finger, which the
// game reads as a finger's release (the player throws). Opposite keys held together keep the
// finger down with the knob centred.
//
// The finger is the platform pointer kKeyboardPointer in drawable pixels (origin bottom-left,
// y up), and goes where the mouse's and the fingers' events go (the user interface's routing
// decides what it presses, as it does for a finger).

#include "engine/render/pointer_event.h"

#include <glm/vec2.hpp>

#include <functional>
#include <optional>

namespace app {

class KeyboardStick {
  public:
    // Where the finger goes down: the screen point of the joystick's touch area, or none when
    // the scene has no joystick (the keys then press nothing).
    using Locate = std::function<std::optional<glm::vec2>()>;
    using Sink = std::function<void(const engine::render::PointerEvent&)>;

    // How far from the press point the finger is dragged, in pixels: beyond any joystick's
    // base, so the input is always a full deflection.
    static constexpr float kReach = 4096.0f;

    KeyboardStick(Locate locate, Sink sink) : locate_(std::move(locate)), sink_(std::move(sink)) {}

    // Direction keys only (engine::render::IsDirection); other keys are ignored.
    void KeyDown(engine::render::Key key) { Set(key, true); }
    void KeyUp(engine::render::Key key) { Set(key, false); }

    bool fingerDown() const { return fingerDown_; }
    // The direction the finger is dragged in: x right, y up; unit length or zero.
    glm::vec2 direction() const;

  private:
    void Set(engine::render::Key key, bool down);
    void Emit(engine::render::PointerEvent::Kind kind, glm::vec2 position);

    Locate locate_;
    Sink sink_;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    bool fingerDown_ = false;
    glm::vec2 pressPoint_{0.0f};
};

}  // namespace app
