/*
 * Creates objects in a test world, places them and gives each one a collider for the physics tests
 * to query or move against. The returned references allow a test to change a collider or its
 * placement afterwards.
 */
#pragma once
// Small scenes for the physics tests: boxes and capsules placed by hand.

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "test_world.h"

#include <string>

namespace physics_test {

class PhysicsFixture {
  public:
    testing_support::TestWorld tw;

    engine::PhysicsWorld& physics() { return tw.world.System<engine::PhysicsWorld>(); }

    engine::BoxCollider& Box(std::string name, glm::vec3 position, glm::vec3 size, int layer = 0) {
        engine::SceneObject& o = tw.Create(std::move(name));
        o.placement().SetPosition(position);
        o.SetLayer(layer);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = size;
        return box;
    }

    engine::CapsuleCollider& Capsule(std::string name, glm::vec3 feet, float radius = 0.5f, float height = 2.0f) {
        engine::SceneObject& o = tw.Create(std::move(name));
        o.placement().SetPosition(feet);
        auto& capsule = o.AddComponent<engine::CapsuleCollider>();
        capsule.radius = radius;
        capsule.height = height;
        // The position given is the feet, so the capsule is raised by half its height: with height
        // 2 its centre is 1 above the object's origin.
        capsule.center = {0.0f, height * 0.5f, 0.0f};
        return capsule;
    }
};

}  // namespace physics_test
