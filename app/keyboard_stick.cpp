#include "keyboard_stick.h"

#include <glm/geometric.hpp>

namespace app {

using engine::PointerPhase;
using engine::render::Key;

namespace {
bool IsDiagonal(glm::vec2 d) { return d.x != 0.0f && d.y != 0.0f; }
}  // namespace

glm::vec2 KeyboardStick::direction() const {
    const glm::vec2 d{float(right_) - float(left_), float(up_) - float(down_)};
    return d == glm::vec2(0.0f) ? d : glm::normalize(d);
}

void KeyboardStick::Update() {
    if (!graceUntil_ || Now() < *graceUntil_) return;
    graceUntil_.reset();
    if (fingerDown_) Emit(PointerPhase::Move, pressPoint_ + direction() * kReach);
}

void KeyboardStick::Emit(PointerPhase phase, glm::vec2 position) {
    if (sink_) sink_(engine::PointerInput{phase, engine::kKeyboardPointer, position});
}

void KeyboardStick::Set(Key key, bool down) {
    bool* held = key == Key::Left    ? &left_
                 : key == Key::Right ? &right_
                 : key == Key::Up    ? &up_
                 : key == Key::Down  ? &down_
                                     : nullptr;
    if (!held || *held == down) return;
    const glm::vec2 before = fingerDirection();
    *held = down;
    graceUntil_.reset();
    const bool anyHeld = left_ || right_ || up_ || down_;
    if (!fingerDown_) {
        if (!anyHeld) return;
        const std::optional<glm::vec2> at = locate_ ? locate_() : std::nullopt;
        if (!at) return;  // nothing to press; the next first key tries again
        pressPoint_ = *at;
        fingerDown_ = true;
        Emit(PointerPhase::Down, pressPoint_);
    }
    if (!down && clock_ && fingerDown_ && IsDiagonal(before) && direction() != glm::vec2(0.0f) &&
        !IsDiagonal(direction())) {
        // One key of a diagonal let go: the finger stays on the diagonal for the grace.
        graceUntil_ = Now() + kDiagonalGrace;
        graceDirection_ = before;
        return;
    }
    if (anyHeld) {
        Emit(PointerPhase::Move, pressPoint_ + direction() * kReach);
    } else {
        fingerDown_ = false;
        // Within a grace the finger lifts where it was: on the diagonal.
        Emit(PointerPhase::Up, pressPoint_ + before * kReach);
    }
}

}  // namespace app
