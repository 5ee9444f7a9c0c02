/*
 * Puts a caught bot out of action on entry: it sets the flag on the controller, shuts down the
 * bot's own head and switches the visuals. Each handle is tested separately, so a missing one
 * skips only its own step.
 */
#include "game/bots/bot_hooked_state.h"

#include "game/bots/bot_controller.h"
#include "game/hook/hook_controller.h"

void BotHookedState::OnCreated() { _botController = engine::HandleTo(GetComponent<BotController>()); }

void BotHookedState::OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>&) {
    // Looks again in case the controller was not found at creation; without it IsHooked would stay
    // unset.
    if (!_botController) _botController = engine::HandleTo(GetComponent<BotController>());
    if (BotController* bot = _botController.get()) bot->IsHooked = true;
    if (::HookController* head = HookController.get()) {
        head->CanHook = false;
        head->SetEnabled(false);  // no rope update, no sweep
    }
    if (engine::SceneObject* circle = Circle.get()) circle->SetActive(false);
    if (engine::Animator* animator = _animator.get()) animator->SetTrigger("TakeHook");
}

std::shared_ptr<OrrinStateMachine::ExitDataBase> BotHookedState::OnExited() {
    return OrrinStateMachine::MakeRecord<ExitData>();
}

void BotHookedState::RegisterType(engine::data::Registry& r) {
    r.Component<BotHookedState>("BotHookedState")
        .Field("HookController", &BotHookedState::HookController)
        .Field("_animator", &BotHookedState::_animator)
        .Field("Circle", &BotHookedState::Circle);
}
