#pragma once
// PhysicsWorld: the world's collision world (one per World, `world.System<PhysicsWorld>()`).
// Collision queries only: nothing here integrates forces. Colliders register themselves while
// they are enabled; every query first brings the ones whose objects moved to where they are
// now, then asks the library's broadphase (a bounding-volume tree) for the candidates near it,
// so a query costs what is near it, not what is in the world. A disabled collider stays in the
// library's world, left out of every query, until it is destroyed.

#include "engine/core/world_system.h"
#include "engine/physics/layers.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class btCollisionWorld;
class btConvexShape;

namespace engine {

class Collider;
class SceneObject;
class World;

// World units per second squared, pointing down, unless a scene's PhysicsSettings says otherwise.
inline constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

struct SweepHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    float distance = 0.0f;   // along the sweep direction, from the origin to where the sphere stops
    glm::vec3 point{0.0f};   // contact point, world space
    glm::vec3 normal{0.0f};  // surface normal at the contact, world space, pointing at the sphere
};

struct SphereSweepQuery {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // need not be normalised; a zero vector finds nothing
    float radius = 0.5f;
    float length = 1.0f;  // world units; zero or less finds nothing
    LayerMask mask = kDefaultQueryMask;
    std::span<const Collider* const> exclude = {};
};

class PhysicsWorld : public WorldSystem {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics gravity of this world (like the rest of the physics settings, it is not per
    // object). Nothing integrates it: it is what gameplay code asks for when it needs the physics
    // gravity (ballistic helpers). Set by the scene's PhysicsSettings and back to kDefaultGravity
    // when a scene unloads.
    const glm::vec3& gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity) { gravity_ = gravity; }
    void OnSceneUnloading() override { SetGravity(kDefaultGravity); }

    // The first collider the sphere meets (triggers are passed through), or none. A collider the
    // sphere already overlaps where it starts is met at distance 0, unless the sphere moves away
    // from it. Exact for our shapes (no collision margins).
    std::optional<SweepHit> SphereSweep(const SphereSweepQuery& query);
    std::optional<SweepHit> SphereSweep(const glm::vec3& origin, const glm::vec3& direction, float radius, float length,
                                        LayerMask mask = kDefaultQueryMask,
                                        std::span<const Collider* const> exclude = {}) {
        return SphereSweep(SphereSweepQuery{origin, direction, radius, length, mask, exclude});
    }

    // Brings every enabled collider whose placement changed since its last sync to its object's
    // current pose (every query does it first).
    void SyncColliders();

    // Enabled colliders, in the order they were enabled.
    std::span<Collider* const> colliders() const { return colliders_; }

    // Enabled colliders whose (slightly padded) world bounds touch the box from `lo` to `hi`, in
    // the order they were enabled. Sync first. The span lives until the next call.
    std::span<Collider* const> CollidersNear(const glm::vec3& lo, const glm::vec3& hi);

    // For the engine's own movers and tools.
    btCollisionWorld& bullet() { return *collisionWorld_; }

    // ---- used by Collider ----
    // Enabled: takes part in queries from now on.
    void Add(Collider& collider);
    // Disabled: out of every query. The collider stays parked in the library's world, so that
    // enabling it again (a character's respawn) allocates nothing there.
    void Remove(Collider& collider);
    // Destroyed: out of the library's world too.
    void Forget(Collider& collider);
    void QueueSync(Collider& collider);  // its placement changed

  private:
    glm::vec3 gravity_ = kDefaultGravity;
    struct Backend;
    std::unique_ptr<Backend> backend_;
    btCollisionWorld* collisionWorld_ = nullptr;
    // The lists below never hold a collider twice, so none is longer than colliders_ and parked_
    // together: they are kept as long as that, and queries never grow them.
    void FitLists();
    std::vector<Collider*> colliders_;
    std::vector<Collider*> parked_;      // disabled, still in the library's world
    std::vector<Collider*> toSync_;      // moved since the last sync
    std::vector<Collider*> candidates_;  // the result of the last CollidersNear
    std::uint64_t nextEnableOrder_ = 1;
};

}  // namespace engine
