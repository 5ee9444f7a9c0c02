/*
 * Turns the joystick into walking, turning and attacking, one frame at a time. OnEntered fills in
 * the handles and opens the CanUpdate gate, OnFrame does the work behind it, and OnExited closes
 * it. Within OnFrame a press sets the CanMove latch and the first unpressed frame uses it up,
 * which is how holding and letting go are told apart.
 */
#include "game/player/player_input_state.h"

#include "engine/core/world.h"
#include "game/match/game_root.h"
#include "game/match/match_settings.h"
#include "game/player/player_controller.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace {
constexpr float kDegreesPerRadian = 57.29578f;

// The heading about the world's up axis that a stick direction points at (up: +Z, right: +X).
glm::quat StickHeading(float h, float v) {
    // Taking h first measures the angle from +Z: stick up (0, 1) gives 0 degrees, stick right (1,
    // 0) gives 90, which turns +Z onto +X.
    return glm::angleAxis(glm::radians(std::atan2(h, v) * kDegreesPerRadian), glm::vec3(0, 1, 0));
}
}  // namespace

void PlayerInputState::OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>&) {
    if (engine::Animator* animator = playerAnimator.get()) {
        animator->Play("IdleState");
        animator->SetTrigger("Idle");
    }
    if (!_playerController) _playerController = engine::HandleTo(GetComponent<PlayerController>());
    if (!_characterMover) _characterMover = engine::HandleTo(GetComponent<engine::CharacterMover>());
    // With neither a designer's joystick nor a game root the handle stays empty; OnFrame then does
    // nothing, and the next entry looks again.
    if (!_joystick)
        if (GameRoot* root = GameRoot::Instance()) _joystick = root->Joystick;
    if (FloatingJoystick* joystick = _joystick.get()) {
        joystick->object().SetActive(true);
        CanUpdate = true;
        joystick->SetEnabled(true);
    } else {
        CanUpdate = true;
    }
}

std::shared_ptr<OrrinStateMachine::ExitDataBase> PlayerInputState::OnExited() {
    CanUpdate = false;
    return OrrinStateMachine::MakeRecord<ExitData>();
}

void PlayerInputState::OnFrame() {
    PlayerController* controller = _playerController.get();
    FloatingJoystick* joystick = _joystick.get();
    // The controller must be tested before its state machine is read.
    if (!CanUpdate || !controller || !joystick ||
        controller->playerStateMachine->currentState() != PlayerController::PlayerStates::PlayerInput)
        return;
    engine::Animator* animator = playerAnimator.get();

    if (!joystick->IsPressed) {
        if (!CanMove) return;
        // Cleared before the attack is fired, so one press gives one attack however long the stick
        // then stays free.
        CanMove = false;
        if (animator) {
            animator->ResetTrigger("Walk");
            animator->SetTrigger("Idle");
        }
        const glm::vec2 released = joystick->ReleasedDirection();
        // A zero direction has no heading: atan2(0, 0) would turn the character to +Z, so its
        // present facing is kept instead.
        if (const auto settings = MatchSettings();
            settings && settings->ThrowAlongRelease && released != glm::vec2(0.0f))
            controller->placement().SetRotation(StickHeading(released.x, released.y));
        controller->Fire(PlayerController::PlayerTriggers::PlayerAttackTrigger);
        return;
    }
    CanMove = true;

    const float h = joystick->Horizontal();
    const float v = joystick->Vertical();
    if (h == 0.0f && v == 0.0f) return;
    if (animator) {
        animator->ResetTrigger("Idle");
        animator->SetTrigger("Walk");
    }

    const auto settings = MatchSettings();
    // Without settings there are no speeds to move by; the press is already latched, so letting go
    // still attacks.
    if (!settings) return;
    const float dt = world().clock().deltaTime;
    engine::Placement& self = controller->placement();
    const glm::quat heading = StickHeading(h, v);
    // The share of the remaining turn made this frame: 0.02 s at a speed of 10 gives 0.2, a fifth
    // of it. The clamp keeps a long frame from turning past the heading.
    const float fraction = std::clamp(dt * settings->PlayerRotationSpeed, 0.0f, 1.0f);
    self.SetRotation(glm::slerp(self.rotation(), heading, fraction));
    // The step follows the stick, not the facing, so the character walks the right way even while
    // it is still turning.
    if (engine::CharacterMover* mover = _characterMover.get())
        mover->Move(glm::vec3(h, -1.0f, v) * settings->PlayerMoveSpeed * dt);
}

void PlayerInputState::RegisterType(engine::data::Registry& r) {
    r.Component<PlayerInputState>("PlayerInputState")
        .Field("_joystick", &PlayerInputState::_joystick)
        .UnreadField("MoveSpeed", &PlayerInputState::MoveSpeed)
        .Field("playerAnimator", &PlayerInputState::playerAnimator);
}
