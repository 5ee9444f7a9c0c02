#pragma once
// GameRoot: the one root component of the game scene. It owns the match state machine (level
// initialisation, play, end), knows which level is played and which comes next, stores the
// level number on the device, and raises the level events that analytics reports. Other
// components reach the scene's shared parts through GameRoot::Instance().

#include "engine/core/event.h"
#include "engine/physics/box_collider.h"
#include "game/joystick/floating_joystick.h"
#include "game/leaderboard/leader_board_controller.h"
#include "game/match/component_singleton.h"
#include "game/match/end_game_state.h"
#include "game/match/enemy_move_points_controller.h"
#include "game/match/game_state.h"
#include "game/match/level_builder_state.h"
#include "game/match/match_records.h"
#include "game/settings/settings.h"
#include "game/statemachine/state_machine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine::data {
class Registry;
}

class GameRoot : public ComponentSingleton<GameRoot> {
  public:
    enum class States : std::int32_t { Default = 0, LevelInitialization = 1, GameState = 2, EndGame = 3 };
    enum class Triggers : std::int32_t {
        GameInitialized = 0,
        LevelInitialized = 1,
        CanFinishLevel = 2,
        RestartRequest = 3
    };
    using Machine = OrrinStateMachine::StateMachine<States, Triggers>;

    // ---- designer fields ----
    // State components of LevelInitialization, GameState and EndGame. The scene loader refuses a
    // game root without all three; a hand-built world may leave one out (the state then has none).
    engine::Handle<LevelBuilderState> _levelBuilderState;
    engine::Handle<::GameState> _gameState;
    engine::Handle<EndGameState> _endGameState;
    std::shared_ptr<::GameSettings> GameSettings;
    // The scene's shared parts, reached through GameRoot::Instance(): the on-screen joystick (the
    // player's states), the areas the enemy and ally bots wander in, the registry of the points
    // walking bots have claimed (shared by both sides), and the leaderboard.
    engine::Handle<FloatingJoystick> Joystick;
    engine::Handle<engine::BoxCollider> EnemyBoxCollider;
    engine::Handle<engine::BoxCollider> AlliesBoxCollider;
    engine::Handle<::EnemyMovePointsController> EnemyMovePointsController;
    engine::Handle<::LeaderBoardController> LeaderBoardController;

    // ---- run time ----
    std::unique_ptr<Machine> stateMachine;
    std::shared_ptr<LevelData> CurrentLevelData;
    bool GameCanStarted = false;  // set when the countdown ends; never reset within a scene
    // Every character the level builder spawned (enemies, allies, the player), in spawn order;
    // fixed once the level is built, so bots look for opponents without searching the world.
    std::vector<engine::Handle<engine::SceneObject>> Characters;
    engine::Event<> GameFinished;
    engine::Event<std::int32_t> LevelStarted = engine::Event<std::int32_t>::WithNoOpListener();
    engine::Event<bool, std::int32_t, std::int32_t> LevelFinished =
        engine::Event<bool, std::int32_t, std::int32_t>::WithNoOpListener();  // won, place, level

    // The debug override level of this run of the application: the current world's (it survives
    // scene loads; a slot of the world's context, engine/core/world_context.h).
    static std::optional<std::int32_t>& currentDebugLevel();

    // The level to play: the stored preference "Level", or the debug override.
    std::int32_t CurrentLevel() const;
    // Stores the level (override off), or advances the override (override on, Loop off).
    void SetCurrentLevel(std::int32_t value);

    void Fire(Triggers trigger);
    void SendLevelStarted();
    // Raises LevelFinished with the player's place (1 = first).
    void SendLevelFinished(bool isWin, std::int32_t place);
    // Bound to the result screen's controls.
    void GoNextLevel();
    void GoRetry();

    static void RegisterType(engine::data::Registry& r);  // in register_match_types.cpp

  protected:
    void OnCreated() override;
    void OnStart() override;

  private:
    const ::DebugSettings& debugSettings() const;
};

// Registers the game root and its three state components, and the checks of a game scene: the
// game root names its three state components, the nick-name list has a name, and every level's
// characters carry their controllers and stand on the navigation mesh.
void RegisterMatchTypes(engine::data::Registry& r);
