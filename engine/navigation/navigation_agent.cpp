/*
 * Ties a component's enabling and disabling to the navigation world and turns walk requests into
 * calls on the Detour crowd. Crowd access needs both a navigation world and a valid crowd index;
 * without them a request fails and the velocity reads zero.
 */
#include "engine/navigation/navigation_agent.h"

#include "engine/core/world.h"
#include "engine/navigation/navigation_world.h"

#include <DetourCrowd.h>

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

void NavigationAgent::OnEnabled() { world().System<NavigationWorld>().Add(*this); }
void NavigationAgent::OnDisabled() {
    if (navigation_) navigation_->Remove(*this);
}
void NavigationAgent::OnDestroyed() {
    if (navigation_) navigation_->Remove(*this);
}

bool NavigationAgent::SetDestination(const glm::vec3& target) {
    if (!navigation_ || crowdIndex_ < 0) return false;
    dtCrowd* crowd = navigation_->crowd();
    const NavigationHit hit = navigation_->mesh().NearestPoint(target, kPlacementReach);
    if (!hit.found) {
        // A destination that can't be reached also ends a walk already under way.
        Stop();
        return false;
    }
    destination_ = hit.position;
    slowSeconds_ = 0.0f;
    const dtCrowdAgent* a = crowd->getAgent(crowdIndex_);
    const glm::vec3 at(a->npos[0], a->npos[1], a->npos[2]);
    // The stuck timers start afresh, so slow time from an earlier walk does not count against this
    // one.
    progressFrom_ = at;
    progressSeconds_ = 0.0f;
    // A stoppingDistance of 0.5 makes this 0.6 units; a negative one counts as 0.
    if (glm::distance(at, hit.position) <= kArrivalDistance + std::max(stoppingDistance, 0.0f)) {
        Stop();  // already there
        return true;
    }
    if (!crowd->requestMoveTarget(crowdIndex_, static_cast<dtPolyRef>(hit.polygon), &hit.position.x)) {
        Stop();
        return false;
    }
    walking_ = true;
    return true;
}

void NavigationAgent::Stop() {
    walking_ = false;
    slowSeconds_ = 0.0f;
    if (!navigation_ || crowdIndex_ < 0) return;
    dtCrowd* crowd = navigation_->crowd();
    crowd->resetMoveTarget(crowdIndex_);
    dtCrowdAgent* a = crowd->getEditableAgent(crowdIndex_);
    // Cleared along with the target so that no leftover speed carries the agent on.
    for (float* v : {a->vel, a->dvel, a->nvel}) v[0] = v[1] = v[2] = 0.0f;
}

glm::vec3 NavigationAgent::velocity() const {
    if (!walking_ || !navigation_ || crowdIndex_ < 0) return glm::vec3(0.0f);
    const dtCrowdAgent* a = navigation_->crowd()->getAgent(crowdIndex_);
    const glm::vec3 v(a->vel[0], a->vel[1], a->vel[2]);
    if (v != glm::vec3(0.0f)) return v;
    // Walking but not yet moving: a tiny velocity towards the destination, never exactly zero.
    const glm::vec3 to = destination_ - glm::vec3(a->npos[0], a->npos[1], a->npos[2]);
    const float length = glm::length(to);
    // Standing exactly on the destination gives no direction, so a fixed one avoids dividing by
    // zero.
    return length > 0.0f ? to / length * 1e-3f : glm::vec3(0.0f, 0.0f, 1e-3f);
}

}  // namespace engine
