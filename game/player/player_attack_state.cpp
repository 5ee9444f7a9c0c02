/*
 * Runs the player's hook throw as a chain: entering the state starts a routine, the routine starts
 * the throw-out, and its end starts the way back. A catch breaks into that chain and replaces the
 * rest with a pull-in. Each entry raises a throw counter, and each callback carries the number it
 * was started with, so a late one can tell that a newer throw has taken over. Both endings restore
 * the hook's effects and head before they ask the state machine for PlayerInput.
 */
#include "game/player/player_attack_state.h"

#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "game/character/handle_steps.h"
#include "game/hook/catch_outcome.h"
#include "game/hook/hook_controller.h"
#include "game/match/game_root.h"
#include "game/player/player_controller.h"
#include "game/sound/sound_events.h"

#include <glm/gtc/quaternion.hpp>
#include "game/settings/object_kinds.h"

engine::Routine PlayerAttackState::DoHook(PlayerAttackState* self, std::uint64_t throwNumber) {
    SetTrigger(self->playerAnimator, "Hook");
    // Catching is allowed from the start of the wind-up, which is why the catch handler also has
    // to stop this routine.
    if (::HookController* head = self->HookController.get()) head->CanHook = true;
    engine::SceneObject* hook = self->Hook.get();
    // The way back of an earlier throw may still have the hook away from its rest position when a
    // new throw begins.
    if (hook) hook->placement().SetLocalPosition(self->HookStartPos);

    co_await engine::WaitSeconds{PlayerAttackState::kWindUp};

    SetAnimatorEnabled(self->HookAnimator, true);
    SetObjectActive(self->HookFlyEffect, true);
    PlaySound(self->world(), SoundEvent::HookThrown, self->object().placement().position());
    const auto settings = MatchSettings();
    // Fetched again because the object may have been destroyed during the wait.
    hook = self->Hook.get();
    if (!hook || !settings) co_return;
    auto& tweens = self->world().System<engine::tween::TweenSystem>();
    engine::Placement& p = hook->placement();
    self->hookStartSequence = tweens.NewSequence();
    // The target is relative to where the hook is after the wind-up: from z 0.5 with a
    // HookDistance of 8 it flies to 8.5. Only z is driven.
    self->hookStartSequence.Insert(
        0.0f, tweens.LocalMoveZ(p, p.localPosition().z + settings->HookDistance, settings->StartHookTime));
    self->hookStartSequence.OnComplete(*self, [self, throwNumber] { self->OnThrowOutDone(throwNumber); });
}

void PlayerAttackState::OnStart() {
    _playerController = engine::HandleTo(GetComponent<PlayerController>());
    // Must be read before the first throw moves the hook, since each way home and the aiming arrow
    // rely on this value.
    if (engine::SceneObject* hook = Hook.get()) HookStartPos = hook->placement().localPosition();
    SomethingHooked.Subscribe([this] { OnSomethingHooked(); });
    // Number 0 belongs to no real throw, because entries count from 1.
    world().routines().ReserveFrames(DoHook(this, 0));  // one throw at a time
}

// Raising the counter turns the callbacks of earlier throws into stale ones. The joystick is
// fetched at each entry, the leader board only until one has been found.
void PlayerAttackState::OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>&) {
    GameRoot* root = GameRoot::Instance();
    if (!leaderBoardController && root) leaderBoardController = root->LeaderBoardController;
    _joystick = root ? root->Joystick : engine::Handle<FloatingJoystick>();
    // A wind-up left over from the previous entry would otherwise launch the hook a second time.
    if (!_doHookRoutine.empty()) StopRoutine(_doHookRoutine);
    _doHookRoutine = StartRoutine(DoHook(this, ++throwNumber_));
}

std::shared_ptr<OrrinStateMachine::ExitDataBase> PlayerAttackState::OnExited() {
    return OrrinStateMachine::MakeRecord<ExitData>();
}

// A missing joystick counts as centred and gives "Idle".
void PlayerAttackState::SetEndOfThrowTrigger() {
    const FloatingJoystick* joystick = _joystick.get();
    const bool deflected = joystick && (joystick->Horizontal() != 0.0f || joystick->Vertical() != 0.0f);
    SetTrigger(playerAnimator, deflected ? "Walk" : "Idle");
}

void PlayerAttackState::OnThrowOutDone(std::uint64_t throwNumber) {
    // Only a catch of this throw holds it out; a victim an earlier throw is still pulling in
    // does not (this throw would never end).
    ::HookController* head = HookController.get();
    // If throw 1 still holds a victim while throw 2 flies out, the catch number is 1, so throw 2
    // goes on to its way back. If throw 2 made the catch itself, the numbers match and the pull-in
    // ends the throw instead.
    if (throwNumber != throwNumber_ || (head && head->Target && catchThrowNumber_ == throwNumber)) return;
    SetTrigger(playerAnimator, "HookEnd");
    SetTrigger(playerAnimator, "HookIdle");
    PlaySound(world(), SoundEvent::HookMissed, object().placement().position());
    const auto settings = MatchSettings();
    engine::SceneObject* hook = Hook.get();
    if (!hook || !settings) return;
    // Not stored: neither ResetHook nor a later catch stops the way back.
    world()
        .System<engine::tween::TweenSystem>()
        .LocalMove(hook->placement(), HookStartPos, settings->EndHookTime)
        .OnComplete(*this, [this, throwNumber] { OnReturnDone(throwNumber); });
}

void PlayerAttackState::OnReturnDone(std::uint64_t throwNumber) {
    // A newer throw already owns the animators, the effect and CanHook, so a stale return must
    // leave them alone.
    if (throwNumber != throwNumber_) return;
    SetEndOfThrowTrigger();
    SetObjectActive(HookFlyEffect, false);
    SetAnimatorEnabled(HookAnimator, false);
    if (::HookController* head = HookController.get()) {
        // The identity rotation; glm's constructor takes w first.
        head->placement().SetLocalRotation(glm::quat(1, 0, 0, 0));
        head->CanHook = false;
    }
    // Fired last, so the hook is already at rest and unable to catch when the machine leaves the
    // attack.
    if (PlayerController* controller = _playerController.get())
        controller->Fire(PlayerController::PlayerTriggers::PlayerInputTrigger);
}

void PlayerAttackState::OnSomethingHooked() {
    // Credits the catch to the newest throw, even if the head touched the victim on the way back
    // from a miss.
    catchThrowNumber_ = throwNumber_;
    if (!_doHookRoutine.empty()) StopRoutine(_doHookRoutine);  // a catch in the wind-up: no throw-out
    // Killed without completing, so the hook stays at the point of the catch and the throw-out
    // does not go on to report a miss.
    hookStartSequence.Kill(/*complete=*/false);
    SetAnimatorEnabled(HookAnimator, false);
    if (::HookController* head = HookController.get()) head->placement().SetLocalRotation(glm::quat(1, 0, 0, 0));
    SetTrigger(playerAnimator, "HookEnd");
    const auto settings = MatchSettings();
    engine::SceneObject* hook = Hook.get();
    if (!hook || !settings) return;
    auto& tweens = world().System<engine::tween::TweenSystem>();
    hookEndSequence = tweens.NewSequence();
    // The delay comes before the move: with a HookImpactDelay of 0.1 and an EndHookTime of 0.4 the
    // victim is home 0.5 seconds after the catch.
    hookEndSequence.AppendInterval(settings->HookImpactDelay);
    hookEndSequence.Append(tweens.LocalMove(hook->placement(), HookStartPos, settings->EndHookTime));
    // The number is copied now; by the time the pull-in ends, the member may already count a newer
    // throw.
    hookEndSequence.OnComplete(*this, [this, throwNumber = throwNumber_] { OnPullInDone(throwNumber); });
}

// Splits the ending in two: scoring, knock-out, release and crown happen for whichever throw made
// the catch, while the animation, effect, CanHook and trigger are touched only if that throw is
// still the newest.
void PlayerAttackState::OnPullInDone(std::uint64_t throwNumber) {
    const bool ownThrow = throwNumber == throwNumber_;
    if (ownThrow) SetEndOfThrowTrigger();
    ::HookController* head = HookController.get();
    PlayerController* controller = _playerController.get();
    LeaderBoardController* board = leaderBoardController.get();
    if (head && head->Target) {
        if (board && controller) AddPoint(*board, controller->CharacterData);
        auto* victim = HookVictim::On(*head->Target);
        // Only a bot is knocked out here; a victim of another kind is just released when Target is
        // cleared.
        if (victim && victim->hookVictimKind() == HookVictim::Kind::Bot) KnockOut(*victim, /*detachFromHook=*/false);
        // Cleared after the last use of the victim, so a second completion finds no target and
        // cannot score it again.
        head->Target.reset();
        StopSoundLoop(world(), SoundEvent::VictimDragged, head);
    }
    // Runs after the point is added, and also when no victim was held.
    if (board && controller) UpdateCrown(*board, controller->CharacterData, CrownGO.get());
    if (!ownThrow) return;
    SetObjectActive(HookFlyEffect, false);
    if (head) head->CanHook = false;
    if (controller) controller->Fire(PlayerController::PlayerTriggers::PlayerInputTrigger);
}

// Completing with callbacks, instead of just killing, lets a held victim be scored and released.
// The throw-out is handled before the pull-in, and the hook is sent home last, after any callback
// that may have started a move of its own.
void PlayerAttackState::ResetHook() {
    if (hookStartSequence.IsActive()) {
        hookStartSequence.Complete(/*withCallbacks=*/true);
        hookStartSequence.Kill();
    }
    if (hookEndSequence.IsActive()) {
        hookEndSequence.Complete(/*withCallbacks=*/true);
        hookEndSequence.Kill();
    }
    if (engine::SceneObject* hook = Hook.get())
        world().System<engine::tween::TweenSystem>().LocalMove(hook->placement(), HookStartPos, 0.0f);
}

void PlayerAttackState::RegisterType(engine::data::Registry& r) {
    // The head and the moved object are the two required handles: one makes the catch, the other
    // is what the tweens move.
    r.Component<PlayerAttackState>("PlayerAttackState")
        .Field("HookAnimator", &PlayerAttackState::HookAnimator)
        .Field("HookController", &PlayerAttackState::HookController, engine::data::Required{})
        .Field("Hook", &PlayerAttackState::Hook, engine::data::Required{})
        .UnreadField("HookDistance", &PlayerAttackState::HookDistance)
        .Field("playerAnimator", &PlayerAttackState::playerAnimator)
        .Field("HookFlyEffect", &PlayerAttackState::HookFlyEffect, object_kinds::kEffect)
        .Field("CrownGO", &PlayerAttackState::CrownGO, object_kinds::kCrown);
}
