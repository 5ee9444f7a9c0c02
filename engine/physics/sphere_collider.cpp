/*
 * Keeps the sphere's world radius in the x component of a vec4: ScaledDimensions puts it there,
 * and the Bullet shape and both casts read it back.
 */
#include "engine/physics/sphere_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec4 SphereCollider::ScaledDimensions(const glm::vec3& s) const {
    const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    // Radius 0.5 at scale (1, -3, 2) gives 1.5; the floor keeps a zero scale from producing a zero
    // radius.
    return {std::max(radius * scale, 1e-4f), 0.0f, 0.0f, 0.0f};
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec4& d) const {
    return std::make_unique<btSphereShape>(d.x);
}

std::optional<cast::Contact> SphereCollider::CastSphere(const cast::Ray& ray) const {
    return cast::CastSphere(ray, syncedPosition(), syncedDimensions().x);
}

bool SphereCollider::CastUprightCapsule(const cast::Ray& ray, float halfSegment,
                                        std::optional<cast::Contact>& contact) const {
    // A capsule sweeping past a sphere meets it exactly when the capsule's centre, as a moving
    // sphere, meets this sphere stretched by halfSegment up and down.
    const glm::vec3 h(0.0f, halfSegment, 0.0f);
    contact = cast::CastCapsule(ray, syncedPosition() - h, syncedPosition() + h, syncedDimensions().x);
    return true;
}

}  // namespace engine
