#include "engine/physics/physics_world.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/sweep_filter.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

struct PhysicsWorld::Backend {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

namespace {
glm::vec3 gGravity = kDefaultGravity;
}

const glm::vec3& PhysicsWorld::gravity() { return gGravity; }
void PhysicsWorld::SetGravity(const glm::vec3& gravity) { gGravity = gravity; }

PhysicsWorld::PhysicsWorld(World&) : backend_(std::make_unique<Backend>()) { collisionWorld_ = &backend_->world; }

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) {
        collisionWorld_->removeCollisionObject(c->body_.get());
        c->world_ = nullptr;
    }
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world_ == this) return;
    collider.world_ = this;
    // Layers are filtered by our sweep callbacks, so the broadphase lets every pair through.
    collisionWorld_->addCollisionObject(collider.body_.get(), btBroadphaseProxy::AllFilter,
                                        btBroadphaseProxy::AllFilter);
    colliders_.push_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world_ != this) return;
    collisionWorld_->removeCollisionObject(collider.body_.get());
    collider.world_ = nullptr;
    std::erase(colliders_, &collider);
}

void PhysicsWorld::SyncColliders() {
    for (Collider* c : colliders_) c->SyncPose();
}

std::optional<SweepHit> PhysicsWorld::SphereSweep(const SphereSweepQuery& q) {
    const float dirLength = glm::length(q.direction);
    if (!(q.length > 0.0f) || !(dirLength > 0.0f) || !(q.radius > 0.0f) || !std::isfinite(q.length) ||
        !std::isfinite(dirLength))
        return std::nullopt;
    SyncColliders();

    const glm::vec3 dir = q.direction / dirLength;
    const glm::vec3 end = q.origin + dir * q.length;
    btSphereShape sphere(q.radius);
    const btQuaternion identity(0, 0, 0, 1);
    const btTransform from(identity, ToBullet(q.origin));
    const btTransform to(identity, ToBullet(end));
    FilteredSweepCallback callback(from.getOrigin(), to.getOrigin(), q.mask, q.exclude, /*onlyApproaching=*/false);
    collisionWorld_->convexSweepTest(&sphere, from, to, callback);
    if (!callback.hasHit()) return std::nullopt;

    auto* collider = static_cast<Collider*>(callback.m_hitCollisionObject->getUserPointer());
    SweepHit hit;
    hit.collider = collider;
    hit.object = &collider->object();
    hit.distance = callback.m_closestHitFraction * q.length;
    hit.point = FromBullet(callback.m_hitPointWorld);
    const btVector3 n = callback.m_hitNormalWorld;
    hit.normal = n.length2() > 0 ? FromBullet(n.normalized()) : -dir;
    return hit;
}

}  // namespace engine
