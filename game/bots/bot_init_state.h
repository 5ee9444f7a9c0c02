#pragma once
// BotInitState: serves BotInit. Holds the bot until the match countdown has finished (the game
// root's GameCanStarted), then fires BotInitializedTrigger. The first check runs inside the entry:
// when the match has already started, the trigger is queued and the bot is in BotMove as soon as
// the transition into BotInit has finished. Without a game root the bot waits for ever.

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/data/registry.h"
#include "game/character/character_budget.h"
#include "game/match/state_component.h"

#include <cstdint>

class BotController;

class BotInitState : public StateComponent, public CharacterBudgetShare {
  public:
    // Its wait for the start of the match: one routine.
    CharacterShare BudgetShare() const override { return {.routines = 1}; }

    class EnterData : public OrrinStateMachine::EnterDataBase {
      public:
        std::int32_t Level = 0;  // declared, never created
    };
    class ExitData : public OrrinStateMachine::ExitDataBase {};

    void OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>& data) override;
    // Stops nothing: the wait runs on.
    std::shared_ptr<OrrinStateMachine::ExitDataBase> OnExited() override;

    static void RegisterType(engine::data::Registry& r);

  private:
    static engine::Routine DoWaitForStartGame(BotInitState* self);

    engine::Handle<BotController> _botController;  // looked up at every entry
};
