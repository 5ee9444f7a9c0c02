#pragma once
// The settings of the match being played, for the characters' states and hooks.

#include "game/settings/settings.h"

#include <memory>

// The game root's GameSettings, or the loaded settings asset without a game root (a bare test
// world); null when there is neither.
std::shared_ptr<GameSettings> MatchSettings();
