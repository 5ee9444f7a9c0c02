#pragma once
// BotController: the identity of one computer-controlled character (an enemy, or an ally on the
// player's side), the owner of its state machine, and the bot as a hook head sees it (its
// HookVictim: IsHooked, the body RootGO and the bot's own steps of a capture). Its five state components live on the
// same object: waiting for the match (BotInitState), wandering (BotMoveState), throwing (BotAttackState), being hooked
// (BotHookedState) and respawning (BotRespawnState). The rest of the game talks to a bot through Fire, SetData and the
// public fields.
//
// States and triggers (permits in the order they are configured):
//   Default     BotDefaultTrigger -> BotInit, BotEndGameTrigger -> BotEndGame
//   BotInit     BotInitializedTrigger -> BotMove, BotEndGameTrigger -> BotEndGame
//   BotMove     BotAttackTrigger -> BotAttack, BotIsHooked -> BotHooked, BotEndGameTrigger -> BotEndGame
//   BotAttack   BotMoveTrigger -> BotMove, BotIsHooked -> BotHooked, BotEndGameTrigger -> BotEndGame
//   BotHooked   BotDieTrigger -> BotRespawn, BotEndGameTrigger -> BotEndGame
//   BotRespawn  BotRespawnedTrigger -> BotMove, BotEndGameTrigger -> BotEndGame
//   BotEndGame  none (final)
// Leaving a state stops nothing its component started: a trigger fired later by a routine or tween
// of an earlier state is refused (and logged) unless the current state permits it.

#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/data/registry.h"
#include "game/hook/hook_victim.h"
#include "game/match/spawned_character.h"
#include "game/settings/bot_skill.h"
#include "game/settings/settings.h"
#include "game/statemachine/state_machine.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

class BotMoveState;
class BotAttackState;
class BotHookedState;
class BotInitState;
class BotRespawnState;
class NickNameController;
namespace engine {
class NavigationAgent;
}

class BotController : public HookVictim, public SpawnedBot {
  public:
    enum class BotStates : std::int32_t {
        Default = 0,
        BotInit = 1,
        BotMove = 2,
        BotAttack = 3,
        BotHooked = 4,
        BotRespawn = 5,
        BotEndGame = 6
    };
    enum class BotTriggers : std::int32_t {
        BotDefaultTrigger = 0,
        BotInitializedTrigger = 1,
        BotMoveTrigger = 2,
        BotAttackTrigger = 3,
        BotIsHooked = 4,
        BotDieTrigger = 5,
        BotRespawnedTrigger = 6,
        BotEndGameTrigger = 7
    };
    using Machine = OrrinStateMachine::StateMachine<BotStates, BotTriggers>;

    // ---- designer fields (set on the template) ----
    engine::Handle<::BotMoveState> BotMoveState;
    engine::Handle<::BotAttackState> BotAttackState;
    engine::Handle<::BotHookedState> BotHookedState;
    engine::Handle<::BotInitState> BotInitState;
    engine::Handle<::BotRespawnState> BotRespawnState;
    bool IsAlliace = false;  // true for an ally: its wandering area and throwing arc
    engine::Handle<::NickNameController> NickNameController;
    // RootGO (HookVictim): the visible body, hidden while knocked out.

    // ---- run time ----
    // IsHooked (HookVictim): from the capture until the end of the respawn.
    glm::vec3 SpawnPoint{0.0f};  // world position it respawns at (set by the level builder)
    std::shared_ptr<CharacterData> CurrentCharacterData;
    // How well this bot fights: its side's skill on the level played, decided at its start.
    BotSkillValues Skill;

    // Hands the trigger to the machine (refused triggers are logged, triggers fired during a
    // transition are queued). Before the bot's start there is no machine: the trigger is dropped
    // with a warning.
    void Fire(BotTriggers trigger);
    // Stores the score record and shows its nick name on the label (called before start).
    void SetData(std::shared_ptr<CharacterData> data) override;
    void SetSpawnPoint(const glm::vec3& position) override { SpawnPoint = position; }

    // The machine, from start on (null before).
    const Machine* stateMachine() const { return botStateMachine.get(); }

    // ---- HookVictim: the bot's steps of a capture and of its knock-out ----
    Kind hookVictimKind() const override { return Kind::Bot; }
    const CharacterData* scoreRecord() const override { return CurrentCharacterData.get(); }
    // Hangs 0.25 units along the head's local up axis (local rotation unchanged).
    void BeforeHookedTrigger(HookController& head) override;
    void FireHookedTrigger() override { Fire(BotTriggers::BotIsHooked); }
    // Stops the wandering, collapses the rope and disables the own hook head (its attack tweens
    // run on), disables the navigation agent.
    void AfterHookedTrigger(HookController& head) override;
    void FireDieTrigger() override { Fire(BotTriggers::BotDieTrigger); }

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnStart() override;

  private:
    std::unique_ptr<Machine> botStateMachine;
    // The siblings a capture stops (step 7 of the capture contract), found as the bot starts.
    engine::Handle<::BotMoveState> moveState_;
    engine::Handle<::BotAttackState> attackState_;
    engine::Handle<engine::NavigationAgent> agent_;
};
