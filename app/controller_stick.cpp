/*
 * Turns stick positions and button presses into Down, Move and Up events for one pointer. A held
 * finger (fingerDown_) and a tap (tapping_) exclude each other, and last_ keeps the place where
 * the next Up lands. After a tap begins, Update must run before Move steers again.
 */
#include "controller_stick.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace app {

using engine::PointerPhase;

void ControllerStick::Emit(PointerPhase phase, glm::vec2 position) {
    last_ = position;
    if (sink_) sink_(engine::PointerInput{phase, engine::kKeyboardPointer, position});
}

void ControllerStick::Move(glm::vec2 stick) {
    if (tapping_) return;
    const float length = std::min(1.0f, glm::length(stick));
    if (length <= kDeadZone) {
        waitForCentre_ = false;
        if (!fingerDown_) return;
        fingerDown_ = false;
        // Let go along the last firm push: the drag settles the joystick's release direction.
        if (firm_ != glm::vec2(0.0f)) Emit(PointerPhase::Move, target_.centre + firm_ * target_.radius);
        Emit(PointerPhase::Up, last_);
        return;
    }
    if (waitForCentre_) return;
    const glm::vec2 direction = stick / glm::length(stick);
    if (!fingerDown_) {
        const std::optional<Target> at = locate_ ? locate_() : std::nullopt;
        if (!at) return;  // nothing to steer
        target_ = *at;
        fingerDown_ = true;
        firm_ = glm::vec2(0.0f);
        Emit(PointerPhase::Down, target_.centre);
    }
    if (length >= kFirm) firm_ = direction;
    // Rescaled so the drag starts from nothing at the dead zone's edge: a length of 0.625 gives
    // 0.375 / 0.75 = 0.5, half the base's radius.
    const float reach = (length - kDeadZone) / (1.0f - kDeadZone);
    Emit(PointerPhase::Move, target_.centre + direction * reach * target_.radius);
}

void ControllerStick::Update() {
    if (!tapping_) return;
    tapping_ = false;
    Emit(PointerPhase::Up, last_);
}

void ControllerStick::Lift() {
    Update();
    if (!fingerDown_) return;
    fingerDown_ = false;
    // Without this, a stick still held over would put the finger down again at the next Move.
    waitForCentre_ = true;
    Emit(PointerPhase::Up, last_);
}

void ControllerStick::Throw() {
    if (tapping_) return;
    if (fingerDown_) {
        fingerDown_ = false;
        waitForCentre_ = true;
        Emit(PointerPhase::Up, last_);
        return;
    }
    const std::optional<Target> at = locate_ ? locate_() : std::nullopt;
    if (!at) return;
    tapping_ = true;
    Emit(PointerPhase::Down, at->centre);
}

}  // namespace app
