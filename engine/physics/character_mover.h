#pragma once
// CharacterMover: a standing capsule moved by a displacement per call, with sweep and slide.
//
// Contract:
// - Move(d) sweeps the capsule along d and stops it `skinWidth` short of the first collider in
//   the way (walls, floors and other characters; triggers and disabled colliders do not block),
//   then slides the rest of the displacement along what it touched, up to four times per call.
//   Being a continuous sweep, a large step never passes through a thin wall. The sweep is exact
//   against spheres, upright capsules and boxes turned about Y only (the arena's shapes); a tilted
//   shape in the way makes that step use the collision library's general convex sweep.
// - Pushing down against a flat floor keeps the character on it: the downward part is taken
//   away by the floor and the rest slides along it.
// - The capsule stays upright whatever the object's rotation.
// - When the object was placed somewhere else since the last move (respawn, teleport), the
//   next move first pushes it out of whatever it overlaps.
// - The mover is its own collider: disabling the component takes it out of every query, and a
//   disabled mover does not move.

#include "engine/physics/capsule_collider.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;

// What the last move touched (bits).
enum MoveCollision : std::uint32_t {
    kMoveCollisionNone = 0,
    kMoveCollisionSides = 1u << 0,
    kMoveCollisionAbove = 1u << 1,
    kMoveCollisionBelow = 1u << 2,
};

class CharacterMover : public CapsuleCollider {
  public:
    // ---- designer fields ----
    float skinWidth = 0.01f;               // gap kept to whatever blocks the capsule, world units
    LayerMask collisionMask = kAllLayers;  // layers that block this mover

    // Moves the object by `displacement` (world units); returns the MoveCollision bits.
    std::uint32_t Move(const glm::vec3& displacement);
    // Pushes the capsule out of whatever it overlaps (a few iterations). True when it is free.
    bool Depenetrate();

    std::uint32_t collisionFlags() const { return flags_; }
    bool isGrounded() const { return (flags_ & kMoveCollisionBelow) != 0; }

  protected:
    bool KeepsUpright() const override { return true; }
    void OnEnabled() override;

  private:
    // The nearest contact in the way of the capsule moving `reach` from `from` along `dir`, by
    // exact casts; false when a shape nearby needs the library's general sweep instead.
    bool ExactSweep(PhysicsWorld& physics, const glm::vec3& from, const glm::vec3& dir, float reach,
                    std::optional<cast::Contact>& nearest) const;

    glm::vec3 lastPosition_{0.0f};
    std::uint32_t flags_ = kMoveCollisionNone;
    bool placedByMove_ = false;
};

}  // namespace engine
