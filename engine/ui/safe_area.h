#pragma once
// The screen's safe area: the part of the screen a player can read, clear of a phone's notch,
// camera hole, rounded corners and gesture bar. The platform gives it as insets from each edge
// in pixels (UiSystem::SetSafeInsets); a desktop window has none. A rectangle marked
// `insideSafeArea` is laid out in the part of its parent that lies inside it (ui_rect.h).

#include "engine/ui/rect.h"

#include <glm/vec2.hpp>

namespace engine::ui {

// Pixels from each edge of the screen; each at least 0.
struct SafeInsets {
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
    bool operator==(const SafeInsets&) const = default;
};

// The screen rectangle (pixels, origin bottom-left) inside the insets; of no size, at the
// screen's middle, when the insets leave nothing.
inline Rect SafeRect(glm::vec2 screenSize, const SafeInsets& insets) {
    const glm::vec2 lo{insets.left, insets.bottom};
    const glm::vec2 size = screenSize - lo - glm::vec2(insets.right, insets.top);
    if (size.x <= 0.0f || size.y <= 0.0f) return {screenSize * 0.5f, glm::vec2(0.0f)};
    return {lo, size};
}

}  // namespace engine::ui
