#pragma once
// Bounds: an axis-aligned box in world space.

#include <glm/vec3.hpp>

namespace engine {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    // Closed box: a point on a face is inside.
    bool Contains(const glm::vec3& p) const;
};

}  // namespace engine
