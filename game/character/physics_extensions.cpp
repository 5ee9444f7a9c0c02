#include "game/character/physics_extensions.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

#include <glm/geometric.hpp>

#include <cmath>

glm::vec3 PhysicsExtensions::CalcBallisticVelocityVector(glm::vec3 source, glm::vec3 target, float angle) {
    const engine::World* world = engine::CurrentWorld();
    const engine::PhysicsWorld* physics = world ? world->FindSystem<engine::PhysicsWorld>() : nullptr;
    return CalcBallisticVelocityVector(source, target, angle, physics ? physics->gravity() : engine::kDefaultGravity);
}

glm::vec3 PhysicsExtensions::CalcBallisticVelocityVector(glm::vec3 source, glm::vec3 target, float angle,
                                                         const glm::vec3& gravity) {
    // All in single precision, step by step, so that the edge cases come out as they are
    // documented (0/0 and square roots of negatives stay NaN).
    glm::vec3 d = target - source;
    const float h = d.y;
    d.y = 0.0f;
    float r = glm::length(d);
    const float a = angle * 0.017453292f;
    d.y = r * std::tan(a);
    r = r + h / std::tan(a);
    const float g = glm::length(gravity);
    const float v = std::sqrt(r * g / std::sin(2.0f * a));
    // A direction too short to have one normalises to zero (the target straight above).
    const float length = glm::length(d);
    const glm::vec3 direction = length > 1e-5f ? d / length : glm::vec3(0.0f);
    return v * direction;
}
