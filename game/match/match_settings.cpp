/*
 * Picks the match's settings; a game root without GameSettings also falls back to the loaded
 * asset.
 */
#include "game/match/match_settings.h"

#include "game/match/game_root.h"

std::shared_ptr<GameSettings> MatchSettings() {
    if (const GameRoot* root = GameRoot::Instance(); root && root->GameSettings) return root->GameSettings;
    return GameSettings::Instance();
}
