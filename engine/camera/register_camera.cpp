#include "engine/camera/register_camera.h"

#include "engine/camera/follow_camera_rig.h"

namespace engine {

using data::Checker;

void RegisterCameraTypes(data::Registry& r) {
    r.Component<FollowCameraRig>("FollowCameraRig")
        .Field("Follow", &FollowCameraRig::Follow)
        .Field("offset", &FollowCameraRig::offset)
        .Field("damping", &FollowCameraRig::damping)
        .Field("lookAtTarget", &FollowCameraRig::lookAtTarget)
        .Check([](const FollowCameraRig& rig, Checker& check) {
            if (!(rig.damping >= 0.0f)) check.Fail("/damping", "a damping of 0 seconds or more");
        });
}

}  // namespace engine
