#include "register_types.h"

#include "game/analytics/lvl_events.h"
#include "game/match/game_root.h"
#include "game/match/settings.h"

void RegisterAllTypes(engine::data::Registry& registry) {
    // Each subsystem adds its registration call here.
    RegisterSettingsTypes(registry);
    RegisterGameRootTypes(registry);
    RegisterAnalyticsTypes(registry);
}
