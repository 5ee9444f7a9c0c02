/*
 * Makes the rig's designer fields available to data by name, with ranges for offset and damping;
 * aimOffset is left out because code sets it.
 */
#include "engine/camera/register_camera.h"

#include "engine/camera/follow_camera_rig.h"

namespace engine {

void RegisterCameraTypes(data::Registry& r) {
    r.Component<FollowCameraRig>("FollowCameraRig")
        .Field("Follow", &FollowCameraRig::Follow)
        .Field("offset", &FollowCameraRig::offset, data::Range{-100, 100, "an offset", "m"})
        .Field("damping", &FollowCameraRig::damping, data::Range{0, 10, "a damping time", "s"})
        .Field("lookAtTarget", &FollowCameraRig::lookAtTarget);
}

}  // namespace engine
