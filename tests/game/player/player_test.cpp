// The player built from its shipped template, on the virtual clock: its machine, the joystick's
// release-to-throw rule, the timings of a miss and of a catch, scoring and the crown, being
// caught (during its own throw, too) and respawning.

#include "engine/camera/follow_camera_rig.h"
#include "engine/core/log.h"
#include "engine/physics/character_mover.h"
#include "engine/tween/tween_system.h"
#include "game/hook/catch_outcome.h"
#include "game/player/aim_indicator.h"
#include "player_world.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <ostream>
#include <string>

namespace {

using testing_support::PlayerWorld;
using testing_support::TestCharacter;
using States = PlayerController::PlayerStates;

constexpr double kFrame = PlayerWorld::kDt;
// The hook head rests 0.55 ahead of the player; its sweep reaches 1.35 further. A stand-in at
// z = 2.3 (its front at 1.85) is in reach of the resting head, one at z = 3.5 once the hook has
// flown 1.15 of its 4 units (0.115 s into the flight).
constexpr float kAtTheRestingHead = 2.3f;
constexpr float kOnTheWayOut = 3.5f;

struct PlayerTest : testing::Test, PlayerWorld {
    engine::log::Capture log;

    std::size_t Throws() const { return log.count("CURRENT STATE PlayerAttack"); }
    bool Shown(const engine::Handle<engine::SceneObject>& o) const { return o->activeSelf(); }
    // An enemy beside the player (at x = 1.8, facing -X): its head sweeps across the player but
    // stays out of the way of the player's own throw along +Z.
    TestCharacter EnemyBeside() { return Bot("Enemy", {1.8f, 0, 0}, -90.0f); }
};

TEST_F(PlayerTest, WaitsInInitUntilTheCountdownHasEnded) {
    SpawnPlayer();
    EXPECT_EQ(state(), States::PlayerInit);
    t.Step(30);
    Press({1, 0});
    Release();
    EXPECT_EQ(state(), States::PlayerInit) << "neither moves nor throws before the start";
    EXPECT_EQ(player->placement().position().x, 0.0f);
    Play();
    EXPECT_EQ(state(), States::PlayerInput);
}

TEST_F(PlayerTest, StartHandsTheCameraRigItsPlacement) {
    engine::FollowCameraRig* rig;
    {
        engine::World::ConstructionScope scope(t.world);
        rig = &t.Create("Main Camera").AddComponent<engine::FollowCameraRig>();
    }
    SpawnPlayer();
    EXPECT_EQ(rig->Follow.get(), &player->object());
}

TEST_F(PlayerTest, AMatchAlreadyUnderWayLetsItPlayFromItsStart) {
    root->GameCanStarted = true;
    SpawnPlayer();
    EXPECT_EQ(state(), States::PlayerInput);
    EXPECT_TRUE(log.contains("CURRENT STATE PlayerInit"));
}

TEST_F(PlayerTest, TheEndOfTheMatchLeavesPlayForGood) {
    SpawnPlayer();
    Play();
    root->GameFinished.Invoke();
    EXPECT_EQ(state(), States::ExitState);
    EXPECT_FALSE(input->CanUpdate);
    root->GameFinished.Invoke();
    player->Fire(PlayerController::PlayerTriggers::PlayerAttackTrigger);
    EXPECT_TRUE(log.contains("'ExitTrigger' trigger is not configured for 'ExitState' state."));
    EXPECT_TRUE(log.contains("'PlayerAttackTrigger' trigger is not configured for 'ExitState' state."));
    EXPECT_EQ(state(), States::ExitState);
}

// Turning and walking with the stick (a rotation rate high enough to face the stick at once).
struct WalkCase {
    const char* name;
    glm::vec2 stick;
    float heading;   // degrees about +Y
    glm::vec3 step;  // direction walked
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class Walking : public PlayerTest, public testing::WithParamInterface<WalkCase> {};

TEST_P(Walking, FacesTheStickAndWalksAtItsDeflection) {
    const WalkCase& c = GetParam();
    settings->PlayerRotationSpeed = 100.0f;
    SpawnPlayer();
    Play();
    Press(c.stick);
    t.Step(9);  // ten frames held
    const glm::vec3 moved = player->placement().position();
    const float speed = settings->PlayerMoveSpeed * glm::length(c.stick);
    EXPECT_NEAR(glm::length(glm::vec2(moved.x, moved.z)), speed * 10 * kFrame, 0.02f);
    EXPECT_NEAR(glm::dot(glm::normalize(glm::vec2(moved.x, moved.z)), glm::vec2(c.step.x, c.step.z)), 1.0f, 1e-3f);
    EXPECT_NEAR(moved.y, 0.0f, 0.02f) << "the push down is taken by the floor";
    const glm::vec3 facing = player->placement().forward();
    const float heading = glm::radians(c.heading);
    EXPECT_NEAR(facing.x, std::sin(heading), 1e-3f);
    EXPECT_NEAR(facing.z, std::cos(heading), 1e-3f);
    EXPECT_EQ(state(), States::PlayerInput);
}

INSTANTIATE_TEST_SUITE_P(Stick, Walking,
                         testing::Values(WalkCase{"Up", {0, 1}, 0.0f, {0, 0, 1}},
                                         WalkCase{"Right", {1, 0}, 90.0f, {1, 0, 0}},
                                         WalkCase{"DownAtHalf", {0, -0.5f}, 180.0f, {0, 0, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, ReleaseToThrow) {
    SpawnPlayer();
    Play();
    t.Step(10);
    EXPECT_EQ(Throws(), 0u) << "a joystick never pressed does not throw";

    // A tap throws once, without turning or moving.
    const glm::quat facing = player->placement().rotation();
    Tap();
    EXPECT_EQ(state(), States::PlayerAttack);
    EXPECT_FALSE(input->CanMove);
    EXPECT_EQ(player->placement().rotation(), facing);
    EXPECT_EQ(player->placement().position(), glm::vec3(0, 0, 0));

    // A press and release during the throw throws nothing and leaves the latch alone.
    Press({1, 0});
    Release();
    StepUntilState(States::PlayerInput);
    t.Step(5);
    EXPECT_EQ(Throws(), 1u);
    EXPECT_FALSE(input->CanMove);
}

// Where the throw leaves for a release after a drag, with the designer switch on (the player
// faces the direction let go at) and off (the facing the walk's turning reached; the release
// frame turns nothing). The turn rate is the shipped one, so a quick flick has not turned far.
struct ReleaseCase {
    const char* name;
    glm::vec2 stick;
    int heldFrames;  // frames the stick is held at `stick` before the release
    bool alongRelease;
};
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class ReleaseDirection : public PlayerTest, public testing::WithParamInterface<ReleaseCase> {};

float HeadingDegrees(const engine::Placement& p) {
    const glm::vec3 f = p.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST_P(ReleaseDirection, TheThrowLeavesAlongTheReleaseOnlyWithTheSwitch) {
    const ReleaseCase& c = GetParam();
    settings->PlayerRotationSpeed = 12.0f;
    settings->ThrowAlongRelease = c.alongRelease;
    SpawnPlayer();
    Play();
    Press(c.stick);
    t.Step(c.heldFrames - 1);
    const float turned = HeadingDegrees(player->placement());
    Release();
    ASSERT_EQ(state(), States::PlayerAttack);
    const float expected = c.alongRelease ? glm::degrees(std::atan2(c.stick.x, c.stick.y)) : turned;
    EXPECT_NEAR(HeadingDegrees(player->placement()), expected, 1e-3f);
    if (!c.alongRelease) {
        EXPECT_GT(std::abs(expected - glm::degrees(std::atan2(c.stick.x, c.stick.y))), 1.0f);
    }
    // The hook flies along the facing the throw started with.
    const float facing = HeadingDegrees(player->placement());
    StepUntil([&] { return Shown(attack->HookFlyEffect); });
    t.Step(5);
    const glm::vec3 out = hook->placement().position() - player->placement().position();
    EXPECT_NEAR(glm::degrees(std::atan2(out.x, out.z)), facing, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Switch, ReleaseDirection,
                         testing::Values(ReleaseCase{"FlickRight", {1, 0}, 2, true},
                                         ReleaseCase{"FlickRightOff", {1, 0}, 2, false},
                                         ReleaseCase{"FlickBackLeft", {-0.6f, -0.6f}, 1, true},
                                         ReleaseCase{"FlickBackLeftOff", {-0.6f, -0.6f}, 1, false},
                                         ReleaseCase{"HeldDownRight", {0.7f, -0.7f}, 12, true},
                                         ReleaseCase{"HeldDownRightOff", {0.7f, -0.7f}, 12, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, TheAimIndicatorShowsTheHeldDirectionAndTheHooksReachOnlyWhileAiming) {
    SpawnPlayer();
    auto* aim = player->object().GetComponentInChildren<AimIndicator>();
    ASSERT_NE(aim, nullptr);
    const auto tipPoint = [&] {
        const engine::Placement& tip = aim->Tip->placement();
        return tip.position() + aim->placement().forward() * aim->TipLength - player->placement().position();
    };
    Press({1, 0});
    EXPECT_FALSE(aim->shown()) << "not before the start";
    Release();
    Play();
    t.Step();
    EXPECT_FALSE(aim->shown());
    EXPECT_FALSE(aim->Tip->activeSelf());

    Press({0, 1});
    ASSERT_TRUE(aim->shown());
    EXPECT_TRUE(aim->Shaft->activeSelf());
    EXPECT_TRUE(aim->Tip->activeSelf());
    // The head rests 0.55 ahead and flies HookDistance further: the arrow's point is there.
    EXPECT_NEAR(aim->Reach(), 0.55f + settings->HookDistance, 1e-4f);
    ui.PointerMove(0, kPress + glm::vec2(-100, 0));  // now left, while the body still faces ahead
    t.Step();
    const glm::vec3 point = tipPoint();
    EXPECT_NEAR(point.x, -aim->Reach(), 1e-3f);
    EXPECT_NEAR(point.z, 0.0f, 1e-3f);
    EXPECT_LT(point.y, 0.2f) << "on the floor";

    Release();  // the throw: no aiming during it
    EXPECT_FALSE(aim->shown());
    EXPECT_FALSE(aim->Shaft->activeSelf());
}

TEST_F(PlayerTest, AMissIsBackAfterTheWindUpTheThrowAndTheWayBack) {
    SpawnPlayer();
    Play();
    const float rest = HookZ();
    const double thrown = Tap();
    EXPECT_TRUE(head->CanHook) << "the head sweeps from the first step of the throw";

    StepUntil([&] { return now() >= thrown + 0.2; });
    EXPECT_FALSE(Shown(attack->HookFlyEffect)) << "still winding up";
    EXPECT_EQ(HookZ(), rest);
    StepUntil([&] { return now() >= thrown + 0.25 + 0.4; });
    EXPECT_TRUE(Shown(attack->HookFlyEffect));
    EXPECT_TRUE(attack->HookAnimator->enabled());
    EXPECT_NEAR(HookZ(), rest + settings->HookDistance, 0.25f);

    const double back = StepUntilState(States::PlayerInput);
    EXPECT_NEAR(back - thrown, 0.25 + 0.4 + 0.4, kFrame + 1e-6);
    EXPECT_FALSE(Shown(attack->HookFlyEffect));
    EXPECT_FALSE(attack->HookAnimator->enabled());
    EXPECT_FALSE(head->CanHook);
    EXPECT_FLOAT_EQ(HookZ(), rest);
    EXPECT_EQ(player->CharacterData->Score, 0);
}

TEST_F(PlayerTest, ACatchScoresOnceAndKnocksTheEnemyOutWhenPulledIn) {
    TestCharacter enemy = Bot("Enemy", {0, 0, kOnTheWayOut}, 180.0f);
    SpawnPlayer();
    Play();
    const double thrown = Tap();
    const double caught = StepUntil([&] { return enemy.victim->hooked == 1; });
    EXPECT_NEAR(caught - thrown, 0.25 + 0.115, 2 * kFrame);
    EXPECT_EQ(head->Target.get(), enemy.root);
    EXPECT_NE(t.world.Find("ImpactEffect"), nullptr);
    EXPECT_EQ(player->CharacterData->Score, 0) << "nothing is scored before the pull-in ends";

    const double home = StepUntilState(States::PlayerInput);
    EXPECT_NEAR(home - caught, 0.2 + 0.4, kFrame + 1e-6);
    EXPECT_EQ(player->CharacterData->Score, 1);
    EXPECT_EQ(scoreEvents, 1);
    EXPECT_EQ(enemy.victim->died, 1);
    EXPECT_FALSE(enemy.victim->RootGO->activeSelf());
    EXPECT_NE(t.world.Find("DeathEffect"), nullptr);
    EXPECT_EQ(enemy.root->placement().parent(), &head->placement()) << "its own respawn detaches it";
    EXPECT_FALSE(head->Target);
    EXPECT_FALSE(head->CanHook);
    EXPECT_FALSE(Shown(attack->HookFlyEffect));
}

TEST_F(PlayerTest, ACatchDuringTheWindUpNeverThrowsTheHook) {
    TestCharacter enemy = Bot("Enemy", {0, 0, kAtTheRestingHead}, 180.0f);
    SpawnPlayer();
    Play();
    const float rest = HookZ();
    const double thrown = Tap();
    const double caught = StepUntil([&] { return enemy.victim->hooked == 1; });
    EXPECT_LE(caught - thrown, kFrame + 1e-6);
    bool flew = false;
    const double home = StepUntil([&] {
        flew = flew || Shown(attack->HookFlyEffect) || HookZ() != rest;
        return state() == States::PlayerInput;
    });
    EXPECT_FALSE(flew);
    EXPECT_NEAR(home - caught, 0.2 + 0.4, kFrame + 1e-6);
    EXPECT_EQ(enemy.victim->died, 1);
    EXPECT_EQ(player->CharacterData->Score, 1);
}

// Who wears the crown after the player's catch. The rival registered before the player, so the
// player wins a tie.
struct CrownCase {
    const char* name;
    int rivalScore;
    bool rivalBodyShown;
    bool playerCrown;
    bool rivalCrown;
};
void PrintTo(const CrownCase& c, std::ostream* os) { *os << c.name; }

class CrownAfterACatch : public PlayerTest, public testing::WithParamInterface<CrownCase> {};

TEST_P(CrownAfterACatch, GoesToTheLeaderAlone) {
    const CrownCase& c = GetParam();
    TestCharacter rival = Bot("Enemy", {10, 0, 10}, 0.0f, c.rivalScore);
    rival.crown->SetActive(true);
    rival.victim->RootGO->SetActive(c.rivalBodyShown);
    Bot("Enemy", {0, 0, kOnTheWayOut}, 180.0f);  // the victim, on the hook's way out
    SpawnPlayer();
    Play();
    Tap();
    StepUntil([&] { return player->CharacterData->Score == 1; });
    EXPECT_EQ(attack->CrownGO->activeSelf(), c.playerCrown);
    EXPECT_EQ(rival.crown->activeSelf(), c.rivalCrown);
    rival.victim->RootGO->SetActive(true);
    EXPECT_LE(int(attack->CrownGO->activeInHierarchy()) + int(rival.crown->activeInHierarchy()), 1)
        << "never two crowns at once";
}

INSTANTIATE_TEST_SUITE_P(Leaders, CrownAfterACatch,
                         testing::Values(CrownCase{"TakesItFromTheLeader", 1, true, true, false},
                                         CrownCase{"TakesItFromALeaderWhoseBodyIsHidden", 1, false, true, false},
                                         CrownCase{"StillBehindLeavesItWithTheLeader", 5, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, CaughtDuringItsOwnThrow) {
    TestCharacter enemy = EnemyBeside();
    SpawnPlayer();
    Play();
    const glm::vec3 touchedAt = player->placement().position();
    const double thrown = Tap();
    StepUntil([&] { return now() >= thrown + 0.4; });  // the hook is on its way out
    const float before = HookZ();
    enemy.head->CanHook = true;
    t.Step();

    EXPECT_EQ(state(), States::PlayerHooked);
    EXPECT_TRUE(player->IsHooked);
    EXPECT_EQ(enemy.botEvent->told, 1);
    EXPECT_EQ(player->placement().parent(), &enemy.head->placement());
    EXPECT_TRUE(glm::all(glm::epsilonEqual(player->placement().position(), touchedAt, 1e-4f)))
        << "the player stays where it was touched";
    EXPECT_NE(t.world.Find("ImpactEffect"), nullptr);
    EXPECT_FALSE(stick->enabled());
    EXPECT_FALSE(stick->object().activeSelf());
    EXPECT_FALSE(player->GetComponent<engine::CharacterMover>()->enabled());
    // Its own throw: completed at once, rope collapsed, head off.
    EXPECT_FALSE(attack->hookStartSequence.IsActive());
    EXPECT_EQ(head->RopeRenderer->GetPosition(1), head->startLiner);
    EXPECT_FALSE(head->enabled());
    EXPECT_FALSE(head->CanHook);
    t.Step();
    EXPECT_GT(HookZ(), before) << "the throw-out jumped to its far point; the way back runs from there";
    StepUntil([&] { return log.contains("'PlayerInputTrigger' trigger is not configured for 'PlayerHooked' state."); });
    EXPECT_EQ(state(), States::PlayerHooked);
    EXPECT_EQ(player->CharacterData->Score, 0);
}

TEST_F(PlayerTest, CaughtWhilePullingInScoresItsOwnCatchAtOnce) {
    TestCharacter victim = Bot("Enemy", {0, 0, kAtTheRestingHead}, 180.0f);
    TestCharacter enemy = EnemyBeside();
    SpawnPlayer();
    Play();
    Tap();
    StepUntil([&] { return victim.victim->hooked == 1; });
    enemy.head->CanHook = true;
    t.Step();
    EXPECT_EQ(state(), States::PlayerHooked);
    EXPECT_EQ(player->CharacterData->Score, 1);
    EXPECT_EQ(victim.victim->died, 1);
}

// The respawn after the enemy's pull-in (the enemy's attack knocks the player out and detaches
// it), with the spawn point watched by a second enemy whose head keeps sweeping.
TEST_F(PlayerTest, RespawnsAfterTheDelayAndIsCapturableOnlyAtTheVeryEnd) {
    TestCharacter enemy = EnemyBeside();
    const glm::vec3 spawn{0, 0, -6};
    TestCharacter guard = Bot("Enemy", {0, 0, spawn.z + kAtTheRestingHead}, 180.0f);
    SpawnPlayer();
    player->SpawnPoint = spawn;
    Play();
    Press({1, 0});  // held through the capture
    enemy.head->CanHook = true;
    t.Step();
    ASSERT_EQ(state(), States::PlayerHooked);
    EXPECT_TRUE(input->CanMove);
    t.Step(10);
    KnockOut(*player, /*detachFromHook=*/true);
    const double died = now();
    EXPECT_EQ(state(), States::PlayerRespawn);
    EXPECT_FALSE(player->RootGO->activeSelf());
    guard.head->CanHook = true;

    const double moved = StepUntil([&] { return player->placement().position() == spawn; });
    EXPECT_NEAR(moved - died, 2.0, kFrame + 1e-6);
    EXPECT_EQ(player->placement().parent(), nullptr);
    EXPECT_FALSE(player->RootGO->activeSelf());
    EXPECT_TRUE(player->GetComponent<PlayerRespawnState>()->SpawnEffect->activeSelf());
    EXPECT_TRUE(player->GetComponent<engine::CharacterMover>()->enabled());
    EXPECT_TRUE(player->IsHooked);

    const double back = StepUntilState(States::PlayerInput);
    EXPECT_NEAR(back - moved, 0.2, kFrame + 1e-6);
    EXPECT_EQ(guard.botEvent->told, 0) << "not capturable while IsHooked is still set";
    EXPECT_TRUE(player->RootGO->activeSelf());
    EXPECT_FALSE(player->IsHooked);
    EXPECT_TRUE(head->enabled());
    EXPECT_TRUE(stick->enabled());
    EXPECT_TRUE(stick->object().activeSelf());
    EXPECT_TRUE(input->CanMove) << "the press latch survives the capture";
    EXPECT_EQ(glm::vec2(stick->Horizontal(), stick->Vertical()), glm::vec2(0, 0));
    t.Step();
    EXPECT_EQ(guard.botEvent->told, 1) << "capturable again";
}

TEST_F(PlayerTest, ARespawnUnderWayWhenTheMatchEndsStillBringsTheBodyBack) {
    TestCharacter enemy = EnemyBeside();
    SpawnPlayer();
    player->SpawnPoint = {0, 0, -6};
    Play();
    enemy.head->CanHook = true;
    t.Step();
    KnockOut(*player, /*detachFromHook=*/true);
    ASSERT_EQ(state(), States::PlayerRespawn);
    root->GameFinished.Invoke();
    EXPECT_EQ(state(), States::ExitState);
    StepUntil([&] { return player->RootGO->activeSelf(); });
    EXPECT_EQ(player->placement().position(), player->SpawnPoint);
    EXPECT_TRUE(log.contains("'PlayerRespawnedTrigger' trigger is not configured for 'ExitState' state."));
    EXPECT_EQ(state(), States::ExitState);
}

TEST_F(PlayerTest, AFingerHeldThroughTheCaptureThrowsWhenLiftedBackInPlay) {
    TestCharacter enemy = EnemyBeside();
    SpawnPlayer();
    Play();
    Press({0, 1});
    enemy.head->CanHook = true;
    t.Step();
    ASSERT_EQ(state(), States::PlayerHooked);
    KnockOut(*player, /*detachFromHook=*/true);
    StepUntilState(States::PlayerInput);
    t.Step(3);
    EXPECT_EQ(Throws(), 0u) << "still held";
    Release();
    EXPECT_EQ(Throws(), 1u);
}

// A catch made on a miss's way back is pulled in after the player has thrown again: the old
// pull-in scores, but the newer throw keeps its state and its sweep, and ends on its own time
// whether the old pull-in ends during its flight out or on its way back.
struct StaleCase {
    const char* name;
    float impactDelay;
};
void PrintTo(const StaleCase& c, std::ostream* os) { *os << c.name; }

class EarlierPullIn : public PlayerTest, public testing::WithParamInterface<StaleCase> {};

TEST_P(EarlierPullIn, LeavesTheNewerThrowAlone) {
    settings->HookImpactDelay = GetParam().impactDelay;
    SpawnPlayer();
    Play();
    const double first = Tap();
    StepUntil([&] { return now() >= first + 0.25 + 0.4 + 0.1; });  // on the way back
    TestCharacter enemy = Bot("Enemy", {0, 0, 0}, 180.0f);
    enemy.root->placement().SetPosition(head->placement().position() + glm::vec3(0, -1, 1.2f));
    const double caught = StepUntil([&] { return enemy.victim->hooked == 1; });
    StepUntilState(States::PlayerInput);  // the first throw's way back ends first
    EXPECT_TRUE(head->Target);
    const double second = Tap();
    ASSERT_LT(second, caught + settings->HookImpactDelay + 0.4) << "the old pull-in has not ended yet";

    double back = -1, scored = -1;
    States atScore = States::Default;
    bool sweepingAtScore = false;
    StepUntil([&] {
        if (back < 0 && state() == States::PlayerInput) back = now();
        if (scored < 0 && player->CharacterData->Score == 1) {
            scored = now();
            atScore = state();
            sweepingAtScore = head->CanHook;
        }
        return back >= 0 && scored >= 0;
    });
    EXPECT_NEAR(back - second, 0.25 + 0.4 + 0.4, kFrame + 1e-6) << "the newer throw ends on its own time";
    EXPECT_LT(scored, back);
    EXPECT_EQ(atScore, States::PlayerAttack) << "the old pull-in does not end the newer throw";
    EXPECT_TRUE(sweepingAtScore) << "nor stops its sweep";
    EXPECT_EQ(enemy.victim->died, 1);
    EXPECT_FALSE(head->Target);
    EXPECT_EQ(Throws(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Timings, EarlierPullIn,
                         testing::Values(StaleCase{"EndsDuringTheNewThrowOut", 0.4f},
                                         StaleCase{"EndsDuringTheNewWayBack", 0.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A throw belongs to the player's attack state: with that component destroyed mid-throw (the
// player and its hook stay), the throw's tweens stop and none of its callbacks runs into the freed
// state (each of them would end the throw: back to PlayerInput, a catch scored).
struct ThrowMoment {
    const char* name;
    bool catchOne;  // an enemy on the way out is caught
    double after;   // seconds after the release
};
void PrintTo(const ThrowMoment& m, std::ostream* os) { *os << m.name; }

class AttackStateDestroyedMidThrow : public PlayerTest, public testing::WithParamInterface<ThrowMoment> {};

TEST_P(AttackStateDestroyedMidThrow, TheThrowStopsWithoutCallingIntoIt) {
    const ThrowMoment& m = GetParam();
    TestCharacter enemy = Bot("Enemy", m.catchOne ? glm::vec3(0, 0, kOnTheWayOut) : glm::vec3(10, 0, -10), 180.0f);
    SpawnPlayer();
    Play();
    const double thrown = Tap();
    StepUntil([&] { return now() >= thrown + m.after; });
    ASSERT_EQ(enemy.victim->hooked, m.catchOne ? 1 : 0);
    auto& tweens = t.world.System<engine::tween::TweenSystem>();
    ASSERT_GT(tweens.activeCount(), 0) << "the throw is under way";

    t.world.Destroy(*attack);
    t.Step();
    ASSERT_EQ(tweens.activeCount(), 0) << "the throw's tweens stop with the state";
    const float stoppedAt = HookZ();
    t.StepSeconds(2.0);  // long after the throw would have ended
    EXPECT_EQ(state(), States::PlayerAttack) << "no callback of the throw ended it";
    EXPECT_EQ(player->CharacterData->Score, 0);
    EXPECT_EQ(HookZ(), stoppedAt);
}

INSTANTIATE_TEST_SUITE_P(Moments, AttackStateDestroyedMidThrow,
                         testing::Values(ThrowMoment{"FlyingOut", false, 0.25 + 0.2},
                                         ThrowMoment{"ComingHome", false, 0.25 + 0.4 + 0.2},
                                         ThrowMoment{"PullingInACatch", true, 0.25 + 0.115 + 0.1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
