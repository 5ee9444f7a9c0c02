/*
 * Takes the player out of play while a hook has hold of it: entry flags the controller, shuts down
 * the player's own hook head and starts the animation, and exit undoes none of this. Each handle
 * is resolved just before use, so an unset one skips only its own step.
 */
#include "game/player/player_hooked_state.h"

#include "game/player/player_controller.h"

void PlayerHookedState::OnCreated() { _playerController = engine::HandleTo(GetComponent<PlayerController>()); }

void PlayerHookedState::OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>&) {
    // A second chance for a controller that was not found at creation.
    if (!_playerController) _playerController = engine::HandleTo(GetComponent<PlayerController>());
    if (PlayerController* controller = _playerController.get()) controller->IsHooked = true;
    if (::HookController* head = HookController.get()) {
        head->CanHook = false;
        head->SetEnabled(false);
    }
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger("TakeHook");
}

std::shared_ptr<OrrinStateMachine::ExitDataBase> PlayerHookedState::OnExited() {
    return OrrinStateMachine::MakeRecord<ExitData>();
}

void PlayerHookedState::RegisterType(engine::data::Registry& r) {
    r.Component<PlayerHookedState>("PlayerHookedState")
        .Field("HookController", &PlayerHookedState::HookController)
        .Field("_animator", &PlayerHookedState::_animator);
}
