#pragma once
// Ballistic helper: the launch velocity that makes a projectile leave `source` at an elevation
// of `angle` degrees and land on `target` under the physics gravity. Nothing validates the
// input: an angle of 0, or a target the angle cannot reach, gives non-finite components, which
// are returned as they are.

#include <glm/vec3.hpp>

class PhysicsExtensions {
  public:
    // World units per second, in world space, under the current world's physics gravity (the
    // default gravity without a physics world).
    static glm::vec3 CalcBallisticVelocityVector(glm::vec3 source, glm::vec3 target, float angle);
    // The same under a given gravity (world units per second squared).
    static glm::vec3 CalcBallisticVelocityVector(glm::vec3 source, glm::vec3 target, float angle,
                                                 const glm::vec3& gravity);
};
