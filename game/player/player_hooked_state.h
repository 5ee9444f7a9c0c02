#pragma once
// PlayerHookedState: serves PlayerHooked, while an enemy's hook pulls the player in. Entering it
// marks the player hooked (until the very end of its respawn), stops and disables the player's
// own hook head and sets the animator trigger "TakeHook". It runs inside the enemy head's
// capture, in its physics step.

#include "engine/animation/animator.h"
#include "engine/core/handle.h"
#include "engine/data/registry.h"
#include "game/hook/hook_controller.h"
#include "game/match/state_component.h"

class PlayerController;

class PlayerHookedState : public StateComponent {
  public:
    struct EnterData : OrrinStateMachine::EnterDataBase {};
    struct ExitData : OrrinStateMachine::ExitDataBase {};

    engine::Handle<::HookController> HookController;     // the player's own head (designer)
    engine::Handle<engine::Animator> _animator;          // the body's animator (designer)
    engine::Handle<PlayerController> _playerController;  // found as it is created

    void OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>& data) override;
    // IsHooked stays set: the respawn clears it.
    std::shared_ptr<OrrinStateMachine::ExitDataBase> OnExited() override;

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnCreated() override;
};
