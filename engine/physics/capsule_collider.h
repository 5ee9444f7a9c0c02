#pragma once
// CapsuleCollider: a capsule along the object's local Y axis, `height` from the bottom of the
// lower cap to the top of the upper one (never less than 2 x radius), around `center`.
// The radius is scaled by the larger of the X and Z scales, the height by the Y scale.

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;

    std::optional<cast::Contact> CastSphere(const cast::Ray& ray) const override;
    bool CastUprightCapsule(const cast::Ray& ray, float halfSegment,
                            std::optional<cast::Contact>& contact) const override;

  protected:
    glm::vec4 ScaledDimensions(const glm::vec3& lossyScale) const override;
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec4& dimensions) const override;
};

}  // namespace engine
