#pragma once
// PlayerInputState: serves PlayerInput. Every frame while the player is in that state it reads
// the on-screen joystick, turns the character towards the stick, walks it with the character
// mover and drives the body's "Walk" / "Idle" triggers. Releasing the joystick after a press is
// the player's only attack command: it fires PlayerAttackTrigger.
//
// Frame update, in this order:
//   1. nothing unless CanUpdate and the machine is in PlayerInput;
//   2. not pressed: if CanMove was set, clear it, reset "Walk", set "Idle", fire the attack;
//      stop either way (a tap without deflection throws too: the way the character faces);
//      with GameSettings.ThrowAlongRelease the character first faces the direction the
//      joystick was let go at (its ReleasedDirection), at once, so the hook leaves along it;
//   3. pressed: set CanMove;
//   4. stick exactly centred: stop (no animation change, turn or move);
//   5. reset "Idle", set "Walk";
//   6. turn: spherical interpolation towards the heading atan2(h, v) about the world's up axis
//      (stick up = facing +Z, right = +X) by the fraction frame time x PlayerRotationSpeed,
//      clamped to 0..1;
//   7. walk: the mover moves by (h, -1, v) x PlayerMoveSpeed x frame time (not normalised: half a
//      deflection walks at half speed; the downward part holds the character on the floor).
// CanMove is a press latch: it survives leaving and re-entering the state (a capture while the
// stick is held keeps it, and the first unpressed frame after the respawn throws).

#include "engine/animation/animator.h"
#include "engine/core/handle.h"
#include "engine/data/registry.h"
#include "engine/physics/character_mover.h"
#include "game/joystick/floating_joystick.h"
#include "game/match/state_component.h"

class PlayerController;

class PlayerInputState : public StateComponent {
  public:
    struct EnterData : OrrinStateMachine::EnterDataBase {};
    struct ExitData : OrrinStateMachine::ExitDataBase {};

    engine::Handle<FloatingJoystick> _joystick;              // designer; unset: GameRoot's at the first entry
    float MoveSpeed = 0.0f;                                  // designer field; not read (GameSettings' is)
    bool CanMove = false;                                    // press latch (see above)
    engine::Handle<PlayerController> _playerController;      // looked up at the first entry
    engine::Handle<engine::CharacterMover> _characterMover;  // looked up at the first entry
    engine::Handle<engine::Animator> playerAnimator;         // the body's animator (designer)
    bool CanUpdate = false;                                  // true exactly while in PlayerInput

    // Plays "IdleState" and sets "Idle", looks up what is missing, shows and enables the joystick
    // (a capture hid it).
    void OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>& data) override;
    // Clears CanUpdate; the joystick is left as it is.
    std::shared_ptr<OrrinStateMachine::ExitDataBase> OnExited() override;

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnFrame() override;
};
