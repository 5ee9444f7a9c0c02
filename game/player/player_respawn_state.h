#pragma once
// PlayerRespawnState: serves PlayerRespawn, entered when the enemy that pulled the player in has
// knocked it out (body hidden). DoRespawn, read from the settings when it starts:
//   wait GameSettings.RespawnDelay seconds; enable the character mover (the collider the capture
//   disabled); detach the player to the top of the scene; put it at SpawnPoint (rotation kept);
//   show SpawnEffect; wait 0.2 seconds; show RootGO; clear IsHooked; enable the own hook head;
//   reset the joystick (input zero, knob centred; it stays hidden until PlayerInput is entered);
//   fire PlayerRespawnedTrigger.
// Leaving the state does not stop the routine: after the match has ended the player still comes
// back, and only its trigger is refused.

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/data/registry.h"
#include "game/character/character_budget.h"
#include "game/match/state_component.h"

#include <cstdint>

class PlayerController;
namespace engine {
class CharacterMover;
}

class PlayerRespawnState : public StateComponent, public CharacterBudgetShare {
  public:
    // Its respawn wait: one routine; one delayed call: the switch-off of its spawn effect.
    CharacterShare BudgetShare() const override { return {.routines = 1, .delayedCalls = 1}; }

    static constexpr float kShowDelay = 0.2f;  // seconds between the move and the body showing

    struct EnterData : OrrinStateMachine::EnterDataBase {
        std::int32_t Level = 0;  // declared; never created
    };
    struct ExitData : OrrinStateMachine::ExitDataBase {};

    engine::Handle<PlayerController> _playerController;      // found as it is created
    engine::Handle<engine::CharacterMover> _characterMover;  // the controller's: back on at the respawn
    engine::Handle<engine::SceneObject> SpawnEffect;         // activated at the spawn point (designer)

    void OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>& data) override;
    std::shared_ptr<OrrinStateMachine::ExitDataBase> OnExited() override;

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnCreated() override;
};
