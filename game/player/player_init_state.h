#pragma once
// PlayerInitState: serves PlayerInit. It holds the player until the match countdown has ended
// (the game root's GameCanStarted), then fires PlayerInitializedTrigger. The first check runs at
// once inside OnEntered (the trigger is then queued and performed right after the transition
// into PlayerInit); later checks run once per frame for as long as the player exists.

#include "engine/core/handle.h"
#include "engine/data/registry.h"
#include "game/character/character_budget.h"
#include "game/match/state_component.h"

#include <cstdint>

class PlayerController;

class PlayerInitState : public StateComponent, public CharacterBudgetShare {
  public:
    // Its wait for the start of the match: one routine.
    CharacterShare BudgetShare() const override { return {.routines = 1}; }

    struct EnterData : OrrinStateMachine::EnterDataBase {
        std::int32_t Level = 0;  // declared; never created
    };
    struct ExitData : OrrinStateMachine::ExitDataBase {};

    engine::Handle<PlayerController> _playerController;  // looked up again at every entry

    void OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>& data) override;
    // Stops nothing: the waiting routine runs on.
    std::shared_ptr<OrrinStateMachine::ExitDataBase> OnExited() override;

    static void RegisterType(engine::data::Registry& r);
};
