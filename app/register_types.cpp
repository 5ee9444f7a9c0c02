#include "register_types.h"

#include "engine/ui/register_ui_types.h"
#include "game/player/floating_joystick.h"

void RegisterAllTypes(engine::data::Registry& registry) {
    // each subsystem adds its registration call here
    engine::ui::RegisterUiTypes(registry);
    RegisterJoystickTypes(registry);
}
