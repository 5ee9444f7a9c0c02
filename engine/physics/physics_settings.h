#pragma once
// PhysicsSettings: the scene's physics settings, on any object of the scene (one per scene).
// When enabled it sets the physics gravity, until the scene unloads; a scene without one has the
// default gravity.

#include "engine/core/component.h"

#include <glm/vec3.hpp>

namespace engine {

class PhysicsSettings : public Component {
  public:
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // world units per second squared

  protected:
    void OnEnabled() override;
};

}  // namespace engine
