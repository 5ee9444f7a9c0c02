#pragma once
// BotHookedState: serves BotHooked, entered inside the catching head's capture. It marks the bot as
// hooked (no head catches it again until the end of its respawn), stops and disables its own hook
// head, hides its Circle marker for the rest of the match and plays the hit animation while the
// thrower pulls it in.

#include "engine/animation/animator.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "engine/data/registry.h"
#include "game/match/state_component.h"

class BotController;
class HookController;

class BotHookedState : public StateComponent {
  public:
    class EnterData : public OrrinStateMachine::EnterDataBase {};
    class ExitData : public OrrinStateMachine::ExitDataBase {};

    // ---- designer fields ----
    engine::Handle<::HookController> HookController;  // the bot's own hook head
    engine::Handle<engine::Animator> _animator;       // the body's animator
    engine::Handle<engine::SceneObject> Circle;       // marker; hidden at the first capture

    void OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>& data) override;
    // Nothing else: IsHooked stays set until the end of the respawn.
    std::shared_ptr<OrrinStateMachine::ExitDataBase> OnExited() override;

    static void RegisterType(engine::data::Registry& r);

  protected:
    void OnCreated() override;  // finds its controller

  private:
    engine::Handle<BotController> _botController;
};
