/*
 * Moves follow-camera rigs and keeps the list of those to move. A rig adds itself to the world's
 * CameraRigSystem when enabled, and the camera phase then calls Advance on each listed rig. The
 * list holds raw pointers, so a rig takes itself out on both disabling and destruction.
 */
#include "engine/camera/follow_camera_rig.h"

#include "engine/camera/camera_rig_system.h"
#include "engine/camera/look_rotation.h"
#include "engine/core/world.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

void FollowCameraRig::OnEnabled() { world().System<CameraRigSystem>().Add(*this); }
void FollowCameraRig::OnDisabled() {
    if (auto* s = world().FindSystem<CameraRigSystem>()) s->Remove(*this);
}
void FollowCameraRig::OnDestroyed() {
    if (auto* s = world().FindSystem<CameraRigSystem>()) s->Remove(*this);
}

// A negative step makes the blend factor 1, which covers the whole gap at once.
void FollowCameraRig::SnapToTarget() { Advance(-1.0f); }

void FollowCameraRig::Advance(float dt) {
    SceneObject* target = Follow.get();
    if (!target) return;
    const glm::vec3 aim = target->placement().position() + aimOffset;
    const glm::vec3 desired = aim + offset;
    Placement& p = placement();
    // dt < 0 snaps; otherwise exponential damping, the same whatever the frame rate.
    const float t = dt < 0.0f || !(damping > 0.0f) ? 1.0f : 1.0f - std::exp(-std::max(dt, 0.0f) / damping);
    // With damping 0.15 and a step of 1/60 s, t is about 0.105, so roughly a tenth of the gap
    // closes.
    p.SetPosition(glm::mix(p.position(), desired, t));
    // Must follow the move, since the direction is taken from the new position.
    if (lookAtTarget) p.SetRotation(LookRotation(aim - p.position()));
}

FollowCameraRig* FollowCameraRig::Find(const World& world) {
    for (FollowCameraRig* r : world.FindObjectsOfType<FollowCameraRig>())
        if (r->enabled()) return r;
    return nullptr;
}

void CameraRigSystem::Add(FollowCameraRig& rig) {
    // A rig listed twice would advance twice per frame.
    if (std::find(rigs_.begin(), rigs_.end(), &rig) == rigs_.end()) rigs_.push_back(&rig);
}
void CameraRigSystem::Remove(FollowCameraRig& rig) { std::erase(rigs_, &rig); }

void CameraRigSystem::OnCameraPhase(float dt) {
    for (std::size_t i = 0; i < rigs_.size(); ++i) rigs_[i]->Advance(dt);
}

}  // namespace engine
