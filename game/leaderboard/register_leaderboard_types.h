#pragma once
#include "engine/data/registry.h"

// Registers the leaderboard's component types (and the widgets its rows use).
void RegisterLeaderboardTypes(engine::data::Registry& r);
