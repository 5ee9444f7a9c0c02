#pragma once
// Rect: an axis-aligned rectangle of the user interface, a min corner and a size.

#include <glm/vec2.hpp>

namespace engine::ui {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool Contains(const glm::vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

}  // namespace engine::ui
