#pragma once
// The benchmark arena: a 40 x 40 floor (top at y = 0) walled in, with eight crates, and N
// characters standing on a grid between them. Shared by the physics and navigation benchmarks.

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"

#include <glm/vec3.hpp>

#include <cmath>
#include <vector>

namespace bench_support {

inline engine::BoxCollider& ArenaBox(engine::World& world, glm::vec3 center, glm::vec3 size,
                                     engine::NavigationRole role) {
    auto& o = world.CreateObject("box");
    o.placement().SetPosition(center);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.navigationRole = role;
    return box;
}

inline std::vector<glm::vec3> crates() {
    return {{-10, 0.75f, -10}, {10, 0.75f, -10}, {-10, 0.75f, 10}, {10, 0.75f, 10},
            {0, 0.75f, -6},    {0, 0.75f, 6},    {-6, 0.75f, 0},   {6, 0.75f, 0}};
}

// The floor, four walls and eight crates.
inline void BuildArena(engine::World& world) {
    using engine::NavigationRole;
    ArenaBox(world, {0, -0.5f, 0}, {40, 1, 40}, NavigationRole::Floor);
    ArenaBox(world, {0, 1, 20.5f}, {42, 2, 1}, NavigationRole::Obstacle);
    ArenaBox(world, {0, 1, -20.5f}, {42, 2, 1}, NavigationRole::Obstacle);
    ArenaBox(world, {20.5f, 1, 0}, {1, 2, 42}, NavigationRole::Obstacle);
    ArenaBox(world, {-20.5f, 1, 0}, {1, 2, 42}, NavigationRole::Obstacle);
    for (glm::vec3 c : crates()) ArenaBox(world, c, {2, 1.5f, 2}, NavigationRole::Obstacle);
}

// `count` feet positions on a grid across the arena, clear of the crates.
inline std::vector<glm::vec3> CharacterSpots(int count) {
    std::vector<glm::vec3> spots;
    for (float z = -17.5f; z <= 17.5f && static_cast<int>(spots.size()) < count; z += 2.5f)
        for (float x = -17.5f; x <= 17.5f && static_cast<int>(spots.size()) < count; x += 2.5f) {
            bool clear = true;
            for (glm::vec3 c : crates()) clear = clear && (std::abs(x - c.x) > 2.0f || std::abs(z - c.z) > 2.0f);
            if (clear) spots.push_back({x, 0, z});
        }
    return spots;
}

}  // namespace bench_support
