/*
 * Configures the tween system from a scene component as it is created, and has the registry
 * require that component in scene 0.
 */
#include "game/sdk/sdk_init.h"

#include "engine/core/world.h"
#include "engine/tween/tween_system.h"

void SDKInit::OnCreated() {
    engine::tween::Settings settings;
    settings.recycleTweens = true;
    settings.safeMode = true;
    settings.logWarnings = true;  // the facility's default logging
    // Init takes the settings as a whole, so every option must be set above this line.
    world().System<engine::tween::TweenSystem>().Init(settings);
}

void SDKInit::RegisterType(engine::data::Registry& r) { r.Component<SDKInit>("SDKInit"); }

void RegisterSdkTypes(engine::data::Registry& r) {
    SDKInit::RegisterType(r);
    r.RequireInScene(0, "SDKInit", "it initialises the tween facility before the first tween starts");
}
