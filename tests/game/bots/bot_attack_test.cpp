// Bots throwing: headings on each side's arc, the timelines of a miss and of a catch (score,
// knock-out, crown, respawn), a bot caught in mid-walk, the end of the match during a respawn, and
// a pull-in of an earlier throw ending during a newer one.

#include "bot_arena.h"
#include "engine/camera/look_rotation.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace {

using bots_test::Bot;
using bots_test::BotArena;
using bots_test::States;
using bots_test::Triggers;

// Tolerances are written in multiples of this frame, so 1.5 * kFrame allows an event to be seen
// 0.03 s off, and 2 * kFrame added to a wait gives it two frames to spare.
constexpr float kFrame = 0.02f;

// std::fmod keeps the sign of its first argument and leaves a value strictly between -360 and 360,
// so one correction is enough: 350 becomes -10, -190 becomes 170, and -180 becomes 180 because the
// lower end is open.
float Wrap(float degrees) {  // into (-180, 180]
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

class BotAttackTest : public testing::Test, public BotArena {
  protected:
    // A fresh fixture is built for each test, so every test draws from the same random sequence
    // whatever ran before it. The seed is set after the arena base has been constructed.
    BotAttackTest() { engine::random::Seed(99); }

    // Steps until `bot` enters BotAttack; returns the time of the entry.
    double UntilThrow(Bot& bot) {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void.
        // On a timeout the failure is recorded and the test goes on with the current time.
        EXPECT_TRUE(StepUntil([&] { return bot.state() == States::BotAttack; }, 30.0));
        return now();
    }

    // A bot of the other side standing still (in BotMove, its wandering stopped) on the line
    // `thrower` is about to throw along, `distance` units ahead of it; the thrower has just entered
    // BotAttack and knows its heading.
    Bot& StandOnTheThrowLine(Bot& thrower, float distance, std::string nick) {
        // A heading is measured from +z towards +x, hence the sine on x and the cosine on z:
        // heading 30 at distance 4 gives an offset of about (2, 0, 3.46).
        const float h = glm::radians(thrower.attack->lastHeading());
        const glm::vec3 at = thrower.position() + distance * glm::vec3(std::sin(h), 0, std::cos(h));
        // Callers go on using their references to earlier bots after this call, so adding a bot
        // must not move the ones already stored.
        Bot& victim = AddBot(!thrower.controller->IsAlliace, at, std::move(nick));
        tw.Step();  // its start: the match is on, so it is wandering at once
        EXPECT_EQ(victim.state(), States::BotMove);
        // Stopping the routines leaves the state at BotMove. The victim therefore stays on the
        // line, yet can still enter BotHooked the way a wandering bot does.
        victim.move->StopRoutines();
        return victim;
    }
};

// Puts the head of `thrower` (standing still, its wandering stopped) mid-throw right behind
// `victim`, facing along `facing`, and steps one frame: its sweep catches the victim.
void CatchFromBehind(Bot& thrower, Bot& victim, glm::vec3 facing) {
    // The thrower never enters BotAttack here: only the hook's placement and CanHook are set by
    // hand, so the catch depends on neither a random heading nor the turn time.
    thrower.move->StopRoutines();
    thrower.agent->SetEnabled(false);
    engine::Placement& hook = thrower.attack->Hook->placement();
    // `facing` has to be of unit length for the 0.9 to be a distance. With the victim at (0, 0,
    // -9) and facing +z, the hook lands at (0, 1, -9.9), pointing at the victim's back.
    hook.SetPosition(victim.position() + glm::vec3(0, 1, 0) - 0.9f * facing);
    hook.SetRotation(engine::LookRotation(facing));
    thrower.head->CanHook = true;
    victim.root->world().Tick(kFrame);
}

// Allies throw around +z and enemies around 180 degrees, since each side stands across z = 0 from
// the other. The enemy arc runs past 180 to 200, so a recorded heading is not wrapped.
struct ArcCase {
    const char* name;
    bool ally;
    float min, max;
};

class HeadingArc : public BotAttackTest, public testing::WithParamInterface<ArcCase> {};

TEST_P(HeadingArc, StaysOnTheSidesArcOverManyThrowsAndTheBotTurnsToIt) {
    const ArcCase& c = GetParam();
    Bot& bot = AddBot(c.ally, {0, 0, c.ally ? -9.0f : 9.0f});
    tw.Step();
    float lo = 1e9f, hi = -1e9f;
    // OnEntered is called directly, with no step between the calls, so 500 throws begin at the
    // same instant. Were the headings spread evenly over the 62 degrees, all of them would miss a
    // given 2-degree end band with a chance of about (60/62)^500, less than one in a million.
    for (int i = 0; i < 500; ++i) {
        bot.attack->OnEntered(nullptr);
        const float h = bot.attack->lastHeading();
        ASSERT_GE(h, c.min);
        ASSERT_LE(h, c.max);
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    EXPECT_LT(lo, c.min + 2.0f);
    EXPECT_GT(hi, c.max - 2.0f);
    // Only the last throw is current; after its turn the bot faces its heading.
    tw.StepSeconds(settings->BotRotationSpeedToHook + 2 * kFrame);
    // The difference is wrapped because one direction has several angles: a yaw of -160 and a
    // heading of 200 differ by -360, which wraps to 0.
    EXPECT_NEAR(Wrap(bots_test::Yaw(bot.root->placement()) - bot.attack->lastHeading()), 0.0f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Sides, HeadingArc,
                         testing::Values(ArcCase{"Allies", true, -22.0f, 40.0f},
                                         ArcCase{"Enemies", false, 140.0f, 200.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BotAttackTest, AMissFliesOutAndBackThenTheBotWandersAgain) {
    Bot& bot = AddBot(true, {0, 0, -9});
    StartMatch();
    const double t0 = UntilThrow(bot);
    const engine::Placement& hook = bot.attack->Hook->placement();
    // Copied at the entry, before the hook has left, as the reference for both the reach and the
    // return.
    const glm::vec3 rest = hook.localPosition();
    // Negative means that the hook has not been thrown yet, so the checks made at the moment of
    // the throw run just once.
    double thrown = -1.0;
    float farthest = rest.z;
    bool sweepingOnTheWayBack = false;
    // The three-second limit keeps a throw that never comes home from looping for ever; the state
    // assertion after the loop then reports it.
    while (bot.state() == States::BotAttack && now() - t0 < 3.0) {
        tw.Step();
        if (thrown < 0.0 && bot.head->CanHook) {
            thrown = now() - t0;
            EXPECT_TRUE(bot.flyEffect->activeSelf());
            EXPECT_TRUE(bot.attack->HookAnimator->enabled());
            EXPECT_TRUE(bot.animator->IsTriggerSet("Hook"));
        }
        // Half a unit behind the farthest point so far means the hook is surely returning. The
        // state is tested again because the last step may already have put the bot in BotMove,
        // where CanHook is cleared.
        if (hook.localPosition().z < farthest - 0.5f && bot.state() == States::BotAttack)
            sweepingOnTheWayBack = sweepingOnTheWayBack || (bot.head->CanHook && bot.animator->IsTriggerSet("HookEnd"));
        farthest = std::max(farthest, hook.localPosition().z);
    }
    ASSERT_EQ(bot.state(), States::BotMove);
    EXPECT_NEAR(thrown, settings->BotRotationSpeedToHook, 1.5 * kFrame);
    // The position is sampled once a frame, so this tight tolerance also requires the hook to be
    // seen at full reach in some frame, not just near it.
    EXPECT_NEAR(farthest, rest.z + settings->HookDistance, 1e-3f);
    EXPECT_TRUE(sweepingOnTheWayBack) << "CanHook stays set while the hook comes back";
    // A miss runs through three stages in a row: the turn, the flight out and the flight back. The
    // time is counted from the entry into BotAttack, so the turn is included.
    const double expected = settings->BotRotationSpeedToHook + settings->StartHookTime + settings->EndHookTime;
    EXPECT_NEAR(now() - t0, expected, 1.5 * kFrame);
    EXPECT_FALSE(bot.head->CanHook);
    EXPECT_FALSE(bot.flyEffect->activeSelf());
    EXPECT_FALSE(bot.attack->HookAnimator->enabled());
    EXPECT_TRUE(bot.animator->IsTriggerSet("Idle"));
    EXPECT_LE(glm::distance(hook.localPosition(), rest), 1e-4f);
    EXPECT_EQ(bot.record->Score, 0);
}

TEST_F(BotAttackTest, AnAllyCatchesAnEnemyScoresTakesTheCrownAndTheEnemyRespawns) {
    Bot& ally = AddBot(true, {0, 0, -4}, "ally");
    // A former leader whose crown is still set inside its hidden body.
    Bot& former = AddBot(false, {12, 0, 12}, "former");
    former.crown->SetActive(true);
    former.body->SetActive(false);
    StartMatch();
    // One step lets the former leader start and begin wandering; only then is there a routine to
    // stop on the next line.
    tw.Step();
    former.move->StopRoutines();
    UntilThrow(ally);
    Bot& enemy = StandOnTheThrowLine(ally, 4.0f, "enemy");

    ASSERT_TRUE(StepUntil([&] { return enemy.state() == States::BotHooked; }, 2.0));
    const double caught = now();
    EXPECT_TRUE(enemy.controller->IsHooked);
    EXPECT_EQ(ally.head->Target.get(), enemy.root);
    // Being a child of the hook head is what brings the victim home: it keeps a fixed local offset
    // while the hook's own movement carries it.
    EXPECT_EQ(enemy.root->placement().parent(), &ally.head->placement());
    EXPECT_LE(glm::distance(enemy.root->placement().localPosition(), glm::vec3(0, 0.25f, 0)), 1e-5f);
    EXPECT_FALSE(enemy.circle->activeSelf());
    EXPECT_TRUE(enemy.animator->IsTriggerSet("TakeHook"));
    EXPECT_FALSE(enemy.agent->enabled());
    EXPECT_FALSE(enemy.head->enabled());
    EXPECT_NE(tw.world.Find("ImpactEffect"), nullptr);

    ASSERT_TRUE(StepUntil([&] { return enemy.state() == States::BotRespawn; }, 2.0));
    // Counted from the catch, not from the throw: the pull-in takes the full EndHookTime even
    // though the hook was stopped after about 4 units.
    EXPECT_NEAR(now() - caught, settings->EndHookTime, 2.5 * kFrame);
    EXPECT_EQ(ally.record->Score, 1);
    EXPECT_EQ(enemy.record->Score, 0);
    EXPECT_FALSE(enemy.body->activeSelf());
    EXPECT_EQ(enemy.root->placement().parent(), nullptr) << "detached from the hook head";
    const engine::SceneObject* death = tw.world.Find("DeathEffect");
    ASSERT_NE(death, nullptr);
    EXPECT_LE(glm::distance(death->placement().position(), enemy.position()), 1e-3f);
    EXPECT_EQ(ally.state(), States::BotMove);
    EXPECT_FALSE(ally.head->Target);
    EXPECT_TRUE(ally.crown->activeSelf());
    // activeSelf reads the crown's own flag, so this fails if the crown is merely out of sight
    // inside the hidden body. Left set, it would show again together with the body.
    EXPECT_FALSE(former.crown->activeSelf()) << "a new leader hides every other crown";

    // Both waits of the respawn are measured from here, so the second expectation is the sum of
    // RespawnDelay and kShowDelay.
    const double knockedOut = now();
    ASSERT_TRUE(StepUntil([&] { return enemy.spawnEffect->activeSelf(); }, 5.0));
    EXPECT_NEAR(now() - knockedOut, settings->RespawnDelay, 2.5 * kFrame);
    EXPECT_FALSE(enemy.body->activeSelf()) << "the effect comes first, where the bot still is";
    ASSERT_TRUE(StepUntil([&] { return enemy.state() == States::BotMove; }, 1.0));
    EXPECT_NEAR(now() - knockedOut, settings->RespawnDelay + BotRespawnState::kShowDelay, 2.5 * kFrame);
    EXPECT_TRUE(enemy.body->activeSelf());
    EXPECT_FALSE(enemy.controller->IsHooked);
    EXPECT_TRUE(enemy.agent->enabled());
    // The tolerance is wide because the bot is already in BotMove and may have taken its first
    // steps away from the spawn point.
    EXPECT_LE(glm::distance(enemy.position(), enemy.controller->SpawnPoint), 0.2f);
    EXPECT_FALSE(enemy.circle->activeSelf()) << "hidden for the rest of the match";
}

TEST_F(BotAttackTest, ABotCaughtMidWalkStopsWanderingAndReleasesItsPointThenRespawnsAfterTheEnd) {
    Bot& thrower = AddBot(false, {10, 0, 10}, "thrower");
    Bot& victim = AddBot(true, {0, 0, -9}, "victim");
    StartMatch();
    // Waiting for real speed ensures that the catch interrupts a walk, and gives a velocity long
    // enough to be normalized into a direction below.
    ASSERT_TRUE(StepUntil([&] { return glm::length(victim.agent->velocity()) > 1.0f; }, 3.0));
    ASSERT_EQ(victim.state(), States::BotMove);
    ASSERT_TRUE(victim.move->IsRoutineRunning(victim.move->moveRoutine()));
    thrower.move->StopRoutines();  // its claim goes: only the victim's is left
    ASSERT_EQ(points->CurrentPoins.size(), 1u) << "the victim's point";

    CatchFromBehind(thrower, victim, glm::normalize(victim.agent->velocity()));

    ASSERT_EQ(victim.state(), States::BotHooked);
    EXPECT_FALSE(victim.move->IsRoutineRunning(victim.move->moveRoutine()));
    EXPECT_TRUE(points->CurrentPoins.empty()) << "a stopped move releases its claim";
    EXPECT_FALSE(victim.agent->enabled());
    EXPECT_FALSE(victim.head->enabled());
    // The rope's far end is put back at its start, so no stretched rope is left behind once the
    // head is disabled.
    EXPECT_EQ(victim.rope->GetPosition(1), victim.head->startLiner);

    ASSERT_TRUE(StepUntil([&] { return victim.state() == States::BotRespawn; }, 2.0));
    EXPECT_EQ(thrower.record->Score, 1);
    // Capturing starts before the match ends, so the trigger refused at the end of the respawn is
    // sure to be in the log.
    engine::log::Capture log;
    root->GameFinished.Invoke();
    EXPECT_EQ(victim.state(), States::BotEndGame);
    tw.StepSeconds(settings->RespawnDelay + BotRespawnState::kShowDelay + 2 * kFrame);
    EXPECT_TRUE(victim.body->activeSelf()) << "the respawn under way still brings it back";
    EXPECT_FALSE(victim.controller->IsHooked);
    // Far tighter than in the catch test above, since a bot in BotEndGame does not wander off
    // after being put back.
    EXPECT_LE(glm::distance(victim.position(), victim.controller->SpawnPoint), 1e-3f);
    EXPECT_EQ(victim.state(), States::BotEndGame);
    // The respawn still fires its trigger when done. The refusal is what keeps the bot in
    // BotEndGame instead of sending it wandering again.
    EXPECT_TRUE(log.contains("'BotRespawnedTrigger' trigger is not configured for 'BotEndGame' state."));
}

TEST_F(BotAttackTest, APullInEndingDuringANewerThrowScoresButLeavesThatThrowAlone) {
    Bot& ally = AddBot(true, {0, 0, -4}, "ally");
    StartMatch();
    UntilThrow(ally);
    Bot& enemy = StandOnTheThrowLine(ally, 4.0f, "enemy");
    ASSERT_TRUE(StepUntil([&] { return enemy.state() == States::BotHooked; }, 2.0));

    // Back to wandering and straight into a newer throw while the catch is still coming home.
    ally.controller->Fire(Triggers::BotMoveTrigger);
    ally.controller->Fire(Triggers::BotAttackTrigger);
    // A chain is not ended by leaving BotMove, as a bot in BotEndGame finishes its own. The one
    // begun two lines up is stopped so that it cannot walk the ally about or fire BotAttackTrigger
    // during the throw.
    ally.move->StopRoutines();
    ASSERT_EQ(ally.state(), States::BotAttack);
    ASSERT_TRUE(StepUntil([&] { return enemy.state() == States::BotRespawn; }, 2.0));
    EXPECT_EQ(ally.record->Score, 1) << "the earlier throw still scores";
    EXPECT_FALSE(enemy.body->activeSelf());
    EXPECT_EQ(ally.state(), States::BotAttack) << "no BotMoveTrigger out of the newer throw";
    // The end of the earlier pull-in must not do the cleanup of a finished throw here: clearing
    // CanHook would make the newer hook fly through everyone, and the effect would vanish in
    // mid-flight.
    EXPECT_TRUE(ally.head->CanHook) << "the newer throw is flying";
    EXPECT_TRUE(ally.flyEffect->activeSelf());
}

TEST_F(BotAttackTest, AVictimOfAnEarlierThrowStillOnTheHeadDoesNotHoldTheNewerThrowOut) {
    // Set before any throw begins, so that the first pull-in already uses it. The victim is then
    // still attached when the newer hook reaches its full distance.
    settings->EndHookTime = 2.0f;  // the pull-in outlasts the newer throw's turn and throw-out
    Bot& ally = AddBot(true, {0, 0, -4}, "ally");
    StartMatch();
    UntilThrow(ally);
    Bot& enemy = StandOnTheThrowLine(ally, 4.0f, "enemy");
    ASSERT_TRUE(StepUntil([&] { return enemy.state() == States::BotHooked; }, 2.0));
    ally.controller->Fire(Triggers::BotMoveTrigger);
    ally.controller->Fire(Triggers::BotAttackTrigger);
    ally.move->StopRoutines();

    ASSERT_TRUE(StepUntil([&] { return ally.state() == States::BotMove; }, 5.0)) << "the newer throw came back";
    EXPECT_EQ(enemy.state(), States::BotRespawn);
    // The victim counts once, for the throw that caught it, and not again when the newer throw
    // comes back.
    EXPECT_EQ(ally.record->Score, 1);
    EXPECT_FALSE(ally.head->Target);
}

TEST_F(BotAttackTest, ABotCaughtDuringItsOwnThrowStopsSweepingAndItsLateTriggerIsRefused) {
    Bot& thrower = AddBot(false, {10, 0, 12}, "thrower");
    Bot& victim = AddBot(true, {0, 0, -9}, "victim");
    StartMatch();
    // CanHook turns true only after the turn, so this waits past the entry into BotAttack to the
    // flight itself.
    ASSERT_TRUE(StepUntil([&] { return victim.head->CanHook; }, 30.0)) << "the victim's hook is flying";
    engine::log::Capture log;
    CatchFromBehind(thrower, victim, victim.root->placement().forward());

    ASSERT_EQ(victim.state(), States::BotHooked);
    EXPECT_FALSE(victim.head->CanHook);
    EXPECT_FALSE(victim.head->enabled());
    EXPECT_TRUE(victim.animator->IsTriggerSet("TakeHook"));
    EXPECT_TRUE(victim.attack->Hook->placement().localPosition().z > 0.6f) << "its own hook is still out";
    // Its own throw runs on to its end; the trigger it fires then is refused.
    ASSERT_TRUE(StepUntil(
        [&] {
            // Two messages are accepted because two timelines race: the victim's own throw may end
            // while it is still being pulled in, or after the knock-out has moved it to
            // BotRespawn.
            return log.contains("'BotMoveTrigger' trigger is not configured for 'BotHooked' state.") ||
                   log.contains("'BotMoveTrigger' trigger is not configured for 'BotRespawn' state.");
        },
        2.0));
    EXPECT_EQ(victim.record->Score, 0);
    EXPECT_FALSE(victim.head->Target);
}

// A throw belongs to the bot's attack state: with that component destroyed mid-throw (the bot
// and its hook stay), the throw's tweens stop and none of its callbacks runs into the freed state.
struct ThrowMoment {
    const char* name;
    // Used as an index into phaseStart in the test below, so the values must stay in step with
    // that array.
    int phase;  // 0 turning, 1 the hook flying out, 2 the hook coming home
};
// gtest finds this by argument-dependent lookup and prints the name in failure messages; without
// it, it would dump the bytes of the struct.
void PrintTo(const ThrowMoment& m, std::ostream* os) { *os << m.name; }

class AttackStateDestroyedMidThrow : public BotAttackTest, public testing::WithParamInterface<ThrowMoment> {};

TEST_P(AttackStateDestroyedMidThrow, TheThrowStopsWithoutCallingIntoIt) {
    Bot& bot = AddBot(true, {0, 0, -9});
    StartMatch();
    const double t0 = UntilThrow(bot);
    const double phaseStart[] = {0.0, settings->BotRotationSpeedToHook,
                                 settings->BotRotationSpeedToHook + settings->StartHookTime};
    // A tenth of a second into the phase is clear of its boundary, provided that each phase lasts
    // longer than that.
    StepUntil([&] { return now() >= t0 + phaseStart[GetParam().phase] + 0.1; }, 5.0);
    auto& tweens = tw.world.System<engine::tween::TweenSystem>();
    // The count covers the whole world, but this bot is alone in it, so the tweens counted belong
    // to its throw. Without this check the later zero could be reached with no throw running.
    ASSERT_GT(tweens.activeCount(), 0) << "the throw is under way";
    // Fetched before the destruction, because bot.attack must not be used afterwards, while the
    // hook itself lives on.
    const engine::Placement& hook = bot.attack->Hook->placement();
    const bool canHook = bot.head->CanHook;

    tw.world.Destroy(*bot.attack);
    tw.Step();
    ASSERT_EQ(tweens.activeCount(), 0) << "the throw's tweens stop with the state";
    const glm::vec3 stoppedAt = hook.localPosition();
    tw.StepSeconds(2.0);  // long after the throw would have ended
    // Compared with the value at the moment of destruction rather than a fixed one, since it
    // differs by phase: not yet set while turning, set while the hook flies.
    EXPECT_EQ(bot.head->CanHook, canHook) << "no callback of the throw ran";
    EXPECT_EQ(hook.localPosition(), stoppedAt);
}

INSTANTIATE_TEST_SUITE_P(Moments, AttackStateDestroyedMidThrow,
                         testing::Values(ThrowMoment{"Turning", 0}, ThrowMoment{"FlyingOut", 1},
                                         ThrowMoment{"ComingHome", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
