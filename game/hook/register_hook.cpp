/*
 * Passes the registry on to HookController, which registers its own type.
 */
#include "game/hook/register_hook.h"

#include "game/hook/hook_controller.h"

void RegisterHookTypes(engine::data::Registry& r) { HookController::RegisterType(r); }
