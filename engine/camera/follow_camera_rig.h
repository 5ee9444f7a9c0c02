#pragma once
// FollowCameraRig: keeps its object (usually the main camera's) at a fixed offset from a target
// placement, with damping, looking at the target. The scene's rig is found with Find(world); the
// player's controller hands it the player's placement at start-up.
//
// The rig moves in the world's camera phase: after navigation agents moved their objects and
// before late handlers, so a label that faces the camera in its late handler sees where the
// camera is this frame.

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"

#include <glm/vec3.hpp>

namespace engine {

class World;

class FollowCameraRig : public Component {
  public:
    // ---- designer fields ----
    Handle<SceneObject> Follow;            // the followed object; none: the rig stays put
    glm::vec3 offset{0.0f, 12.0f, -9.0f};  // world units, world axes, from the aim
    // Not a designer field: the aim (the point looked at) is the target's position + this (a
    // framing component moves it; 0: the target itself).
    glm::vec3 aimOffset{0.0f};
    float damping = 0.15f;     // seconds to close ~63% of the gap; 0 = rigid
    bool lookAtTarget = true;  // turn to look at the target every frame

    void SetFollowTarget(Placement* target) { Follow = target ? target->object().handle() : Handle<SceneObject>(); }
    // Puts the rig where it belongs at once (a new target, the match start).
    void SnapToTarget();
    // One step of `dt` seconds towards the target (the camera phase calls it).
    void Advance(float dt);

    // The first enabled rig on an active object of the world, or null.
    static FollowCameraRig* Find(const World& world);

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
};

}  // namespace engine
