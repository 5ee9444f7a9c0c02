#include "engine/physics/capsule_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec4 CapsuleCollider::ScaledDimensions(const glm::vec3& s) const {
    const float r = std::max(radius * std::max(std::abs(s.x), std::abs(s.z)), 1e-4f);
    const float h = std::max(height * std::abs(s.y), 2.0f * r);
    return {r, h, 0.0f, 0.0f};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec4& d) const {
    // Bullet's capsule height is the distance between the cap centres.
    return std::make_unique<btCapsuleShape>(d.x, d.y - 2.0f * d.x);
}

}  // namespace engine
