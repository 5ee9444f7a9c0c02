#include "game/bots/bot_attack_state.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "game/bots/bot_controller.h"
#include "game/bots/bot_opponents.h"
#include "game/character/handle_steps.h"
#include "game/hook/catch_outcome.h"
#include "game/hook/hook_controller.h"
#include "game/match/game_root.h"
#include "game/settings/object_kinds.h"
#include "game/sound/sound_events.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace {

// Durations and the throw distance from the match settings (the defaults without any).
struct ThrowTimings {
    float turn;
    float out;
    float back;
    float distance;
};

ThrowTimings Timings() {
    static const GameSettings kDefaults;
    const auto settings = MatchSettings();
    const GameSettings& s = settings ? *settings : kDefaults;
    return {s.BotRotationSpeedToHook, s.StartHookTime, s.EndHookTime, s.HookDistance};
}

}  // namespace

void BotAttackState::OnStart() {
    TakeSiblings();
    SomethingHooked.Subscribe([this] { OnSomethingHooked(); });
}

void BotAttackState::TakeSiblings() {
    if (!_animator) _animator = engine::HandleTo(GetComponent<engine::Animator>());
    if (!_botController) _botController = engine::HandleTo(GetComponent<BotController>());
}

void BotAttackState::OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>&) {
    TakeSiblings();
    const std::uint32_t throwId = ++throwId_;
    if (::HookController* head = HookController.get()) head->SetEnabled(true);  // off since a capture
    if (engine::SceneObject* hook = Hook.get()) HookStartPos = hook->placement().localPosition();

    const BotController* bot = _botController.get();
    const ThrowTimings timings = Timings();
    aimed_ = false;
    // A bot that aims draws whether this throw is aimed only with an opponent in reach; one that
    // does not draws nothing more than it always has.
    if (bot && bot->Skill.aims())
        if (const Opponent target = NearestOpponentWithin(*bot, timings.distance);
            target.object && engine::random::Range(0.0f, 1.0f) < bot->Skill.aimChance) {
            const glm::vec3 at = placement().position();
            const float toTarget = glm::degrees(std::atan2(target.position.x - at.x, target.position.z - at.z));
            heading_ = engine::random::Normal(toTarget, bot->Skill.aimErrorDegrees);
            aimed_ = true;
        }
    if (!aimed_)
        heading_ = bot && bot->IsAlliace ? engine::random::Range(kAlliesMinHeading, kAlliesMaxHeading)
                                         : engine::random::Range(kEnemyMinHeading, kEnemyMaxHeading);
    windingUp_ = true;
    const float windUp = bot ? bot->Skill.windUpSeconds.value_or(timings.turn) : timings.turn;
    // The wind-up shows the throw coming while the bot turns (the body's poses read these).
    if (engine::Animator* animator = _animator.get()) {
        animator->SetFloat("Heading", heading_);
        animator->SetTrigger("WindUp");
    }
    world()
        .System<engine::tween::TweenSystem>()
        .Rotate(placement(), {0.0f, heading_, 0.0f}, windUp, engine::tween::RotateMode::Shortest)
        .OnComplete(*this, [this, throwId] { DoHook(throwId); });
}

std::shared_ptr<OrrinStateMachine::ExitDataBase> BotAttackState::OnExited() {
    return OrrinStateMachine::MakeRecord<ExitData>();
}

void BotAttackState::DoHook(std::uint32_t throwId) {
    if (!IsCurrent(throwId)) return;
    windingUp_ = false;
    engine::SceneObject* hook = Hook.get();
    SetTrigger(_animator, "Hook");
    if (::HookController* head = HookController.get()) head->CanHook = true;
    if (hook) hook->placement().SetLocalPosition(HookStartPos);
    SetTrigger(_animator, "HookIdle");
    SetAnimatorEnabled(HookAnimator, true);
    SetObjectActive(HookFlyEffect, true);
    PlaySound(world(), SoundEvent::HookThrown, object().placement().position());

    auto& tweens = world().System<engine::tween::TweenSystem>();
    hookStartSequence = tweens.NewSequence();
    if (hook) {
        const ThrowTimings t = Timings();
        hookStartSequence.Insert(0.0f, tweens.LocalMoveZ(hook->placement(), HookStartPos.z + t.distance, t.out));
    }
    hookStartSequence.OnComplete(*this, [this, throwId] { OnHookOut(throwId); });
}

void BotAttackState::OnHookOut(std::uint32_t throwId) {
    if (!IsCurrent(throwId)) return;
    // A catch of this throw is being pulled in. A victim that an earlier throw still pulls in does
    // not count: this throw would then never come back.
    const ::HookController* head = HookController.get();
    if (head && head->Target && caughtInThrow_ == throwId) return;
    SetTrigger(_animator, "HookEnd");
    SetTrigger(_animator, "HookIdle");
    PlaySound(world(), SoundEvent::HookMissed, object().placement().position());
    BringHookHome(throwId, /*caught=*/false);
}

void BotAttackState::OnMissHome(std::uint32_t throwId) {
    if (!IsCurrent(throwId)) return;
    SetTrigger(_animator, "Idle");
    SetObjectActive(HookFlyEffect, false);
    SetAnimatorEnabled(HookAnimator, false);
    if (::HookController* head = HookController.get()) {
        head->placement().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        head->CanHook = false;
    }
    if (BotController* bot = _botController.get()) bot->Fire(BotController::BotTriggers::BotMoveTrigger);
}

void BotAttackState::OnSomethingHooked() {
    TakeSiblings();                          // a head can be made to catch before the bot's first throw
    const std::uint32_t throwId = throwId_;  // a catch always belongs to the throw in progress
    caughtInThrow_ = throwId;
    hookStartSequence.Kill(false);  // the hook stops where it is; no outward end
    SetTrigger(_animator, "HookEnd");
    SetAnimatorEnabled(HookAnimator, false);
    if (::HookController* head = HookController.get())
        head->placement().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    BringHookHome(throwId, /*caught=*/true);
}

void BotAttackState::BringHookHome(std::uint32_t throwId, bool caught) {
    engine::SceneObject* hook = Hook.get();
    if (!hook) {
        caught ? OnPullInHome(throwId) : OnMissHome(throwId);
        return;
    }
    world()
        .System<engine::tween::TweenSystem>()
        .LocalMove(hook->placement(), HookStartPos, Timings().back)
        // Small captures (no member pointer) keep the callback inside std::function: no allocation.
        .OnComplete(*this, [this, throwId, caught] { caught ? OnPullInHome(throwId) : OnMissHome(throwId); });
}

void BotAttackState::OnPullInHome(std::uint32_t throwId) {
    ::HookController* head = HookController.get();
    BotController* bot = _botController.get();
    LeaderBoardController* board = GameRoot::Instance() ? GameRoot::Instance()->LeaderBoardController.get() : nullptr;
    const std::shared_ptr<CharacterData> record = bot ? bot->CurrentCharacterData : nullptr;

    if (head && head->Target) {
        if (board) AddPoint(*board, record);
        if (HookVictim* victim = HookVictim::On(*head->Target)) KnockOut(*victim, /*detachFromHook=*/true);
        head->Target.reset();
        StopSoundLoop(world(), SoundEvent::VictimDragged, head);
    }
    if (board) UpdateCrown(*board, record, CrownGO.get());

    // The rest belongs to the throw in progress, which may be a newer one by now.
    if (!IsCurrent(throwId)) return;
    SetObjectActive(HookFlyEffect, false);
    if (head) head->CanHook = false;
    if (bot) bot->Fire(BotController::BotTriggers::BotMoveTrigger);
}

void BotAttackState::RegisterType(engine::data::Registry& r) {
    r.Component<BotAttackState>("BotAttackState")
        .Field("HookAnimator", &BotAttackState::HookAnimator)
        .Field("HookController", &HookThrower::HookController, engine::data::Required{})
        .Field("Hook", &BotAttackState::Hook, engine::data::Required{})
        .UnreadField("HookDistance", &BotAttackState::HookDistance)
        .Field("HookFlyEffect", &BotAttackState::HookFlyEffect, object_kinds::kEffect)
        .Field("CrownGO", &BotAttackState::CrownGO, object_kinds::kCrown);
}
