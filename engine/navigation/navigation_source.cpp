/*
 * Gathers the collider geometry a navigation mesh is built from. Each enabled collider with a
 * navigation role is reduced to eight corners, then filed as floor or obstacle according to that
 * role. The caller gets the collection by value.
 */
#include "engine/core/world.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"

namespace engine {

NavigationSource CollectNavigationSource(World& world) {
    NavigationSource source;
    for (Collider* c : world.FindObjectsOfType<Collider>()) {
        if (!c->enabled() || c->navigationRole == NavigationRole::None) continue;
        std::array<glm::vec3, 8> corners;
        if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
            // The exact corners, rotated and scaled with the object.
            const Placement& p = c->placement();
            const glm::vec3 h = box->size * 0.5f;
            // The low three bits of i pick the side on x, y and z, so the loop visits each sign
            // combination once: i = 5 (binary 101) gives (+1, -1, +1).
            for (int i = 0; i < 8; ++i) {
                const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
                corners[static_cast<std::size_t>(i)] = p.TransformPoint(box->center + sign * h);
            }
        } else {
            // Spheres and capsules count as their world bounds.
            const Bounds b = c->bounds();
            corners = NavigationSource::BoxCorners(b.center(), b.extents(), {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
        }
        if (c->navigationRole == NavigationRole::Floor)
            source.AddFloorBox(corners);
        else
            source.AddObstacle(corners);
    }
    return source;
}

}  // namespace engine
