#pragma once
// SphereCollider: a sphere of `radius` around `center`, scaled by the largest axis of the
// object's world scale.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    std::optional<cast::Contact> CastSphere(const cast::Ray& ray) const override;
    bool CastUprightCapsule(const cast::Ray& ray, float halfSegment,
                            std::optional<cast::Contact>& contact) const override;

  protected:
    glm::vec4 ScaledDimensions(const glm::vec3& lossyScale) const override;
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec4& dimensions) const override;
};

}  // namespace engine
