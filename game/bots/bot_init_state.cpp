/*
 * Starts a routine on entry that polls the game root and reports to the controller once the match
 * may start.
 */
#include "game/bots/bot_init_state.h"

#include "game/bots/bot_controller.h"
#include "game/match/game_root.h"

void BotInitState::OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>&) {
    _botController = engine::HandleTo(GetComponent<BotController>());
    StartRoutine(DoWaitForStartGame(this));
}

std::shared_ptr<OrrinStateMachine::ExitDataBase> BotInitState::OnExited() {
    return OrrinStateMachine::MakeRecord<ExitData>();
}

engine::Routine BotInitState::DoWaitForStartGame(BotInitState* self) {
    // The root is fetched anew at each check, so one that appears later still ends the wait.
    co_await engine::WaitUntil([] {
        const GameRoot* root = GameRoot::Instance();
        return root && root->GameCanStarted;
    });
    // If the match ended during the wait, BotEndGame refuses this trigger.
    if (BotController* bot = self->_botController.get()) bot->Fire(BotController::BotTriggers::BotInitializedTrigger);
}

void BotInitState::RegisterType(engine::data::Registry& r) { r.Component<BotInitState>("BotInitState"); }
