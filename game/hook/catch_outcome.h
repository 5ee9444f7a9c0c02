#pragma once
// What a thrower does when its pull-in has brought a victim home (the player's and the bots'
// attack states share these steps; each calls them in its own order).

#include "engine/core/scene_object.h"
#include "game/hook/hook_victim.h"
#include "game/leaderboard/leader_board_controller.h"
#include "game/match/match_settings.h"
#include "game/settings/settings.h"

#include <memory>

// Adds 1 to `data`'s Score, then raises the board's PlayerScoreChangedEvent with it (the board
// re-ranks and redraws its rows before this returns).
void AddPoint(LeaderBoardController& board, const std::shared_ptr<CharacterData>& data);

// Knocks a pulled-in victim out: a clone of GameSettings.DeathEffect placed at the victim's world
// position and activated (none without a game root or an effect), the victim's die trigger, its
// body (RootGO) hidden; with `detachFromHook` the victim's object then becomes a top-level
// object again (the bots' attack does so; the player's attack leaves a bot attached, its respawn
// detaches it).
void KnockOut(HookVictim& victim, bool detachFromHook);

// The crown after a score rose: when `data` now holds first place, every other object tagged
// "Crown" is hidden, whether or not it is shown at that moment (a crown inside a hidden body
// too, so that two crowns never show once that body reappears), and then `crown` is shown.
// Otherwise `crown` is hidden and every other crown is left as it is. `crown` may be null.
void UpdateCrown(const LeaderBoardController& board, const std::shared_ptr<CharacterData>& data,
                 engine::SceneObject* crown);
