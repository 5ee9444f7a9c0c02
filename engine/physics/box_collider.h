#pragma once
// BoxCollider: a box of `size` (full edge lengths, local units) around `center`.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};

    std::optional<cast::Contact> CastSphere(const cast::Ray& ray) const override;
    bool CastUprightCapsule(const cast::Ray& ray, float halfSegment,
                            std::optional<cast::Contact>& contact) const override;

  protected:
    glm::vec4 ScaledDimensions(const glm::vec3& lossyScale) const override;
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec4& dimensions) const override;
};

}  // namespace engine
