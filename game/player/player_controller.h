#pragma once
// PlayerController: the root component of the player character, on the character's own object
// next to its five state components, its character mover and its "Player" tag. It owns the
// player's state machine, wires it at start, and carries what the rest of the game reads or
// writes on the player: whether it is hooked, where it respawns, its score record, its visible
// body and its own hook head. Every trigger reaches the machine through Fire.
//
// The machine (states in configuration order, transitions in the order added; DieState is
// declared only, never configured; no guards, actions, entry records or superstates):
//
//   Default        (none)               PlayerDefaultTrigger -> PlayerInit; ExitTrigger -> ExitState
//   PlayerInit     PlayerInitState      PlayerInitializedTrigger -> PlayerInput; ExitTrigger -> ExitState
//   PlayerInput    PlayerInputState     PlayerAttackTrigger -> PlayerAttack; PlayerIsHooked -> PlayerHooked;
//                                       ExitTrigger -> ExitState
//   PlayerAttack   PlayerAttackState    PlayerInputTrigger -> PlayerInput; PlayerIsHooked -> PlayerHooked;
//                                       ExitTrigger -> ExitState
//   PlayerHooked   PlayerHookedState    PlayerDieTrigger -> PlayerRespawn; ExitTrigger -> ExitState
//   PlayerRespawn  PlayerRespawnState   PlayerRespawnedTrigger -> PlayerInput; ExitTrigger -> ExitState
//   ExitState      (none)               none
//
// A trigger the current state does not permit is only logged by the machine. Leaving a state
// stops nothing its component started; late triggers of routines and tweens are refused.
//
// As a HookVictim (hook_victim.h) it does the player's side of a capture: the joystick and the
// collider go off before PlayerIsHooked, the player's own throw is finished after it.

#include "engine/core/handle.h"
#include "engine/data/registry.h"
#include "game/hook/hook_controller.h"
#include "game/hook/hook_victim.h"
#include "game/match/spawned_character.h"
#include "game/settings/settings.h"
#include "game/statemachine/state_machine.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

class FloatingJoystick;
class PlayerInputState;
namespace engine {
class Collider;
}
class PlayerAttackState;
class PlayerHookedState;
class PlayerInitState;
class PlayerRespawnState;
class GameRoot;

class PlayerController : public HookVictim, public SpawnedPlayer {
  public:
    enum class PlayerStates : std::int32_t {
        Default = 0,
        PlayerInit = 1,
        PlayerInput = 2,
        PlayerAttack = 3,
        DieState = 4,
        PlayerHooked = 5,
        PlayerRespawn = 6,
        ExitState = 7
    };
    enum class PlayerTriggers : std::int32_t {
        PlayerDefaultTrigger = 0,
        PlayerInitializedTrigger = 1,
        PlayerInputTrigger = 2,
        PlayerAttackTrigger = 3,
        PlayerIsHooked = 4,
        ExitTrigger = 5,
        PlayerDieTrigger = 6,
        PlayerRespawnedTrigger = 7
    };
    using Machine = OrrinStateMachine::StateMachine<PlayerStates, PlayerTriggers>;

    // ---- designer fields: the state components, on this same object ----
    engine::Handle<::PlayerInputState> PlayerInputState;
    engine::Handle<::PlayerAttackState> PlayerAttackState;
    engine::Handle<::PlayerHookedState> PlayerHookedState;
    engine::Handle<::PlayerInitState> PlayerInitState;
    engine::Handle<::PlayerRespawnState> PlayerRespawnState;

    // Created at start; PlayerInputState reads its current state every frame.
    std::unique_ptr<Machine> playerStateMachine;
    std::int32_t PlayerHealth = 0;  // designer field; nothing reads it
    // IsHooked and RootGO (the visible body) come from HookVictim.
    glm::vec3 SpawnPoint{0.0f};                      // world position of the respawn; set by the level builder
    std::shared_ptr<::CharacterData> CharacterData;  // the score record; set by the level builder

    // ---- SpawnedPlayer: what the level builder hands over ----
    void SetCharacterData(std::shared_ptr<::CharacterData> data) override { CharacterData = std::move(data); }
    const std::shared_ptr<::CharacterData>& GetCharacterData() const override { return CharacterData; }
    void SetSpawnPoint(const glm::vec3& position) override { SpawnPoint = position; }
    engine::Handle<::HookController> HookController;  // the player's own hook head (designer)

    // Hands the trigger to the machine (queued when fired inside a transition). Before the
    // controller has started there is no machine: the trigger is dropped with a warning.
    void Fire(PlayerTriggers trigger);

    // ---- HookVictim ----
    Kind hookVictimKind() const override { return Kind::Player; }
    const ::CharacterData* scoreRecord() const override { return CharacterData.get(); }
    void BeforeHookedTrigger(::HookController& head) override;
    void FireHookedTrigger() override;
    void AfterHookedTrigger(::HookController& head) override;
    void FireDieTrigger() override;

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnStart() override;
    void OnDestroyed() override;

  private:
    engine::Handle<GameRoot> gameRoot_;  // whose GameFinished this controller listens to
    // What a capture turns off (steps 5 and 7 of the capture contract), found as the player starts.
    engine::Handle<FloatingJoystick> joystick_;
    engine::Handle<engine::Collider> collider_;
    engine::Handle<::PlayerAttackState> attackState_;
    engine::SubscriptionId gameFinished_ = 0;
};
