#include "register_types.h"

#include "game/leaderboard/register_leaderboard_types.h"

void RegisterAllTypes(engine::data::Registry& registry) {
    // Each subsystem adds its registration call here.
    RegisterLeaderboardTypes(registry);
}
