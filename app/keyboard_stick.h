#pragma once
// KeyboardStick: the direction keys played as a finger on the game's floating joystick, so that
// the keyboard gives exactly the input a finger gives. The first direction key down puts the
// finger down at the centre of the joystick's touch area and drags it fully towards the held
// directions (left and right, up and down cancel each other; a diagonal is normalised); every
// change of the held keys drags again; letting go of the last key lifts the finger, which the
// game reads as a finger's release (the player throws). Opposite keys held together keep the
// finger down with the knob centred.
//
// Diagonal grace: two keys of a diagonal are seldom let go at the same instant. When letting go
// of one key turns a two-key diagonal into a single direction, the finger stays on the diagonal
// for kDiagonalGrace seconds: letting go of the other key within it releases along the diagonal
// (the throw goes where the player aimed); when the grace runs out with the key still held
// (Update), or another key changes meanwhile, the finger goes where the keys now point.
//
// The finger is the pointer kKeyboardPointer in drawable pixels (origin bottom-left,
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
    using Sink = std::function<void(const engine::PointerInput&)>;
    // Seconds on a steady clock (any origin).
    using Clock = std::function<double()>;

    // How far from the press point the finger is dragged, in pixels: beyond any joystick's
    // base, so the input is always a full deflection.
    static constexpr float kReach = 4096.0f;
    static constexpr double kDiagonalGrace = 0.1;  // seconds

    // Without a clock there is no grace (every change drags at once).
    KeyboardStick(Locate locate, Sink sink, Clock clock = {})
        : locate_(std::move(locate)), sink_(std::move(sink)), clock_(std::move(clock)) {}

    // Direction keys only (engine::render::IsDirection); other keys are ignored.
    void KeyDown(engine::render::Key key) { Set(key, true); }
    void KeyUp(engine::render::Key key) { Set(key, false); }
    // Ends a diagonal grace that has run out (call every frame).
    void Update();

    bool fingerDown() const { return fingerDown_; }
    // The direction the held keys point in: x right, y up; unit length or zero.
    glm::vec2 direction() const;
    // The direction the finger is dragged in: direction(), or the diagonal during its grace.
    glm::vec2 fingerDirection() const { return graceUntil_ ? graceDirection_ : direction(); }

  private:
    void Set(engine::render::Key key, bool down);
    void Emit(engine::PointerPhase phase, glm::vec2 position);
    double Now() const { return clock_ ? clock_() : 0.0; }

    Locate locate_;
    Sink sink_;
    Clock clock_;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    bool fingerDown_ = false;
    glm::vec2 pressPoint_{0.0f};
    std::optional<double> graceUntil_;  // while the finger stays on graceDirection_
    glm::vec2 graceDirection_{0.0f};
};

}  // namespace app
