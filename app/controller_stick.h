#pragma once
// ControllerStick: a game controller's left stick played as a finger on the game's floating
// joystick, as the keyboard stick plays the direction keys. Pushing the stick past the dead zone
// puts the finger down at the centre of the joystick's touch area and drags it as far as the
// stick is pushed (the dead zone taken off, so the walk starts from nothing); letting the stick
// spring back inside the dead zone lifts the finger (the player throws), along the last
// direction the stick was pushed firmly (a stick springing back may wobble). The south button
// throws at once: it lifts a held finger, or taps when none is down (down at the centre, up at
// the next Update, so the game sees the press for a frame); after it, the stick must come back
// to the centre before it steers again.
//
// The finger is the same platform pointer as the keyboard's (kKeyboardPointer): the program
// feeds only one of them at a time.

#include "engine/render/pointer_event.h"

#include <glm/vec2.hpp>

#include <functional>
#include <optional>

namespace app {

class ControllerStick {
  public:
    // The joystick's press point and its base's radius in pixels, or none when the scene has no
    // active joystick.
    struct Target {
        glm::vec2 centre{0.0f};
        float radius = 0.0f;
    };
    using Locate = std::function<std::optional<Target>()>;
    using Sink = std::function<void(const engine::PointerInput&)>;

    static constexpr float kDeadZone = 0.25f;  // of full deflection
    static constexpr float kFirm = 0.85f;      // a push at least this far sets the release direction

    ControllerStick(Locate locate, Sink sink) : locate_(std::move(locate)), sink_(std::move(sink)) {}

    // The stick's position: x right, y up, each -1..1.
    void Move(glm::vec2 stick);
    // The south button.
    void Throw();
    // Once per frame: ends a tap begun by Throw.
    void Update();
    // Lifts a held finger (a pause, the controller pulled out); the stick must come back to the
    // centre before it steers again.
    void Lift();

    bool fingerDown() const { return fingerDown_; }

  private:
    void Emit(engine::PointerPhase phase, glm::vec2 position);

    Locate locate_;
    Sink sink_;
    bool fingerDown_ = false;
    bool waitForCentre_ = false;
    bool tapping_ = false;
    Target target_;
    glm::vec2 firm_{0.0f};  // unit direction of the last firm push
    glm::vec2 last_{0.0f};  // where the finger is
};

}  // namespace app
