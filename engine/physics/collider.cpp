/*
 * Keeps a Bullet collision object in step with its scene object's placement. Enabling syncs the
 * pose, starts watching the placement and joins the physics world; after that a placement change
 * only queues the collider, and the next query runs SyncPose. Disabling leaves the body parked in
 * that world, while destruction takes it out entirely. The shape and pose caches are mutable, so
 * const readers such as bounds() can refresh them.
 */
#include "engine/physics/collider.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

#include <btBulletCollisionCommon.h>

namespace engine {

Collider::Collider() : body_(std::make_unique<btCollisionObject>()) {
    body_->setUserPointer(this);
    // Nothing here is simulated: every object is static or moved by hand.
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setActivationState(DISABLE_DEACTIVATION);
}

Collider::~Collider() {
    // Does nothing after OnDestroyed, which has cleared both world pointers; without either call
    // Bullet would keep a pointer to the body freed here.
    Leave();
    Unwatch();
}

int Collider::effectiveLayer() const { return layer >= 0 && layer < kLayerCount ? layer : object().layer(); }

const btCollisionShape& Collider::bulletShape() const {
    SyncPose();
    return *shape_;
}

void Collider::Watch() {
    if (watched_) return;
    watched_ = &placement();
    watched_->Watch(*this);
}

void Collider::Unwatch() {
    if (watched_) watched_->Unwatch(*this);
    watched_ = nullptr;
}

void Collider::OnPlacementChanged() {
    if (world_ && !queuedForSync_) world_->QueueSync(*this);
}

void Collider::SyncPose() const {
    const Placement& p = placement();
    const bool samePlacement = poseValid_ && p.changeCount() == syncedChange_;
    if (!samePlacement) syncedScale_ = p.lossyScale();
    // Computed even for an unmoved object, so a size field edited alone still rebuilds the shape.
    const glm::vec4 dims = ScaledDimensions(syncedScale_);
    bool reshaped = false;
    if (!shape_ || dims != builtDimensions_) {
        shape_ = CreateShape(dims);
        builtDimensions_ = dims;
        body_->setCollisionShape(shape_.get());
        reshaped = true;
    }
    if (samePlacement && !reshaped && center == syncedCenter_) return;
    const glm::vec3 position = p.TransformPoint(center);
    const glm::quat rotation = KeepsUpright() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : p.rotation();
    // With a zero center, an upright shape whose object only turned ends up equal here and skips
    // the Bullet update.
    if (reshaped || !poseValid_ || position != syncedPosition_ || rotation != syncedRotation_) {
        body_->setWorldTransform(ToBullet(position, rotation));
        syncedPosition_ = position;
        syncedRotation_ = rotation;
        // Outside the world the broadphase box goes stale; Add refreshes it when a parked collider
        // returns.
        if (world_) world_->bullet().updateSingleAabb(body_.get());
    }
    syncedChange_ = p.changeCount();
    syncedCenter_ = center;
    poseValid_ = true;
}

glm::vec3 Collider::worldCenter() const { return placement().TransformPoint(center); }

Bounds Collider::bounds() const {
    SyncPose();
    btVector3 lo, hi;
    shape_->getAabb(body_->getWorldTransform(), lo, hi);
    return {FromBullet(lo), FromBullet(hi)};
}

void Collider::OnEnabled() {
    poseValid_ = false;  // fields may have changed while it was out of the world
    SyncPose();
    Watch();
    world().System<PhysicsWorld>().Add(*this);
}

void Collider::Leave() {
    if (PhysicsWorld* w = world_ ? world_ : parkedIn_) w->Forget(*this);
}

void Collider::OnDisabled() {
    if (world_) world_->Remove(*this);
    Unwatch();
}

void Collider::OnDestroyed() {
    Leave();
    Unwatch();
}

}  // namespace engine
