#include "engine/physics/box_collider.h"

#include "engine/physics/bullet_convert.h"

#include <btBulletCollisionCommon.h>

#include <glm/common.hpp>

#include <cmath>

namespace engine {

glm::vec4 BoxCollider::ScaledDimensions(const glm::vec3& lossyScale) const {
    return glm::vec4(glm::abs(size * lossyScale) * 0.5f, 0.0f);
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec4& d) const {
    // Half extents below the margin would turn the box inside out; keep a sliver.
    constexpr float kMargin = 0.01f;
    const glm::vec3 half = glm::max(glm::vec3(d), glm::vec3(kMargin));
    auto shape = std::make_unique<btBoxShape>(ToBullet(half));
    shape->setMargin(kMargin);
    return shape;
}

std::optional<cast::Contact> BoxCollider::CastSphere(const cast::Ray& ray) const {
    // The same sliver as the shape keeps.
    return cast::CastBox(ray, syncedPosition(), syncedRotation(), glm::max(glm::vec3(syncedDimensions()), 0.01f));
}

// An upright capsule against a box turned about Y only: the box grown by the capsule's segment
// (still a box) against the capsule's radius is exact.
bool BoxCollider::CastUprightCapsule(const cast::Ray& ray, float halfSegment,
                                     std::optional<cast::Contact>& contact) const {
    const glm::vec3 up = syncedRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    if (std::abs(up.y) < 0.99999f) return false;
    const glm::vec3 half = glm::max(glm::vec3(syncedDimensions()), 0.01f) + glm::vec3(0.0f, halfSegment, 0.0f);
    contact = cast::CastBox(ray, syncedPosition(), syncedRotation(), half);
    return true;
}

}  // namespace engine
