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
    if (world_) world_->Remove(*this);
}

int Collider::effectiveLayer() const { return layer >= 0 && layer < kLayerCount ? layer : object().layer(); }

const btCollisionShape& Collider::bulletShape() const {
    SyncPose();
    return *shape_;
}

void Collider::SyncPose() const {
    const Placement& p = placement();
    const glm::vec4 dims = ScaledDimensions(p.lossyScale());
    bool moved = false;
    if (!shape_ || dims != builtDimensions_) {
        shape_ = CreateShape(dims);
        builtDimensions_ = dims;
        body_->setCollisionShape(shape_.get());
        moved = true;
    }
    const glm::vec3 position = p.TransformPoint(center);
    const glm::quat rotation = KeepsUpright() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : p.rotation();
    if (moved || !poseValid_ || position != syncedPosition_ || rotation != syncedRotation_) {
        body_->setWorldTransform(ToBullet(position, rotation));
        syncedPosition_ = position;
        syncedRotation_ = rotation;
        poseValid_ = true;
        if (world_) world_->bullet().updateSingleAabb(body_.get());
    }
}

glm::vec3 Collider::worldCenter() const { return placement().TransformPoint(center); }

Bounds Collider::bounds() const {
    SyncPose();
    btVector3 lo, hi;
    shape_->getAabb(body_->getWorldTransform(), lo, hi);
    return {FromBullet(lo), FromBullet(hi)};
}

void Collider::OnEnabled() {
    SyncPose();
    world().System<PhysicsWorld>().Add(*this);
}

void Collider::OnDisabled() {
    if (world_) world_->Remove(*this);
}

void Collider::OnDestroyed() {
    if (world_) world_->Remove(*this);
}

}  // namespace engine
