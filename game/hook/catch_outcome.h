#pragma once
// What a thrower does when its pull-in has brought a victim home (the player's and the bots'
// attack states share these steps; each calls them in its own order).

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/hook/hook_victim.h"
#include "game/leaderboard/leader_board_controller.h"
#include "game/settings/settings.h"

#include <memory>

// The match's settings: the game root's GameSettings, or the loaded settings asset without a game
// root (a bare test world); null when there is neither.
std::shared_ptr<GameSettings> MatchSettings();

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

// Clones an effect template at a world position and activates it (never destroyed by the game).
// The world's EffectPool hands out a clone that has switched itself off instead of a new one
// where that cannot be told apart (game/hook/effect_pool.h). Nothing happens for a null template.
void PlayEffectAt(engine::World& world, const std::shared_ptr<engine::data::Template>& effect,
                  const glm::vec3& position);
