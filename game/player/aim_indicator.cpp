/*
 * Shows an arrow for the pending throw, worked out afresh each late frame from the joystick's
 * direction and the hook's reach. The player and its attack state are looked up once at start;
 * without a player the arrow stays hidden. While aiming, the object is turned first, then the tip
 * and shaft are laid out along its local forward axis.
 */
#include "game/player/aim_indicator.h"

#include "engine/core/world.h"
#include "game/match/game_root.h"
#include "game/match/match_settings.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_controller.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

void AimIndicator::OnStart() {
    player_ = object().GetComponentInParent<PlayerController>();
    attack_ = player_ ? player_->GetComponent<PlayerAttackState>() : nullptr;
    Show(false);
}

// Uses the stored rest position, not the hook's current one, so the result does not change while
// the hook flies. With a rest z of 0.5, a mount z of 0.25 and a HookDistance of 8 it gives 8.75.
float AimIndicator::Reach() const {
    const auto settings = MatchSettings();
    if (!attack_ || !settings) return 0.0f;
    const engine::SceneObject* hook = attack_->Hook.get();
    // The head rests at HookStartPos in its mount's space; the mount sits ahead of the character.
    float rest = attack_->HookStartPos.z;
    if (hook && hook->placement().parent()) rest += hook->placement().parent()->localPosition().z;
    return rest + settings->HookDistance;
}

void AimIndicator::OnLateFrame() {
    const GameRoot* root = GameRoot::Instance();
    const FloatingJoystick* joystick = root ? root->Joystick.get() : nullptr;
    // The exact zero test also guarantees that the rotation below has a direction to work with.
    const bool aiming = player_ && joystick && joystick->IsPressed && joystick->Direction() != glm::vec2(0.0f) &&
                        player_->playerStateMachine &&
                        player_->playerStateMachine->currentState() == PlayerController::PlayerStates::PlayerInput;
    Show(aiming);
    if (!aiming) return;
    const glm::vec2 d = joystick->Direction();
    // Taking x before y measures the angle from +Z towards +X: a direction of (0, 1) gives 0
    // degrees and (1, 0) gives 90.
    placement().SetRotation(glm::angleAxis(std::atan2(d.x, d.y), glm::vec3(0, 1, 0)));
    const float reach = Reach();
    // With Start 0.5, TipLength 0.6 and a reach of 5 the tip's base is at 4.4, the shaft is 3.9
    // long and its centre is at 2.45. A reach under 1.1 would put the base behind Start, so it is
    // held at Start.
    const float tipBase = std::max(Start, reach - TipLength);
    if (engine::SceneObject* tip = Tip.get())
        tip->placement().SetLocalPosition({0.0f, tip->placement().localPosition().y, tipBase});
    if (engine::SceneObject* shaft = Shaft.get()) {
        engine::Placement& p = shaft->placement();
        // The box is one unit long, so its z scale is its length; the lower bound keeps the scale
        // above zero when the tip's base sits at Start.
        p.SetLocalScale({p.localScale().x, p.localScale().y, std::max(0.001f, tipBase - Start)});
        p.SetLocalPosition({0.0f, p.localPosition().y, (Start + tipBase) / 2.0f});
    }
}

void AimIndicator::Show(bool shown) {
    // Called every late frame, so the objects are switched only when the state changes.
    if (shown == shown_) return;
    shown_ = shown;
    if (engine::SceneObject* shaft = Shaft.get()) shaft->SetActive(shown);
    if (engine::SceneObject* tip = Tip.get()) tip->SetActive(shown);
}

void AimIndicator::RegisterType(engine::data::Registry& r) {
    r.Component<AimIndicator>("AimIndicator")
        .Field("Shaft", &AimIndicator::Shaft)
        .Field("Tip", &AimIndicator::Tip)
        .Field("Start", &AimIndicator::Start, engine::data::Range{0, 10, "a distance", "m"})
        .Field("TipLength", &AimIndicator::TipLength, engine::data::Range{0, 5, "a length", "m"});
}
