#include "register_types.h"

#include "engine/animation/register_animation.h"
#include "engine/camera/register_camera.h"
#include "engine/navigation/register_navigation.h"
#include "engine/physics/register_physics.h"
#include "game/hook/register_hook.h"

void RegisterAllTypes(engine::data::Registry& registry) {
    // Each subsystem adds its registration call here.
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterNavigationTypes(registry);
    engine::RegisterAnimationTypes(registry);
    engine::RegisterCameraTypes(registry);
    RegisterHookTypes(registry);
}
