#pragma once
// BotRespawnState: serves BotRespawn, entered when the bot has been pulled in and knocked out (its
// body hidden). After GameSettings.RespawnDelay seconds it shows the spawn effect (where the bot
// still is), 0.2 s later it detaches the bot from whatever hook it hangs on, shows the body, clears
// IsHooked, puts the bot at its SpawnPoint (rotation unchanged) and fires BotRespawnedTrigger.
// Leaving the state does not stop the respawn: after the end of the match the bot still comes back
// and only its trigger is refused.

#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/data/registry.h"
#include "game/character/character_budget.h"
#include "game/match/state_component.h"

#include <cstdint>

class BotController;

class BotRespawnState : public StateComponent, public CharacterBudgetShare {
  public:
    // Its respawn wait: one routine; one delayed call: the switch-off of its spawn effect.
    CharacterShare BudgetShare() const override { return {.routines = 1, .delayedCalls = 1}; }

    class EnterData : public OrrinStateMachine::EnterDataBase {
      public:
        std::int32_t Level = 0;  // declared, never created
    };
    class ExitData : public OrrinStateMachine::ExitDataBase {};

    static constexpr float kShowDelay = 0.2f;  // seconds from the spawn effect to the bot's return

    // ---- designer fields ----
    engine::Handle<engine::SceneObject> SpawnEffect;  // activated, never deactivated

    void OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>& data) override;
    std::shared_ptr<OrrinStateMachine::ExitDataBase> OnExited() override;

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnCreated() override;  // reserves the frame of its routine, finds its controller

  private:
    static engine::Routine DoRespawn(BotRespawnState* self);

    engine::Handle<BotController> _botController;  // looked up at every entry
};
