/*
 * Builds a bot's state machine and carries out the bot's own part of a capture. OnStart finds the
 * sibling components, settles the skill, subscribes to the end of the match and configures every
 * transition before firing the first trigger. From then on the state components, the capture steps
 * and the end of the match change the state through Fire. AfterHookedTrigger also acts directly on
 * the siblings found at start, so before OnStart it has nothing to stop.
 */
#include "game/bots/bot_controller.h"

#include "engine/core/log.h"
#include "engine/navigation/navigation_agent.h"
#include "game/bots/bot_attack_state.h"
#include "game/bots/bot_hooked_state.h"
#include "game/bots/bot_init_state.h"
#include "game/bots/bot_move_state.h"
#include "game/bots/bot_respawn_state.h"
#include "game/character/nick_name_controller.h"
#include "game/hook/hook_controller.h"
#include "game/match/game_root.h"
#include "game/match/match_settings.h"
#include "game/settings/object_kinds.h"

void BotController::Fire(BotTriggers trigger) {
    // Only a trigger from outside can come this early (a hook touching a bot created in the same
    // frame): there is no machine to take it yet.
    if (!botStateMachine) {
        engine::log::Warn("BotController on '" + object().name() + "': trigger before its start, dropped");
        return;
    }
    botStateMachine->Fire(trigger);
}

// Null data clears the record but leaves the label with the name it last showed.
void BotController::SetData(std::shared_ptr<CharacterData> data) {
    CurrentCharacterData = std::move(data);
    if (!CurrentCharacterData) return;
    if (::NickNameController* label = NickNameController.get()) label->SetNickName(CurrentCharacterData->NickName);
}

// The position is local, so the bot must already be a child of the head here; otherwise the offset
// would count from another parent.
void BotController::BeforeHookedTrigger(HookController&) { placement().SetLocalPosition({0.0f, 0.25f, 0.0f}); }

// Stopping the routines ends the move chain, which would otherwise go on to fire BotAttackTrigger,
// and gives back its claimed point. BotMoveState enables the agent again at its next entry.
void BotController::AfterHookedTrigger(HookController&) {
    if (::BotMoveState* move = moveState_.get()) move->StopRoutines();
    if (::BotAttackState* attack = attackState_.get())
        if (HookController* ownHead = attack->HookController.get()) {
            // A disabled head no longer updates its rope, so the rope is collapsed explicitly
            // here.
            ownHead->RestRopeRenderer();
            ownHead->SetEnabled(false);
        }
    if (engine::NavigationAgent* agent = agent_.get()) agent->SetEnabled(false);
}

void BotController::OnStart() {
    moveState_ = engine::HandleTo(GetComponent<::BotMoveState>());
    attackState_ = engine::HandleTo(GetComponent<::BotAttackState>());
    agent_ = engine::HandleTo(GetComponent<engine::NavigationAgent>());
    {
        static const GameSettings kDefaults;
        // Without match settings the default-constructed ones are used; without a root the level
        // is passed as null.
        const auto settings = MatchSettings();
        const GameRoot* root = GameRoot::Instance();
        Skill =
            ResolveBotSkill(settings ? *settings : kDefaults, root ? root->CurrentLevelData.get() : nullptr, IsAlliace);
    }
    // The root outlives every character of its scene; the handle keeps a bot destroyed earlier
    // (a test, a tool) from being reached.
    if (GameRoot* root = GameRoot::Instance())
        root->GameFinished.Subscribe([self = engine::HandleTo(*this)] {
            if (BotController* bot = self.get()) bot->Fire(BotTriggers::BotEndGameTrigger);
        });

    using S = BotStates;
    using T = BotTriggers;
    botStateMachine = std::make_unique<Machine>(S::Default);
    Machine& m = *botStateMachine;
    m.Configure(S::Default, nullptr)
        .Permit(T::BotDefaultTrigger, S::BotInit)
        .Permit(T::BotEndGameTrigger, S::BotEndGame);
    m.Configure(S::BotInit, BotInitState.get())
        .Permit(T::BotInitializedTrigger, S::BotMove)
        .Permit(T::BotEndGameTrigger, S::BotEndGame);
    m.Configure(S::BotMove, BotMoveState.get())
        .Permit(T::BotAttackTrigger, S::BotAttack)
        .Permit(T::BotIsHooked, S::BotHooked)
        .Permit(T::BotEndGameTrigger, S::BotEndGame);
    m.Configure(S::BotAttack, BotAttackState.get())
        .Permit(T::BotMoveTrigger, S::BotMove)
        .Permit(T::BotIsHooked, S::BotHooked)
        .Permit(T::BotEndGameTrigger, S::BotEndGame);
    // Neither BotHooked nor BotRespawn permits BotIsHooked, so a second capture trigger is refused
    // until the bot is back in BotMove.
    m.Configure(S::BotHooked, BotHookedState.get())
        .Permit(T::BotDieTrigger, S::BotRespawn)
        .Permit(T::BotEndGameTrigger, S::BotEndGame);
    m.Configure(S::BotRespawn, BotRespawnState.get())
        .Permit(T::BotRespawnedTrigger, S::BotMove)
        .Permit(T::BotEndGameTrigger, S::BotEndGame);
    m.Configure(S::BotEndGame, nullptr);

    // This comes last because BotInit's entry already queues BotInitializedTrigger when the match
    // is running: the bot can then go straight on to BotMove, which needs the stored machine and
    // the full table.
    m.Fire(T::BotDefaultTrigger);
}

void BotController::RegisterType(engine::data::Registry& r) {
    using engine::data::Required;
    r.Component<BotController>("BotController")
        // Every state of the machine has its component: a bot without one could never leave it.
        .OwnObjectField("BotMoveState", &BotController::BotMoveState, Required{})
        .OwnObjectField("BotAttackState", &BotController::BotAttackState, Required{})
        .OwnObjectField("BotHookedState", &BotController::BotHookedState, Required{})
        .OwnObjectField("BotInitState", &BotController::BotInitState, Required{})
        .OwnObjectField("BotRespawnState", &BotController::BotRespawnState, Required{})
        .Field("IsAlliace", &BotController::IsAlliace)
        .Field("NickNameController", &BotController::NickNameController)
        .Field("RootGO", &HookVictim::RootGO, object_kinds::kBody, Required{})
        .Needs("CapsuleCollider", "the body other hooks catch")
        .Needs("NavigationAgent", "how the bot walks");
}
