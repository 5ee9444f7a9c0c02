#pragma once
// Collider: the collision shape of a scene object in the physics world. Box, sphere and capsule
// colliders derive from it; so does the character mover (a capsule).
//
// Contract:
// - An enabled collider on an active object is in the physics world; a disabled one (or one on
//   an inactive object) is out of every query and blocks nothing.
// - Colliders follow their object: every query first brings each enabled collider whose
//   placement changed (see Placement::changeCount) to where its object is at that moment, so
//   moving an object just before a query is seen by the query. Colliders that did not move cost
//   the query nothing. Shape fields (`center`, sizes) are read when the collider is enabled, at
//   the first query after that, whenever the object moves, and by bounds(); a later change of
//   them alone waits for one of these.
// - `center` is a local offset in the object's space (scaled and rotated with it). Shape sizes
//   are in the object's local units and are scaled by its world scale.

#include "engine/core/component.h"
#include "engine/physics/bounds.h"
#include "engine/physics/layers.h"
#include "engine/physics/sphere_cast.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;

// What the navigation mesh build makes of a collider (only static scenery should be marked).
enum class NavigationRole : int {
    None = 0,      // not part of the navigation mesh
    Floor = 1,     // its upward-facing surfaces are walkable
    Obstacle = 2,  // its volume is cut out of the mesh, its top included
};

class Collider : public Component, private PlacementWatcher {
  public:
    Collider();
    ~Collider() override;

    // ---- designer fields ----
    glm::vec3 center{0.0f};
    int layer = -1;          // 0..31, or -1 for the object's layer
    bool isTrigger = false;  // an area only: sweeps and movers pass through it; bounds still work
    NavigationRole navigationRole = NavigationRole::None;

    int effectiveLayer() const;
    // True while the collider takes part in queries (enabled, on an active object).
    bool inWorld() const { return world_ != nullptr; }

    // World-space axis-aligned bounds of the shape where the object is now (exact for boxes;
    // also valid while the collider is disabled).
    Bounds bounds() const;
    // World position of the shape's centre.
    glm::vec3 worldCenter() const;

    // Brings the shape and its pose up to date with the object (queries do it for colliders
    // that moved). Cheap when the placement has not changed since the last sync.
    void SyncPose() const;

    // The first contact of a moving sphere with this shape where it was last synced (see
    // sphere_cast.h); queries sync first.
    virtual std::optional<cast::Contact> CastSphere(const cast::Ray& ray) const = 0;
    // The same for an upright capsule: `ray` carries its centre and radius, `halfSegment` is half
    // the distance between its cap centres. False when this shape's orientation makes that cast
    // inexact (a tilted box or capsule): the caller then uses the library's general sweep.
    virtual bool CastUprightCapsule(const cast::Ray& ray, float halfSegment,
                                    std::optional<cast::Contact>& contact) const = 0;

    btCollisionObject& bulletObject() const { return *body_; }
    const btCollisionShape& bulletShape() const;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    // The shape's dimensions after scaling; a change rebuilds the shape.
    virtual glm::vec4 ScaledDimensions(const glm::vec3& lossyScale) const = 0;
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec4& dimensions) const = 0;
    // Upright shapes ignore the object's rotation (character movers stay standing).
    virtual bool KeepsUpright() const { return false; }

    // The shape's pose and scaled dimensions as last synced.
    const glm::vec3& syncedPosition() const { return syncedPosition_; }
    const glm::quat& syncedRotation() const { return syncedRotation_; }
    const glm::vec4& syncedDimensions() const { return builtDimensions_; }

  private:
    friend class PhysicsWorld;
    void OnPlacementChanged() override;
    void Watch();
    void Unwatch();
    void Leave();  // out of the physics world for good (destroyed)

    std::unique_ptr<btCollisionObject> body_;
    mutable std::unique_ptr<btCollisionShape> shape_;
    mutable glm::vec4 builtDimensions_{-1.0f};
    mutable glm::vec3 syncedPosition_{0.0f};
    mutable glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 syncedCenter_{0.0f};
    mutable glm::vec3 syncedScale_{1.0f};
    mutable std::uint64_t syncedChange_ = 0;  // the placement's change count at the last sync
    mutable bool poseValid_ = false;
    PhysicsWorld* world_ = nullptr;
    PhysicsWorld* parkedIn_ = nullptr;  // disabled, but still in that world's library world
    Placement* watched_ = nullptr;
    std::uint64_t enableOrder_ = 0;  // set by the physics world: ties between hits go to the lowest
    bool queuedForSync_ = false;     // in the physics world's list of colliders that moved
};

}  // namespace engine
