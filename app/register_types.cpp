#include "register_types.h"

#include "engine/render/render_types.h"
#include "engine/services/service_settings.h"
#include "game/ads/register_ads_types.h"
#include "game/analytics/lvl_events.h"
#include "game/leaderboard/register_leaderboard_types.h"
#include "game/match/game_root.h"
#include "game/match/settings.h"
#include "game/meshutility/meshutility_types.h"
#include "game/startup/register_startup_types.h"

void RegisterAllTypes(engine::data::Registry& registry) {
    // Each subsystem adds its registration call here.
    engine::RegisterServiceTypes(registry);
    engine::render::RegisterRenderTypes(registry);
    RegisterSettingsTypes(registry);
    RegisterGameRootTypes(registry);
    RegisterAnalyticsTypes(registry);
    RegisterLeaderboardTypes(registry);
    RegisterAdsTypes(registry);
    RegisterStartupTypes(registry);
    RegisterMeshUtilityTypes(registry);
}
