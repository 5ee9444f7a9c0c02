/*
 * Wires the player's state machine and turns events from the rest of the game into triggers for
 * it. Start looks up the scene objects, subscribes to the end of the match, configures each state
 * with its component and then fires the first trigger. From then on the states, the end of the
 * match and captures go through Fire. A capture uses three hooks in order: one switches off input
 * and the collider, one fires the trigger, and one cleans up the player's own throw.
 */
#include "game/player/player_controller.h"

#include "engine/camera/follow_camera_rig.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/joystick/floating_joystick.h"
#include "game/match/game_root.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_hooked_state.h"
#include "game/player/player_init_state.h"
#include "game/player/player_input_state.h"
#include "game/player/player_respawn_state.h"
#include "game/settings/object_kinds.h"

namespace {
// Turns a typed handle into the interface pointer the machine takes, or null when the handle is
// empty. The conversion needs the full class definition, hence the includes of the five state
// headers.
template <class C>
OrrinStateMachine::IStateController* ControllerOf(const engine::Handle<C>& component) {
    return component.get();
}
}  // namespace

void PlayerController::OnStart() {
    using S = PlayerStates;
    using T = PlayerTriggers;
    if (auto* rig = engine::FollowCameraRig::Find(world())) rig->SetFollowTarget(&placement());
    joystick_ = engine::HandleTo(world().FindObjectOfType<FloatingJoystick>(true));
    collider_ = engine::HandleTo(GetComponent<engine::Collider>());
    attackState_ = engine::HandleTo(GetComponent<::PlayerAttackState>());

    if (GameRoot* root = GameRoot::Instance()) {
        gameRoot_ = engine::HandleTo(*root);
        // The callback captures this object, so the id is kept for OnDestroyed to unsubscribe it.
        gameFinished_ = root->GameFinished.Subscribe([this] { Fire(T::ExitTrigger); });
    }

    // Until this line the pointer is null, which is how Fire recognises a trigger that comes too
    // early.
    playerStateMachine = std::make_unique<Machine>(S::Default);
    Machine& m = *playerStateMachine;
    m.Configure(S::Default, nullptr)
        .Permit(T::PlayerDefaultTrigger, S::PlayerInit)
        .Permit(T::ExitTrigger, S::ExitState);
    m.Configure(S::PlayerInit, ControllerOf(PlayerInitState))
        .Permit(T::PlayerInitializedTrigger, S::PlayerInput)
        .Permit(T::ExitTrigger, S::ExitState);
    m.Configure(S::PlayerInput, ControllerOf(PlayerInputState))
        .Permit(T::PlayerAttackTrigger, S::PlayerAttack)
        .Permit(T::PlayerIsHooked, S::PlayerHooked)
        .Permit(T::ExitTrigger, S::ExitState);
    // PlayerInputTrigger is what both endings of a throw fire. Being hooked is also permitted
    // here, so a capture can interrupt a throw.
    m.Configure(S::PlayerAttack, ControllerOf(PlayerAttackState))
        .Permit(T::PlayerInputTrigger, S::PlayerInput)
        .Permit(T::PlayerIsHooked, S::PlayerHooked)
        .Permit(T::ExitTrigger, S::ExitState);
    // PlayerInputTrigger is left out on purpose of order: when a capture finishes the player's own
    // throw, the trigger that throw fires cannot bring a hooked player back to input. A second
    // PlayerIsHooked is not permitted either.
    m.Configure(S::PlayerHooked, ControllerOf(PlayerHookedState))
        .Permit(T::PlayerDieTrigger, S::PlayerRespawn)
        .Permit(T::ExitTrigger, S::ExitState);
    // Leads straight back to PlayerInput, so PlayerInit is passed through just once, after the
    // start.
    m.Configure(S::PlayerRespawn, ControllerOf(PlayerRespawnState))
        .Permit(T::PlayerRespawnedTrigger, S::PlayerInput)
        .Permit(T::ExitTrigger, S::ExitState);
    // Has no way out, so whatever is fired after the end of the match changes nothing.
    m.Configure(S::ExitState, nullptr);

    // Comes after the whole configuration, because it moves the machine into PlayerInit and on to
    // that state's component.
    Fire(T::PlayerDefaultTrigger);
}

void PlayerController::OnDestroyed() {
    HookVictim::OnDestroyed();
    // Goes through the stored handle, so it unsubscribes from the same root it subscribed to, and
    // skips this when that root is already gone.
    if (GameRoot* root = gameRoot_.get()) root->GameFinished.Unsubscribe(gameFinished_);
    gameRoot_.reset();
}

void PlayerController::Fire(PlayerTriggers trigger) {
    // Only a trigger from outside can come this early (a hook touching a player created in the
    // same frame): there is no machine to take it yet.
    if (!playerStateMachine) {
        engine::log::Warn("PlayerController on '" + object().name() + "': trigger before its start, dropped");
        return;
    }
    playerStateMachine->Fire(trigger);
}

// Runs while the machine is still in its previous state. A joystick that is already inactive is
// left as it is.
void PlayerController::BeforeHookedTrigger(::HookController&) {
    // The scene's joystick, found as the player started (looked for again only when there was none).
    if (!joystick_) joystick_ = engine::HandleTo(world().FindObjectOfType<FloatingJoystick>(true));
    if (FloatingJoystick* joystick = joystick_.get(); joystick && joystick->object().activeInHierarchy()) {
        joystick->SetEnabled(false);
        joystick->object().SetActive(false);
    }
    if (auto* collider = collider_.get()) collider->SetEnabled(false);
}

void PlayerController::FireHookedTrigger() { Fire(PlayerTriggers::PlayerIsHooked); }

// Runs once the hooked trigger has been fired. The order matters: ResetHook may finish a pull-in
// that still needs the head's Target, so the head is disabled only after it.
void PlayerController::AfterHookedTrigger(::HookController&) {
    auto* attack = attackState_.get();
    if (!attack) return;
    ::HookController* own = attack->HookController.get();
    if (own) own->RestRopeRenderer();
    attack->ResetHook();
    if (own) own->SetEnabled(false);
}

// Permitted only in PlayerHooked, where it leads to the respawn; in other states the machine does
// not act on it.
void PlayerController::FireDieTrigger() { Fire(PlayerTriggers::PlayerDieTrigger); }

void PlayerController::RegisterType(engine::data::Registry& r) {
    using engine::data::Required;
    // The five required components are the ones OnStart hands to the machine.
    r.Component<PlayerController>("PlayerController")
        // Every state of the machine has its component: a player without one could never leave it.
        .OwnObjectField("PlayerInputState", &PlayerController::PlayerInputState, Required{})
        .OwnObjectField("PlayerAttackState", &PlayerController::PlayerAttackState, Required{})
        .OwnObjectField("PlayerHookedState", &PlayerController::PlayerHookedState, Required{})
        .OwnObjectField("PlayerInitState", &PlayerController::PlayerInitState, Required{})
        .OwnObjectField("PlayerRespawnState", &PlayerController::PlayerRespawnState, Required{})
        .UnreadField("PlayerHealth", &PlayerController::PlayerHealth)
        .Field("RootGO", &PlayerController::RootGO, object_kinds::kBody, Required{})
        .Field("HookController", &PlayerController::HookController)
        .Needs("CharacterMover", "how the player walks, and the body other hooks catch");
}
