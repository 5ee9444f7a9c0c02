/*
 * Builds three perpendicular axes from a direction and an up hint with two cross products, then
 * converts them to a quaternion.
 */
#include "engine/camera/look_rotation.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>

namespace engine {

glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& upHint) {
    const float length = glm::length(direction);
    if (!(length > 1e-6f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 f = direction / length;
    glm::vec3 up = glm::length(upHint) > 0.0f ? glm::normalize(upHint) : glm::vec3(0.0f, 1.0f, 0.0f);
    // Within about 0.8 degrees of parallel, the cross product below would be too short to
    // normalise reliably.
    if (std::abs(glm::dot(f, up)) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

}  // namespace engine
