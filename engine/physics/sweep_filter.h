#pragma once
// The sweep callback shared by sphere sweeps and the character mover (implementation detail).

#include "engine/physics/collider.h"
#include "engine/physics/layers.h"

#include <btBulletCollisionCommon.h>

#include <span>

namespace engine {

// Closest hit among colliders on `mask`, skipping triggers and the excluded colliders. With
// `onlyApproaching`, contacts whose normal does not oppose the motion are ignored, so that a
// shape resting against a surface can slide along or away from it.
class FilteredSweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
  public:
    FilteredSweepCallback(const btVector3& from, const btVector3& to, LayerMask mask,
                          std::span<const Collider* const> exclude, bool onlyApproaching)
        : ClosestConvexResultCallback(from, to),
          mask_(mask),
          exclude_(exclude),
          direction_((to - from).normalized()),
          onlyApproaching_(onlyApproaching) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* collider = static_cast<const Collider*>(object->getUserPointer());
        if (!collider || !collider->inWorld() || collider->isTrigger) return false;  // parked: disabled
        if ((mask_ & LayerBit(collider->effectiveLayer())) == 0) return false;
        for (const Collider* excluded : exclude_)
            if (excluded == collider) return false;
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        if (onlyApproaching_) {
            const btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                                   : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                         result.m_hitNormalLocal;
            if (n.dot(direction_) > -1e-4f) return m_closestHitFraction;
        }
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

  private:
    LayerMask mask_;
    std::span<const Collider* const> exclude_;
    btVector3 direction_;
    bool onlyApproaching_;
};

}  // namespace engine
