/*
 * Moves a capsule through the world by sweeping it and sliding along what it hits. Move syncs the
 * colliders, lets Depenetrate push the capsule out if something else may have placed it, then
 * sweeps up to four times. Each sweep tries ExactSweep first and falls back on Bullet's convex
 * sweep when a nearby collider can't answer exactly. placedByMove_ and lastPosition_ carry over
 * between calls to tell whether the object still stands where the last move left it.
 */
#include "engine/physics/character_mover.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sweep_filter.h"

#include <btBulletCollisionCommon.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {
namespace {

// Finds the deepest overlap of one object with the rest of the world.
class DeepestContact : public btCollisionWorld::ContactResultCallback {
  public:
    DeepestContact(const btCollisionObject& self, LayerMask mask) : self_(self), mask_(mask) {}

    // Decides which pairs Bullet tests at all; objects without a collider behind their user
    // pointer are skipped, as are triggers and layers outside the mask.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &self_) return false;
        const auto* collider = static_cast<const Collider*>(object->getUserPointer());
        return collider && collider->inWorld() && !collider->isTrigger &&
               (mask_ & LayerBit(collider->effectiveLayer())) != 0;  // a parked collider is disabled
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet reports penetration as a negative distance, so the sign is flipped; depth_ starts
        // at 0, which drops contacts that merely touch.
        const float depth = -cp.getDistance();
        if (depth <= depth_) return 0;
        depth_ = depth;
        // The normal points from B to A: push ourselves along it when we are A.
        push_ = a->getCollisionObject() == &self_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }

    float depth() const { return depth_; }
    const btVector3& push() const { return push_; }

  private:
    const btCollisionObject& self_;
    LayerMask mask_;
    float depth_ = 0.0f;
    btVector3 push_{0, 0, 0};
};

// A slope of up to about 45 degrees from horizontal counts as ground, since cos 45° is roughly
// 0.707; the same limit mirrored marks a ceiling.
std::uint32_t ClassifyNormal(const glm::vec3& n) {
    if (n.y > 0.7f) return kMoveCollisionBelow;
    if (n.y < -0.7f) return kMoveCollisionAbove;
    return kMoveCollisionSides;
}

}  // namespace

// Finds the nearest blocking contact, with t as the distance along dir. False means some collider
// couldn't answer, so the result must not be taken as a complete sweep.
bool CharacterMover::ExactSweep(PhysicsWorld& physics, const glm::vec3& from, const glm::vec3& dir, float reach,
                                std::optional<cast::Contact>& nearest) const {
    const glm::vec4& d = syncedDimensions();
    const float radius = d.x, halfSegment = d.y * 0.5f - d.x;
    const glm::vec3 to = from + dir * reach;
    // Half size of the upright capsule, so the query box covers it along the whole path: radius
    // 0.5 and height 2 give (0.5, 1, 0.5).
    const glm::vec3 extent(radius, halfSegment + radius, radius);
    const cast::Ray ray{from, dir, reach, radius};
    nearest.reset();
    for (Collider* c : physics.CollidersNear(glm::min(from, to) - extent, glm::max(from, to) + extent)) {
        if (c == this || c->isTrigger || (collisionMask & LayerBit(c->effectiveLayer())) == 0) continue;
        std::optional<cast::Contact> contact;
        if (!c->CastUprightCapsule(ray, halfSegment, contact)) return false;
        // Only what stands in the way: a surface the capsule rests on or moves away from is not.
        if (!contact || glm::dot(contact->normal, dir) > -1e-4f) continue;
        if (!nearest || contact->t < nearest->t) nearest = contact;
    }
    return true;
}

void CharacterMover::OnEnabled() {
    CapsuleCollider::OnEnabled();
    placedByMove_ = false;  // whatever moved in meanwhile is pushed out at the next move
}

// Pushes out of the deepest overlap, then tests again, as one push can cause another overlap.
// False means four pushes were used up; the last one is not retested.
bool CharacterMover::Depenetrate() {
    if (!inWorld()) return true;
    auto& physics = world().System<PhysicsWorld>();
    physics.SyncColliders();
    for (int i = 0; i < 4; ++i) {
        DeepestContact contact(bulletObject(), collisionMask);
        physics.bullet().contactTest(&bulletObject(), contact);
        if (contact.depth() <= 0.0f) return true;
        // The extra skin leaves a gap, so the next test doesn't find the same surface again.
        const glm::vec3 push = FromBullet(contact.push()) * (contact.depth() + skinWidth);
        placement().SetPosition(placement().position() + push);
        // The Bullet object has to follow the placement before the next contactTest.
        SyncPose();
    }
    return false;
}

std::uint32_t CharacterMover::Move(const glm::vec3& displacement) {
    if (!inWorld()) return kMoveCollisionNone;
    auto& physics = world().System<PhysicsWorld>();
    physics.SyncColliders();
    // The comparison is exact, so any outside change of position, however small, triggers the push
    // out.
    if (!placedByMove_ || placement().position() != lastPosition_) Depenetrate();

    const auto& shape = static_cast<const btConvexShape&>(bulletShape());
    const Collider* self[] = {this};
    const btQuaternion upright(0, 0, 0, 1);
    const glm::vec3 start = worldCenter();
    glm::vec3 position = start;
    glm::vec3 remaining = displacement;
    glm::vec3 previousNormal{0.0f};
    bool hasPrevious = false;
    std::uint32_t flags = kMoveCollisionNone;

    // Movement still left after the fourth surface is dropped.
    for (int iteration = 0; iteration < 4; ++iteration) {
        const float length = glm::length(remaining);
        // Written as a negation so that a NaN length also ends the loop, before the division.
        if (!(length > 1e-6f)) break;
        const glm::vec3 dir = remaining / length;
        // Sweep a skin further than asked so that we stop a skin short of the surface.
        const float reach = length + skinWidth;
        const btTransform from(upright, ToBullet(position));
        const btTransform to(upright, ToBullet(position + dir * reach));
        std::optional<cast::Contact> contact;
        if (!ExactSweep(physics, position, dir, reach, contact)) {
            // A tilted shape nearby: the library's general sweep.
            FilteredSweepCallback callback(from.getOrigin(), to.getOrigin(), collisionMask, self, true);
            physics.bullet().convexSweepTest(&shape, from, to, callback);
            if (callback.hasHit())
                contact = cast::Contact{callback.m_closestHitFraction * reach,
                                        glm::normalize(FromBullet(callback.m_hitNormalWorld)), glm::vec3(0.0f)};
        }
        if (!contact) {
            position += remaining;
            break;
        }
        // With a skin of 0.05 and a displacement of 1, a contact at 0.6 allows 0.55 of travel and
        // leaves 0.45 to slide. A contact nearer than the skin gives 0, never a step backwards.
        const float travel = glm::clamp(contact->t - skinWidth, 0.0f, length);
        position += dir * travel;
        const glm::vec3 normal = contact->normal;
        flags |= ClassifyNormal(normal);

        // Slide what is left along the surface; in a crease of two surfaces, along the crease.
        remaining = dir * (length - travel);
        // Removes the part going into the surface: (1, -1, 0) on a floor with normal (0, 1, 0)
        // becomes (1, 0, 0).
        remaining -= normal * glm::dot(remaining, normal);
        // Sliding along this surface would lead back into the previous one, so only motion along
        // the line shared by both is kept. Nearly parallel normals have no usable line, and the
        // motion stops.
        if (hasPrevious && glm::dot(remaining, previousNormal) < 0.0f) {
            const glm::vec3 crease = glm::cross(previousNormal, normal);
            const float creaseLength = glm::length(crease);
            remaining = creaseLength > 1e-4f ? crease / creaseLength * glm::dot(remaining, crease / creaseLength)
                                             : glm::vec3(0.0f);
        }
        previousNormal = normal;
        hasPrevious = true;
    }

    // The sweep tracked the capsule's centre, not the object's origin, so the difference is
    // applied rather than the position itself.
    placement().SetPosition(placement().position() + (position - start));
    SyncPose();
    // Read back from the placement, so the next move compares against the value actually stored.
    lastPosition_ = placement().position();
    placedByMove_ = true;
    flags_ = flags;
    return flags;
}

}  // namespace engine
