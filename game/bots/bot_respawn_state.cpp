/*
 * Brings a knocked-out bot back through one coroutine, which each entry into the state starts and
 * which ends by firing a trigger on the controller. The entry makes sure the controller handle is
 * filled, and the coroutine reads it only after both waits.
 */
#include "game/bots/bot_respawn_state.h"

#include "engine/core/world.h"
#include "game/bots/bot_controller.h"
#include "game/match/game_root.h"
#include "game/settings/object_kinds.h"
#include "game/sound/sound_events.h"

void BotRespawnState::OnCreated() {
    world().routines().ReserveFrames(DoRespawn(this));
    _botController = engine::HandleTo(GetComponent<BotController>());
}

void BotRespawnState::OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>&) {
    // Looks again when creation found no controller, for instance because it was added after this
    // component.
    if (!_botController) _botController = engine::HandleTo(GetComponent<BotController>());
    StartRoutine(DoRespawn(this));
}

std::shared_ptr<OrrinStateMachine::ExitDataBase> BotRespawnState::OnExited() {
    return OrrinStateMachine::MakeRecord<ExitData>();
}

engine::Routine BotRespawnState::DoRespawn(BotRespawnState* self) {
    const GameRoot* root = GameRoot::Instance();
    // Without a root or settings the delay is 0, so the bot returns about 0.2 s after entry.
    const float delay = root && root->GameSettings ? root->GameSettings->RespawnDelay : 0.0f;
    co_await engine::WaitSeconds{delay};
    if (engine::SceneObject* effect = self->SpawnEffect.get()) effect->SetActive(true);
    co_await engine::WaitSeconds{kShowDelay};

    BotController* bot = self->_botController.get();
    if (!bot) co_return;
    self->placement().SetParent(nullptr);  // it may still hang on the thrower's hook head
    if (engine::SceneObject* body = bot->RootGO.get()) body->SetActive(true);
    bot->IsHooked = false;
    self->placement().SetPosition(bot->SpawnPoint);
    PlaySound(self->world(), SoundEvent::Respawn, bot->SpawnPoint);
    // Fired last, so that whatever the trigger starts finds the bot detached, visible, unhooked
    // and at its spawn point.
    bot->Fire(BotController::BotTriggers::BotRespawnedTrigger);
}

void BotRespawnState::RegisterType(engine::data::Registry& r) {
    r.Component<BotRespawnState>("BotRespawnState")
        .Field("SpawnEffect", &BotRespawnState::SpawnEffect, object_kinds::kEffect);
}
