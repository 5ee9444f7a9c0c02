/*
 * Works out a capsule's scaled dimensions as (radius, full height) in x and y, and reads them in
 * that layout to create the Bullet shape and answer casts. Both casts treat the capsule as a core
 * segment of half length d.y / 2 - d.x, thickened by its radius.
 */
#include "engine/physics/capsule_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec4 CapsuleCollider::ScaledDimensions(const glm::vec3& s) const {
    const float r = std::max(radius * std::max(std::abs(s.x), std::abs(s.z)), 1e-4f);
    // Raising the height to two radii keeps the core segment from going negative: radius 0.5 and
    // height 2 under scale (2, 1, 1) give r = 1, h = 2, a sphere.
    const float h = std::max(height * std::abs(s.y), 2.0f * r);
    return {r, h, 0.0f, 0.0f};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec4& d) const {
    // Bullet's capsule height is the distance between the cap centres.
    return std::make_unique<btCapsuleShape>(d.x, d.y - 2.0f * d.x);
}

std::optional<cast::Contact> CapsuleCollider::CastSphere(const cast::Ray& ray) const {
    const glm::vec4& d = syncedDimensions();
    const glm::vec3 half = syncedRotation() * glm::vec3(0.0f, d.y * 0.5f - d.x, 0.0f);
    return cast::CastCapsule(ray, syncedPosition() - half, syncedPosition() + half, d.x);
}

// Two upright capsules: their segments add up to one longer upright segment.
bool CapsuleCollider::CastUprightCapsule(const cast::Ray& ray, float halfSegment,
                                         std::optional<cast::Contact>& contact) const {
    const glm::vec3 axis = syncedRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    // Allows a tilt of about 0.26 degrees, upside down included; false tells the caller this cast
    // gives no answer.
    if (std::abs(axis.y) < 0.99999f) return false;
    const glm::vec4& d = syncedDimensions();
    const glm::vec3 h(0.0f, d.y * 0.5f - d.x + halfSegment, 0.0f);
    contact = cast::CastCapsule(ray, syncedPosition() - h, syncedPosition() + h, d.x);
    return true;
}

}  // namespace engine
