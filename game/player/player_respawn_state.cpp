/*
 * Brings a knocked-out player back through one routine in two stages: first the hidden player is
 * moved to its spawn point, then, after a short pause, it is shown and given back its controls.
 * OnEntered only starts the routine, which looks the controller up afresh after each wait and
 * gives up if it is gone.
 */
#include "game/player/player_respawn_state.h"

#include "engine/physics/character_mover.h"
#include "game/match/game_root.h"
#include "game/match/match_settings.h"
#include "game/player/player_controller.h"
#include "game/settings/object_kinds.h"
#include "game/sound/sound_events.h"

namespace {

engine::Routine DoRespawn(PlayerRespawnState* self, float delay) {
    co_await engine::WaitSeconds{delay};
    PlayerController* controller = self->_playerController.get();
    if (!controller) co_return;
    if (engine::CharacterMover* mover = self->_characterMover.get()) mover->SetEnabled(true);
    engine::Placement& placement = controller->placement();
    // Detached before the move, so the old parent can no longer carry the player away from the
    // spawn point.
    placement.SetParent(nullptr, /*keepWorldPose=*/true);
    placement.SetPosition(controller->SpawnPoint);
    if (engine::SceneObject* effect = self->SpawnEffect.get()) effect->SetActive(true);

    co_await engine::WaitSeconds{PlayerRespawnState::kShowDelay};
    controller = self->_playerController.get();
    if (!controller) co_return;
    // Shown only now, so the body is never seen jumping from where it was knocked out.
    if (engine::SceneObject* body = controller->RootGO.get()) body->SetActive(true);
    PlaySound(self->world(), SoundEvent::Respawn, controller->placement().position());
    controller->IsHooked = false;
    if (HookController* head = controller->HookController.get()) head->SetEnabled(true);
    if (GameRoot* root = GameRoot::Instance(); root && root->Joystick) root->Joystick->ResetJoystickPos();
    // Fired last, so the next state finds the flag, hook head and joystick already restored.
    controller->Fire(PlayerController::PlayerTriggers::PlayerRespawnedTrigger);
}

}  // namespace

void PlayerRespawnState::OnCreated() {
    _playerController = engine::HandleTo(GetComponent<PlayerController>());
    if (PlayerController* controller = _playerController.get())
        _characterMover = engine::HandleTo(controller->GetComponent<engine::CharacterMover>());
}

void PlayerRespawnState::OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>&) {
    // Repeats both lookups, as the mover is found through the controller.
    if (!_playerController) OnCreated();
    const auto settings = MatchSettings();
    // The delay is passed by value, so a settings change during the wait has no effect on it. A
    // delay of 3 shows the body after about 3.2 seconds; missing settings leave just the 0.2.
    StartRoutine(DoRespawn(this, settings ? settings->RespawnDelay : 0.0f));
}

std::shared_ptr<OrrinStateMachine::ExitDataBase> PlayerRespawnState::OnExited() {
    return OrrinStateMachine::MakeRecord<ExitData>();
}

void PlayerRespawnState::RegisterType(engine::data::Registry& r) {
    r.Component<PlayerRespawnState>("PlayerRespawnState")
        .Field("SpawnEffect", &PlayerRespawnState::SpawnEffect, object_kinds::kEffect);
}
