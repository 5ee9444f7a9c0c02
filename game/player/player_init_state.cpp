/*
 * Holds the player back until the game root reports that the match may start, by way of a routine
 * that polls GameCanStart and then fires the controller's trigger.
 */
#include "game/player/player_init_state.h"

#include "game/match/game_root.h"
#include "game/player/player_controller.h"

namespace {

bool GameCanStart() {
    const GameRoot* root = GameRoot::Instance();
    // No game root counts as not started, so the wait goes on.
    return root && root->GameCanStarted;
}

engine::Routine DoWaitForStartGame(PlayerInitState* self) {
    co_await engine::WaitUntil(GameCanStart);
    // Resolved again here because the controller may have gone during the wait.
    if (PlayerController* controller = self->_playerController.get())
        controller->Fire(PlayerController::PlayerTriggers::PlayerInitializedTrigger);
}

}  // namespace

void PlayerInitState::OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>&) {
    // Set before the routine starts, since its first check already runs inside StartRoutine.
    _playerController = engine::HandleTo(GetComponent<PlayerController>());
    StartRoutine(DoWaitForStartGame(this));
}

std::shared_ptr<OrrinStateMachine::ExitDataBase> PlayerInitState::OnExited() {
    return OrrinStateMachine::MakeRecord<ExitData>();
}

void PlayerInitState::RegisterType(engine::data::Registry& r) { r.Component<PlayerInitState>("PlayerInitState"); }
