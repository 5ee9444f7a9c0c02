#include "register_types.h"

#include "engine/ui/register_ui_types.h"
#include "game/animations/tween_append_sequence.h"
#include "game/player/floating_joystick.h"
#include "game/sdk/sdk_init.h"

void RegisterAllTypes(engine::data::Registry& registry) {
    // each subsystem adds its registration call here
    engine::ui::RegisterUiTypes(registry);
    RegisterJoystickTypes(registry);
    Nimbo::Animations::RegisterAnimationTypes(registry);
    RegisterSdkTypes(registry);
}
