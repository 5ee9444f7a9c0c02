/*
 * Puts box colliders with navigation roles into a test world and bakes them into a mesh through
 * the navigation system. Boxes have to be placed before Build, which gathers the scene's colliders
 * at that moment. Agents are separate objects and add no collider here.
 */
#pragma once
// A small arena for the navigation tests: a 40 x 40 floor (top at y = 0), with obstacles and
// agents placed by hand.

#include "engine/navigation/navigation_agent.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/box_collider.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>

namespace navigation_test {

class NavigationFixture {
  public:
    testing_support::TestWorld tw;

    engine::NavigationWorld& navigation() { return tw.world.System<engine::NavigationWorld>(); }

    engine::BoxCollider& Box(std::string name, glm::vec3 position, glm::vec3 size, engine::NavigationRole role) {
        engine::SceneObject& o = tw.Create(std::move(name));
        o.placement().SetPosition(position);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.size = size;
        box.navigationRole = role;
        return box;
    }
    engine::BoxCollider& Floor(float side = 40.0f) {
        // A centre at -0.5 with height 1 puts the top at y = 0.
        return Box("floor", {0, -0.5f, 0}, {side, 1, side}, engine::NavigationRole::Floor);
    }
    engine::BoxCollider& Obstacle(glm::vec3 base, glm::vec3 size) {
        // The base is the middle of the underside: height 2 on y = 0 gives a centre at y = 1.
        return Box("obstacle", base + glm::vec3(0, size.y * 0.5f, 0), size, engine::NavigationRole::Obstacle);
    }

    void Build() {
        auto r = navigation().BuildFromScene();
        ASSERT_TRUE(r.ok()) << r.error().message;
    }

    engine::NavigationAgent& Agent(glm::vec3 at, std::string name = "agent") {
        engine::SceneObject& o = tw.Create(std::move(name));
        o.placement().SetPosition(at);
        return o.AddComponent<engine::NavigationAgent>();
    }
};

// Height is ignored: (0, 5, 0) and (3, 0, 4) are 5 apart.
inline float Horizontal(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace navigation_test
