#pragma once
// BotAttackState: serves BotAttack. The bot turns to a random heading on its side's arc (allies
// -22..40 degrees, roughly world +Z; enemies 140..200 degrees, roughly world -Z) over
// GameSettings.BotRotationSpeedToHook seconds (its wind-up), throws its Hook straight ahead along its local Z by
// GameSettings.HookDistance over StartHookTime seconds and pulls it back over EndHookTime.
//
//   miss:  out, back (CanHook stays set on the way back), "Idle", BotMoveTrigger
//   catch: the head raises SomethingHooked; the throw-out stops where it is and the hook (with the
//          victim on it) comes home over EndHookTime; then +1 point, the victim knocked out and
//          detached from the head, the crown for a new leader, BotMoveTrigger
//
// A bot whose skill aims (BotController::Skill, game/settings/bot_skill.h) turns instead, with
// chance AimChance, to the nearest opponent within the hook's reach, off by a normally distributed
// error of AimErrorDegrees; its turn lasts WindUpSeconds where the skill sets it. Only the heading
// and the turn's length change: the throw itself is the same.
//
// Leaving the state stops none of the tweens; destroying the component stops all of them, without
// their callbacks (they are owned by it, the turn included). Each throw's callbacks act on their own throw only:
// a return or pull-in of an earlier throw that completes during a newer one still scores, knocks
// its victim out and moves the crown, but leaves the newer throw's hook, effects, CanHook and
// state alone; and the newer throw comes back from its throw-out even while that older victim is
// still on the head.

#include "engine/animation/animator.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/data/registry.h"
#include "engine/tween/tween.h"
#include "game/character/character_budget.h"
#include "game/hook/hook_thrower.h"

#include <glm/vec3.hpp>

#include <cstdint>

class BotController;

class BotAttackState : public HookThrower, public CharacterBudgetShare {
  public:
    // The turn towards the throw, the throw sequence with the hook's move out, then the pull-in
    // sequence with the move home: four tweens. One throw routine at a time. One delayed call:
    // the switch-off of the death effect of the victim it knocks out.
    CharacterShare BudgetShare() const override { return {.tweens = 4, .routines = 1, .delayedCalls = 1}; }

    class EnterData : public OrrinStateMachine::EnterDataBase {};
    class ExitData : public OrrinStateMachine::ExitDataBase {};

    // Headings in degrees about world up (0 faces +Z, 90 faces +X), both ends included.
    static constexpr float kAlliesMinHeading = -22.0f;
    static constexpr float kAlliesMaxHeading = 40.0f;
    static constexpr float kEnemyMinHeading = 140.0f;
    static constexpr float kEnemyMaxHeading = 200.0f;

    // ---- designer fields (HookController: HookThrower) ----
    engine::Handle<engine::Animator> HookAnimator;  // the hook's own animator, on while it flies
    engine::Handle<engine::SceneObject> Hook;       // thrown along its local Z
    float HookDistance = 0.0f;                      // declared for designers; GameSettings' is used
    engine::Handle<engine::SceneObject> HookFlyEffect;
    engine::Handle<engine::SceneObject> CrownGO;  // tagged "Crown"; shown while the bot leads

    // ---- run time ----
    glm::vec3 HookStartPos{0.0f};  // Hook's local rest position, taken at every entry

    void OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>& data) override;
    std::shared_ptr<OrrinStateMachine::ExitDataBase> OnExited() override;

    // The heading drawn at the last entry (degrees), whether it was aimed at an opponent, and
    // whether the bot is still turning to it (the wind-up a player sees coming).
    float lastHeading() const { return heading_; }
    bool lastThrowAimed() const { return aimed_; }
    bool windingUp() const { return windingUp_; }

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnStart() override;

  private:
    // The controller and the body's animator of the same object, taken once.
    void TakeSiblings();
    void OnSomethingHooked();
    void DoHook(std::uint32_t throwId);
    void OnHookOut(std::uint32_t throwId);
    void OnMissHome(std::uint32_t throwId);
    void OnPullInHome(std::uint32_t throwId);
    // Moves Hook back to HookStartPos over EndHookTime, then calls OnPullInHome (`caught`) or
    // OnMissHome (at once without a Hook).
    void BringHookHome(std::uint32_t throwId, bool caught);
    bool IsCurrent(std::uint32_t throwId) const { return throwId == throwId_; }

    engine::Handle<BotController> _botController;  // taken at the first entry
    engine::Handle<engine::Animator> _animator;    // the bot's body animator, taken at the first entry
    engine::tween::Sequence hookStartSequence;     // the throw-out
    std::uint32_t throwId_ = 0;                    // counts entries: which throw is current
    std::uint32_t caughtInThrow_ = 0;              // the throw of the last catch
    float heading_ = 0.0f;
    bool aimed_ = false;
    bool windingUp_ = false;
};
