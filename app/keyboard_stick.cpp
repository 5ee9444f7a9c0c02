#include "keyboard_stick.h"

#include <glm/geometric.hpp>

namespace app {

using engine::render::Key;
using engine::render::PointerEvent;

glm::vec2 KeyboardStick::direction() const {
    const glm::vec2 d{float(right_) - float(left_), float(up_) - float(down_)};
    return d == glm::vec2(0.0f) ? d : glm::normalize(d);
}

void KeyboardStick::Emit(PointerEvent::Kind kind, glm::vec2 position) {
    if (sink_) sink_(PointerEvent{kind, engine::render::kKeyboardPointer, position});
}

void KeyboardStick::Set(Key key, bool down) {
    bool* held = key == Key::Left    ? &left_
                 : key == Key::Right ? &right_
                 : key == Key::Up    ? &up_
                 : key == Key::Down  ? &down_
                                     : nullptr;
    if (!held || *held == down) return;
    *held = down;
    const bool anyHeld = left_ || right_ || up_ || down_;
    if (!fingerDown_) {
        if (!anyHeld) return;
        const std::optional<glm::vec2> at = locate_ ? locate_() : std::nullopt;
        if (!at) return;  // nothing to press; the next first key tries again
        pressPoint_ = *at;
        fingerDown_ = true;
        Emit(PointerEvent::Kind::Down, pressPoint_);
    }
    const glm::vec2 point = pressPoint_ + direction() * kReach;
    if (anyHeld) {
        Emit(PointerEvent::Kind::Drag, point);
    } else {
        fingerDown_ = false;
        Emit(PointerEvent::Kind::Up, point);
    }
}

}  // namespace app
