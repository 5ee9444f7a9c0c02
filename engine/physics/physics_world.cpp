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

namespace {

// Bullet's default pools (4,096 contact manifolds and 4,096 collision algorithms, about 4.4 MB,
// all touched as they are made) are sized for simulations of thousands of bodies. Here nothing
// keeps contacts: a pool is only drawn on while one query runs (a contact test takes an algorithm
// and a manifold and gives them back), so a few hundred entries are more than an arena of a
// thousand characters asks for at once. Past a pool's end Bullet takes from the heap instead.
btDefaultCollisionConstructionInfo ArenaPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}

}  // namespace

struct PhysicsWorld::Backend {
    btDefaultCollisionConfiguration configuration{ArenaPools()};
    btCollisionDispatcher dispatcher{&configuration};
    // Nothing asks for overlapping pairs (there is no simulation step), so the broadphase keeps
    // none: with its default pair cache every move of a character would pair it with all its
    // neighbours, and the pairs would pile up.
    btNullPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};

    Backend() { broadphase.m_deferedcollide = true; }
};

namespace {

// Collects the colliders whose broadphase boxes touch a box.
class CollectNear final : public btBroadphaseAabbCallback {
  public:
    CollectNear(const btVector3& lo, const btVector3& hi, std::vector<Collider*>& out) : lo_(lo), hi_(hi), out_(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        // The tree's boxes are padded further; the proxy's own box is the collider's.
        if (!TestAabbAgainstAabb2(lo_, hi_, proxy->m_aabbMin, proxy->m_aabbMax)) return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* collider = static_cast<Collider*>(object->getUserPointer());
        if (collider && collider->inWorld()) out_.push_back(collider);  // not a parked one
        return true;
    }

  private:
    btVector3 lo_, hi_;
    std::vector<Collider*>& out_;
};

}  // namespace

PhysicsWorld::PhysicsWorld(World&) : backend_(std::make_unique<Backend>()) { collisionWorld_ = &backend_->world; }

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : colliders_) {
        collisionWorld_->removeCollisionObject(c->body_.get());
        c->world_ = nullptr;
    }
    for (Collider* c : parked_) {
        collisionWorld_->removeCollisionObject(c->body_.get());
        c->parkedIn_ = nullptr;
    }
}

void PhysicsWorld::FitLists() {
    const std::size_t n = colliders_.size() + parked_.size();
    if (n <= toSync_.capacity() && n <= candidates_.capacity() && n <= colliders_.capacity() && n <= parked_.capacity())
        return;
    const std::size_t room = std::max<std::size_t>(2 * n, 16);  // grows geometrically, as a vector would
    toSync_.reserve(room);
    candidates_.reserve(room);
    colliders_.reserve(room);
    parked_.reserve(room);
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world_ == this) return;
    collider.world_ = this;
    if (collider.parkedIn_ == this) {
        collider.parkedIn_ = nullptr;
        std::erase(parked_, &collider);
        collisionWorld_->updateSingleAabb(collider.body_.get());  // it may have moved meanwhile
    } else {
        // Layers are filtered by our sweep callbacks, so the broadphase lets every pair through.
        collisionWorld_->addCollisionObject(collider.body_.get(), btBroadphaseProxy::AllFilter,
                                            btBroadphaseProxy::AllFilter);
    }
    collider.enableOrder_ = nextEnableOrder_++;
    colliders_.push_back(&collider);
    FitLists();
    // Read its fields again at the next query: code that adds a collider by hand sets its size
    // after adding it.
    if (!collider.queuedForSync_) QueueSync(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world_ != this) return;
    collider.world_ = nullptr;
    collider.parkedIn_ = this;
    std::erase(colliders_, &collider);
    parked_.push_back(&collider);
    if (collider.queuedForSync_) std::erase(toSync_, &collider);
    collider.queuedForSync_ = false;
}

void PhysicsWorld::Forget(Collider& collider) {
    Remove(collider);
    if (collider.parkedIn_ != this) return;
    collisionWorld_->removeCollisionObject(collider.body_.get());
    collider.parkedIn_ = nullptr;
    std::erase(parked_, &collider);
}

void PhysicsWorld::QueueSync(Collider& collider) {
    collider.queuedForSync_ = true;
    toSync_.push_back(&collider);
}

void PhysicsWorld::SyncColliders() {
    // A sync never moves a placement, so the list does not grow while it is walked.
    for (Collider* c : toSync_) {
        c->queuedForSync_ = false;
        c->SyncPose();
    }
    toSync_.clear();
}

std::span<Collider* const> PhysicsWorld::CollidersNear(const glm::vec3& lo, const glm::vec3& hi) {
    candidates_.clear();
    const btVector3 min = ToBullet(lo), max = ToBullet(hi);
    CollectNear collect(min, max, candidates_);
    backend_->broadphase.aabbTest(min, max, collect);
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Collider* a, const Collider* b) { return a->enableOrder_ < b->enableOrder_; });
    return candidates_;
}

std::optional<SweepHit> PhysicsWorld::SphereSweep(const SphereSweepQuery& q) {
    const float dirLength = glm::length(q.direction);
    if (!(q.length > 0.0f) || !(dirLength > 0.0f) || !(q.radius > 0.0f) || !std::isfinite(q.length) ||
        !std::isfinite(dirLength))
        return std::nullopt;
    SyncColliders();

    const glm::vec3 dir = q.direction / dirLength;
    const glm::vec3 end = q.origin + dir * q.length;
    const cast::Ray ray{q.origin, dir, q.length, q.radius};

    // Exact casts against every candidate whose bounds the swept box touches; the nearest wins
    // (the first enabled on a tie). Our shapes are few and simple, so this is both exact and far
    // cheaper than the library's general convex cast.
    std::optional<cast::Contact> best;
    Collider* bestCollider = nullptr;
    for (Collider* c : CollidersNear(glm::min(q.origin, end) - q.radius, glm::max(q.origin, end) + q.radius)) {
        if (c->isTrigger || (q.mask & LayerBit(c->effectiveLayer())) == 0) continue;
        if (std::find(q.exclude.begin(), q.exclude.end(), c) != q.exclude.end()) continue;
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
