#pragma once
// PlayerAttackState: serves PlayerAttack. Entering it throws the player's hook straight ahead
// after a 0.25 s wind-up; a miss comes back on its own, a catch (SomethingHooked, raised by the
// player's head inside its capture) stops the throw, waits HookImpactDelay and pulls the victim
// home; the pull-in scores, knocks the victim out and moves the crown. Either way the end of the
// throw fires PlayerInputTrigger.
//
// Timings from the start of a throw at 0 (GameSettings: StartHookTime S, EndHookTime E,
// HookImpactDelay D): a miss is home and back in PlayerInput at 0.25 + S + E; a catch at c is
// home at c + D + E, when the victim is knocked out and the point scored.
//
// Tweens use the facility's default ease. Leaving the state stops nothing: a routine, tween or
// callback of the throw runs on, and a late PlayerInputTrigger is refused by the machine. The
// throw's tweens and sequences are owned by this component: destroyed, it takes them with it and
// none of their callbacks runs (the hook stays where it stopped).
//
// Each throw's callbacks act on their own throw only. A callback of an earlier throw that
// completes while a newer throw is under way (a catch made on a miss's way back is pulled in
// after the player has thrown again) keeps its own effects (point, knock-out, crown, Target
// cleared) but neither fires PlayerInputTrigger out of the newer throw nor touches the newer
// throw's CanHook, fly effect, hook animator or body animation; nor does a victim that earlier
// throw still holds stop the newer throw's way back (a throw-out ending while the head holds a
// catch of its own throw waits for the pull-in instead).

#include "engine/animation/animator.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/data/registry.h"
#include "engine/tween/tween.h"
#include "game/character/character_budget.h"
#include "game/hook/hook_thrower.h"
#include "game/joystick/floating_joystick.h"
#include "game/leaderboard/leader_board_controller.h"

#include <glm/vec3.hpp>

#include <cstdint>

class PlayerController;

class PlayerAttackState : public HookThrower, public CharacterBudgetShare {
  public:
    // The turn towards the throw, the throw sequence with the hook's move out, then the pull-in
    // sequence with the move home; an earlier pull-in may still run beside a new throw: four
    // tweens. One throw routine at a time. One delayed call: the switch-off of the death effect of
    // the victim it knocks out.
    CharacterShare BudgetShare() const override { return {.tweens = 4, .routines = 1, .delayedCalls = 1}; }

    static constexpr float kWindUp = 0.25f;  // seconds between the entry and the hook leaving

    struct EnterData : OrrinStateMachine::EnterDataBase {};
    struct ExitData : OrrinStateMachine::ExitDataBase {};

    // ---- fields; SomethingHooked and HookController come from HookThrower ----
    engine::Handle<FloatingJoystick> _joystick;                   // GameRoot's, taken at every entry
    engine::Handle<engine::Animator> HookAnimator;                // the hook's own animator (designer)
    engine::Handle<engine::SceneObject> Hook;                     // the object the throw moves (designer)
    glm::vec3 HookStartPos{0.0f};                                 // Hook's local rest position, taken at start
    float HookDistance = 0.0f;                                    // designer field; not read (GameSettings' is)
    engine::Handle<PlayerController> _playerController;           // found at start
    engine::RoutineHandle _doHookRoutine;                         // the running or last DoHook
    engine::tween::Sequence hookStartSequence;                    // the throw-out of the current or last throw
    engine::tween::Sequence hookEndSequence;                      // the pull-in of the current or last catch
    engine::Handle<engine::Animator> playerAnimator;              // the body's animator (designer)
    engine::Handle<engine::SceneObject> HookFlyEffect;            // shown while the hook is out (designer)
    engine::Handle<LeaderBoardController> leaderBoardController;  // GameRoot's, at the first entry
    engine::Handle<engine::SceneObject> CrownGO;                  // the player's crown, tagged "Crown" (designer)

    void OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>& data) override;
    std::shared_ptr<OrrinStateMachine::ExitDataBase> OnExited() override;

    // Finishes and stops the current throw at once (called by an enemy head that catches the
    // player, after the player has entered PlayerHooked): a running throw-out or pull-in is
    // completed with its callbacks (a held victim is knocked out and scored), then the hook is
    // sent home with a zero-length tween (applied at the next tween update).
    void ResetHook();

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnStart() override;

  private:
    static engine::Routine DoHook(PlayerAttackState* self, std::uint64_t throwNumber);
    void OnSomethingHooked();
    void OnThrowOutDone(std::uint64_t throwNumber);
    void OnReturnDone(std::uint64_t throwNumber);
    void OnPullInDone(std::uint64_t throwNumber);
    // "Walk" when the joystick is off centre, otherwise "Idle".
    void SetEndOfThrowTrigger();

    std::uint64_t throwNumber_ = 0;       // counts throws; callbacks carry the number of their own
    std::uint64_t catchThrowNumber_ = 0;  // the throw whose catch was pulled in last
};
