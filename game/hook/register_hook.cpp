#include "game/hook/register_hook.h"

#include "game/hook/bone_attacher.h"
#include "game/hook/camera_controller.h"
#include "game/hook/hook_controller.h"
#include "game/hook/nick_name_controller.h"
#include "game/hook/timed_deactivation.h"

void RegisterHookTypes(engine::data::Registry& r) {
    r.Component<BoneAttacher>("BoneAttacher").Field("Bone", &BoneAttacher::Bone);
    // mainCamera is found at start, not set by designers.
    r.Component<NickNameController>("NickNameController").Field("NickNameLabel", &NickNameController::NickNameLabel);
    r.Component<CameraController>("CameraController");
    HookController::RegisterType(r);
    TimedDeactivation::RegisterType(r);
}
