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
        .Field("speed", &Animator::speed)
        .Check([](const Animator& a, data::Checker& c) {
            if (!(a.speed >= 0.0f) || !std::isfinite(a.speed)) c.Fail("/speed", "a speed of 0 or more");
        });
}

}  // namespace engine
