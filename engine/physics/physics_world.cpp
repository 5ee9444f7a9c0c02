#include "engine/physics/physics_world.h"

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/sphere_cast.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <LinearMath/btAabbUtil2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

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
    const btVector3 lo = ToBullet(glm::min(q.origin, end) - q.radius);
    const btVector3 hi = ToBullet(glm::max(q.origin, end) + q.radius);
    const cast::Ray ray{q.origin, dir, q.length, q.radius};

    // Exact casts against every candidate whose bounds the swept box touches; the nearest wins
    // (the first enabled on a tie). Our shapes are few and simple, so this is both exact and far
    // cheaper than the library's general convex cast.
    std::optional<cast::Contact> best;
    Collider* bestCollider = nullptr;
    for (Collider* c : colliders_) {
        if (c->isTrigger || (q.mask & LayerBit(c->effectiveLayer())) == 0) continue;
        if (std::find(q.exclude.begin(), q.exclude.end(), c) != q.exclude.end()) continue;
        const btBroadphaseProxy* proxy = c->body_->getBroadphaseHandle();
        if (proxy && !TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
        auto contact = c->CastSphere(ray);
        if (contact && (!best || contact->t < best->t)) {
            best = contact;
            bestCollider = c;
        }
    }
    if (!best) return std::nullopt;
    SweepHit hit;
    hit.collider = bestCollider;
    hit.object = &bestCollider->object();
    hit.distance = best->t;
    hit.point = best->point;
    hit.normal = best->normal;
    return hit;
}

}  // namespace engine
