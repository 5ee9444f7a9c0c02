/*
 * Gathers the animation module's registrations in one call: the controller, the pose clips and the
 * rig joint first, then the Animator component with its controller and speed fields.
 */
#include "engine/animation/register_animation.h"

#include "engine/animation/animator.h"
#include "engine/animation/pose_clip.h"
#include "engine/animation/rig.h"

#include <cmath>

namespace engine {

void RegisterAnimationTypes(data::Registry& r) {
    AnimatorController::RegisterType(r);
    animation::PoseClips::RegisterType(r);
    animation::RigJoint::RegisterType(r);
    r.Component<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed, data::Range{0, 100, "a playing speed (1: as made)"});
}

}  // namespace engine
