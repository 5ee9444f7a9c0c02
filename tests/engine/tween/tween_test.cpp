/*
 * Checks single tweens from creation to disposal: timing, loops, control through handles,
 * destroyed targets and owners, and rotation. The update after creation starts a timed tween
 * without advancing it, so many tests call Step once and then StepFor, and count elapsed time from
 * there. Many moves run linearly from 0 to 10 in one second, so that x shows the elapsed time
 * directly. Tests that loop over cases or modes build a new TestWorld for each, which keeps clocks
 * and leftover tweens apart.
 */
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "step_util.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::RotateMode;
using engine::tween::TweenSystem;
using testing_support::TestWorld;

struct TweenFixture : ::testing::Test {
    // Declared first because the members below are initialised from it, in this order.
    TestWorld t;
    TweenSystem& tweens = t.world.System<TweenSystem>();
    engine::SceneObject& obj = t.Create("target");
    engine::Placement& p = obj.placement();
    float x() const { return p.localPosition().x; }
};

using TweenTiming = TweenFixture;

TEST_F(TweenTiming, StartsInTheFrameItWasCreatedAndEndsAfterDelayPlusDuration) {
    bool done = false;
    tweens.LocalMove(p, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { done = true; });
    t.Step();  // started: not advanced
    EXPECT_FLOAT_EQ(x(), 0.0f);
    tween_test::StepFor(t, 0.5);  // delay over
    EXPECT_NEAR(x(), 0.0f, 1e-4f);
    tween_test::StepFor(t, 0.5);
    EXPECT_NEAR(x(), 5.0f, 1e-3f);
    // 0.98 s of the move have now passed, so it must still be running; the single Step after the
    // check supplies the last 0.02.
    tween_test::StepFor(t, 0.48);
    EXPECT_FALSE(done);
    t.Step();
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(x(), 10.0f);
}

TEST_F(TweenTiming, StartValueIsReadWhenTheDelayHasPassed) {
    tweens.LocalMove(p, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.2f);
    t.Step();
    p.SetLocalPosition({4, 0, 0});  // moved during the delay
    tween_test::StepFor(t, 0.2);
    tween_test::StepFor(t, 0.5);
    // Halfway from 4 to 10 is 7. A start value read at creation would give 5 instead.
    EXPECT_NEAR(x(), 7.0f, 1e-3f);
}

TEST_F(TweenTiming, ZeroDurationTakesEffectAtTheNextUpdate) {
    // Unlike a timed tween, which only starts in its first update, this one starts, reaches its
    // end and is disposed in the same Step.
    auto tw = tweens.LocalMove(p, {3, 0, 0}, 0.0f);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    t.Step();
    EXPECT_FLOAT_EQ(x(), 3.0f);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTiming, TweenStartedByACallbackRunsFromTheSameUpdate) {
    // The way back is created inside the completion callback, while the tween system is still in
    // its update, so creating tweens there has to work.
    tweens.LocalMove(p, {1, 0, 0}, 0.1f).SetEase(Ease::Linear).OnComplete([this] {
        tweens.LocalMove(p, {0, 0, 0}, 0.1f).SetEase(Ease::Linear).OnComplete([this] { p.SetLocalScale({2, 2, 2}); });
    });
    tween_test::StepFor(t, 0.12);  // out, ending in frame 6; the way back starts in that update
    EXPECT_FLOAT_EQ(x(), 1.0f);
    t.Step();
    // One frame is 0.02 of 0.1 s, a fifth of the way from 1 back to 0. If the new tween had
    // started an update later, x would still be 1 here.
    EXPECT_NEAR(x(), 0.8f, 1e-3f);
    tween_test::StepFor(t, 0.08);
    EXPECT_FLOAT_EQ(p.localScale().x, 2.0f);
}

TEST_F(TweenTiming, OnUnscaledTimeATweenRunsWhileGameTimeIsPaused) {
    engine::SceneObject& menu = t.Create("menu");
    tweens.LocalMove(p, {10, 0, 0}, 0.2f).SetEase(Ease::Linear);
    tweens.LocalMove(menu.placement(), {10, 0, 0}, 0.2f).SetEase(Ease::Linear).SetUnscaledTime();
    auto sequence = tweens.NewSequence();
    sequence.Append(tweens.Scale(menu.placement(), {2, 2, 2}, 0.2f).SetEase(Ease::Linear));
    // Set on the sequence alone; the nested scale tween follows the sequence's time and needs no
    // setting of its own.
    sequence.SetUnscaledTime();
    t.world.clock().timeScale = 0.0f;  // paused
    t.Step();
    tween_test::StepFor(t, 0.1);
    EXPECT_FLOAT_EQ(x(), 0.0f) << "game time stands still";
    EXPECT_NEAR(menu.placement().localPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(menu.placement().localScale().x, 1.5f, 1e-3f) << "a sequence on unscaled time";
    t.world.clock().timeScale = 0.5f;  // slowed: game time at half speed, the menu's at full
    tween_test::StepFor(t, 0.1);
    // The 0.1 s at half speed give 0.05 s of game time, a quarter of the 0.2 s move. The paused
    // frames before added nothing, while the menu has had its full 0.2 s.
    EXPECT_NEAR(x(), 2.5f, 1e-3f);
    EXPECT_FLOAT_EQ(menu.placement().localPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(menu.placement().localScale().x, 2.0f);
}

TEST(TweenEase, UnsetMeansTheDefaultEase) {
    TestWorld t;
    auto& tweens = t.world.System<TweenSystem>();
    auto& a = t.Create("a").placement();
    auto& b = t.Create("b").placement();
    // One tween leaves its ease alone and the other sets Unset explicitly; both must follow the
    // default curve.
    tweens.LocalMove(a, {1, 0, 0}, 1.0f);
    tweens.LocalMove(b, {1, 0, 0}, 1.0f).SetEase(Ease::Unset);
    t.Step();
    tween_test::StepFor(t, 0.5);
    EXPECT_NEAR(a.localPosition().x, engine::tween::Evaluate(engine::tween::kDefaultEase, 0.5f), 1e-3f);
    EXPECT_NEAR(b.localPosition().x, a.localPosition().x, 1e-6f);
}

using TweenLoops = TweenFixture;

TEST_F(TweenLoops, LoopTypesAtSampleTimes) {
    struct Case {
        LoopType type;
        int loops;
        float at;  // seconds after the start, loops of 1 s from 0 to 10
        float x;
        bool active;
    };
    // Yoyo at 1.25 s is a quarter into its way back, 10 - 2.5 = 7.5, and after two loops it rests
    // at 0. Incremental adds 10 for each finished loop, so 2.5 s give 20 + 5 = 25. The endless
    // Yoyo at 11.5 s is in its twelfth loop, a way back, and halfway gives 5.
    const Case cases[] = {
        {LoopType::Restart, 3, 1.5f, 5.0f, true},      {LoopType::Restart, 3, 3.2f, 10.0f, false},
        {LoopType::Yoyo, 2, 1.25f, 7.5f, true},        {LoopType::Yoyo, 2, 2.2f, 0.0f, false},
        {LoopType::Incremental, 3, 2.5f, 25.0f, true}, {LoopType::Incremental, 3, 3.2f, 30.0f, false},
        {LoopType::Restart, 0, 1.2f, 10.0f, false},  // 0 loops: once
        {LoopType::Restart, -1, 10.5f, 5.0f, true},  // endless
        {LoopType::Yoyo, -3, 11.5f, 5.0f, true},     // below -1: endless too
    };
    for (const Case& c : cases) {
        TestWorld w;
        auto& tw = w.world.System<TweenSystem>();
        auto& pl = w.Create().placement();
        auto h = tw.LocalMove(pl, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        w.Step();
        // The coarser step of 0.05 s lands on each sample time in a whole number of frames, for
        // example 25 for 1.25 s.
        tween_test::StepFor(w, c.at, 0.05f);
        EXPECT_NEAR(pl.localPosition().x, c.x, 1e-2f) << int(c.type) << " loops " << c.loops << " at " << c.at;
        EXPECT_EQ(h.IsActive(), c.active) << int(c.type) << " loops " << c.loops;
    }
}

using TweenControl = TweenFixture;

TEST_F(TweenControl, KillAndCompleteWithAndWithoutCallbacks) {
    struct Case {
        const char* name;
        void (*op)(engine::tween::Tween&);
        float x;
        int callbacks;
    };
    // Kill leaves the value at the halfway point unless told to complete, while Complete jumps to
    // the end. Complete runs the callback by default and skips it when passed false.
    const Case cases[] = {
        {"kill", [](engine::tween::Tween& h) { h.Kill(); }, 5.0f, 0},
        {"kill completing", [](engine::tween::Tween& h) { h.Kill(true); }, 10.0f, 1},
        {"complete", [](engine::tween::Tween& h) { h.Complete(); }, 10.0f, 1},
        {"complete without callbacks", [](engine::tween::Tween& h) { h.Complete(false); }, 10.0f, 0},
    };
    for (const Case& c : cases) {
        TestWorld w;
        auto& tw = w.world.System<TweenSystem>();
        auto& pl = w.Create().placement();
        int calls = 0;
        auto h = tw.LocalMove(pl, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
        w.Step();
        tween_test::StepFor(w, 0.5);
        c.op(h);
        EXPECT_NEAR(pl.localPosition().x, c.x, 1e-3f) << c.name;
        EXPECT_EQ(calls, c.callbacks) << c.name;
        EXPECT_FALSE(h.IsActive()) << c.name;
        // Runs well past the planned end at 1 s, so a tween that was still alive would show up as
        // a changed position.
        tween_test::StepFor(w, 1.0);
        EXPECT_NEAR(pl.localPosition().x, c.x, 1e-3f) << c.name << ": nothing moves afterwards";
        c.op(h);  // on a disposed tween: nothing
        EXPECT_EQ(calls, c.callbacks) << c.name;
    }
}

TEST_F(TweenControl, CompletingAnEndlessTweenStopsAtTheEndOfItsCurrentLoop) {
    auto h = tweens.LocalMove(p, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    t.Step();
    tween_test::StepFor(t, 1.5);
    // After 1.5 s the second loop is under way, from 10 to 20. An endless tween has no last loop
    // to jump to, so completing it takes the end of this one.
    h.Complete();
    EXPECT_NEAR(x(), 20.0f, 1e-3f);
}

TEST_F(TweenControl, KillByTargetStopsOnlyThatObjectsTweens) {
    auto& other = t.Create("other").placement();
    auto a = tweens.LocalMove(p, {10, 0, 0}, 1.0f);
    auto b = tweens.Scale(p, {2, 2, 2}, 1.0f);
    auto c = tweens.LocalMove(other, {10, 0, 0}, 1.0f);
    t.Step();
    tween_test::StepFor(t, 0.5);
    // The position is recorded because the default ease makes the value at this point less obvious
    // than with a linear move.
    const float at = x();
    EXPECT_EQ(tweens.Kill(p), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    tween_test::StepFor(t, 0.2);
    EXPECT_FLOAT_EQ(x(), at);
}

TEST_F(TweenControl, SettingsAfterTheStartAreIgnored) {
    auto h = tweens.LocalMove(p, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    t.Step();
    // Either setting would keep the tween active beyond 1 s if it were taken, so the checks after
    // this cover both.
    h.SetDelay(5.0f).SetLoops(3);
    tween_test::StepFor(t, 1.0);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FLOAT_EQ(x(), 10.0f);
}

TEST_F(TweenControl, ARecycledSlotIsNeverReachedThroughAnOldHandle) {
    auto old = tweens.LocalMove(p, {10, 0, 0}, 0.0f);
    t.Step();
    ASSERT_FALSE(old.IsActive());
    int calls = 0;
    // Created right after the old tween was disposed, so that it can take over the old one's slot.
    auto fresh = tweens.LocalMove(p, {20, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
    // Both calls would run the callback of the new tween if the old handle could reach it, which
    // is why a count of 0 is enough as proof.
    old.Kill(true);
    old.Complete();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenControl, AThrowingCallbackIsLoggedAndTheLoopGoesOn) {
    engine::log::Capture capture;
    bool second = false;
    tweens.LocalMove(p, {1, 0, 0}, 0.0f).OnComplete([] { throw std::runtime_error("boom"); });
    // Uses another object and ends in the same update as the throwing one, so it completes only if
    // the update carries on after the exception.
    tweens.LocalMove(t.Create().placement(), {1, 0, 0}, 0.0f).OnComplete([&] { second = true; });
    t.Step();
    EXPECT_TRUE(second);
    EXPECT_EQ(capture.lines().size(), 1u);
}

using TweenSafety = TweenFixture;

TEST_F(TweenSafety, DestroyedTargetStopsItsTweensWithoutError) {
    for (bool safe : {true, false}) {
        TestWorld w;
        auto& tw = w.world.System<TweenSystem>();
        // Set before any tween exists in this world, so that the whole case runs in one mode.
        tw.Init({.recycleTweens = true, .safeMode = safe});
        auto& o = w.Create();
        int calls = 0;
        auto h = tw.LocalMove(o.placement(), {10, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
        auto s = tw.NewSequence();
        // The target is destroyed during this interval, before the nested scale tween has begun to
        // play.
        s.AppendInterval(0.5f);
        s.Append(tw.Scale(o.placement(), {2, 2, 2}, 1.0f));
        s.OnComplete([&] { ++calls; });
        w.Step();
        // Opened just before the destruction, so only lines logged from here on count.
        engine::log::Capture capture;
        w.world.Destroy(o);
        tween_test::StepFor(w, 2.0);
        EXPECT_FALSE(h.IsActive());
        EXPECT_FALSE(s.IsActive()) << "the sequence stops with it, in its interval too";
        EXPECT_EQ(calls, 0) << "no completion callback runs";
        EXPECT_EQ(capture.lines().empty(), safe) << "safe mode is silent; otherwise a warning";
    }
}

// An owner: a component whose code the callbacks stand for.
struct Owner : engine::Component {};

struct OwnerCase {
    // Also used as the suffix of the generated test name, where GoogleTest allows only letters,
    // digits and underscores and needs each name to be unique.
    const char* name;
    bool ownerIsObject;       // bound to the owner's scene object rather than to the component
    bool completeAfterwards;  // Complete(true) on the handle right after the destruction
    // Builds the tween or sequence bound to `owner` (component `c` on object `o`); every callback
    // counts into `calls`. `other` is an object that outlives the owner.
    engine::tween::Tween (*make)(TweenSystem& tw, engine::Placement& other, Owner& c, engine::SceneObject& o,
                                 int& calls, bool ownerIsObject);
};
// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }

// Adds a counting callback bound either to the object or to the component, depending on toObject.
// A sequence can be passed too, as it converts to a Tween. The counter is captured by reference
// and must outlive the tween.
engine::tween::Tween Bound(engine::tween::Tween t, Owner& c, engine::SceneObject& o, int& calls, bool toObject) {
    if (toObject) return t.OnComplete(o, [&calls] { ++calls; });
    return t.OnComplete(c, [&calls] { ++calls; });
}

class TweenOwner : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(TweenOwner, TheOwnersDestructionKillsItWithoutCallbacks) {
    const OwnerCase& k = GetParam();
    TestWorld w;
    auto& tw = w.world.System<TweenSystem>();
    auto& other = w.Create("other").placement();
    auto& o = w.Create("owner");
    auto& owner = o.AddComponent<Owner>();
    int calls = 0;
    engine::tween::Tween h = k.make(tw, other, owner, o, calls, k.ownerIsObject);
    w.Step();
    tween_test::StepFor(w, 0.1);
    // The moved object survives the destruction, so it is the binding to the owner, not a lost
    // target, that has to stop the move.
    const glm::vec3 at = other.localPosition();
    if (k.ownerIsObject)
        w.world.Destroy(o);
    else
        w.world.Destroy(owner);
    // There is no update between the destruction and this call, so the handle itself must notice
    // that the owner is gone: no jump to the end value and no callback.
    if (k.completeAfterwards) h.Complete(true);
    tween_test::StepFor(w, 2.0);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(calls, 0) << "no callback runs once its owner is gone";
    EXPECT_EQ(other.localPosition(), at) << "values stay where they were";
    // Counts nested tweens as well, so a sequence must not leave any of its parts behind.
    EXPECT_EQ(tw.activeCount(), 0);
}

// Each row gives a test name, the two switches and a function that builds the tween. The lambdas
// capture nothing, since they have to convert to a plain function pointer; whatever they need
// comes in as a parameter.
INSTANTIATE_TEST_SUITE_P(
    Bindings, TweenOwner,
    ::testing::Values(
        OwnerCase{"SequenceOfAnIntervalAndACallback", false, false,
                  [](TweenSystem& tw, engine::Placement&, Owner& c, engine::SceneObject& o, int& calls, bool obj) {
                      // This sequence has no target at all, so the owner is the one thing that can
                      // stop it before 0.5 s.
                      engine::tween::Sequence s = tw.NewSequence();
                      s.AppendInterval(0.5f);
                      return Bound(s, c, o, calls, obj);
                  }},
        OwnerCase{
            "TweenOfAnotherObject", false, false,
            [](TweenSystem& tw, engine::Placement& other, Owner& c, engine::SceneObject& o, int& calls, bool obj) {
                return Bound(tw.LocalMove(other, {5, 0, 0}, 1.0f), c, o, calls, obj);
            }},
        OwnerCase{
            "CompletedRightAfterTheDestruction", false, true,
            [](TweenSystem& tw, engine::Placement& other, Owner& c, engine::SceneObject& o, int& calls, bool obj) {
                return Bound(tw.LocalMove(other, {5, 0, 0}, 1.0f), c, o, calls, obj);
            }},
        OwnerCase{
            "SequenceOwnedByAnObject", true, false,
            [](TweenSystem& tw, engine::Placement& other, Owner& c, engine::SceneObject& o, int& calls, bool obj) {
                engine::tween::Sequence s = tw.NewSequence();
                // Short enough to be over when the owner goes at 0.1 s, so the nested move is
                // stopped on its way. Its own callback is not bound to the owner and must still
                // not run.
                s.AppendInterval(0.05f);
                s.Append(tw.LocalMove(other, {5, 0, 0}, 1.0f).OnComplete([&calls] { ++calls; }));
                return Bound(s, c, o, calls, obj);
            }},
        OwnerCase{
            "NestedTweenStopsItsSequence", false, false,
            [](TweenSystem& tw, engine::Placement& other, Owner& c, engine::SceneObject& o, int& calls, bool obj) {
                engine::tween::Sequence s = tw.NewSequence();
                // The binding is on the nested tween alone. The sequence's own callback has no
                // owner, yet it must not run either, because losing a part ends the whole
                // sequence.
                s.Append(Bound(tw.LocalMove(other, {5, 0, 0}, 1.0f), c, o, calls, obj));
                s.OnComplete([&calls] { ++calls; });
                return engine::tween::Tween(s);
            }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenSafety, ACallbackThatDestroysTheOwnerStopsTheOwnersLaterCallbacks) {
    auto& o = t.Create("owner");
    auto& owner = o.AddComponent<Owner>();
    std::vector<std::string> ran;
    engine::tween::Sequence s = tweens.NewSequence();
    // Both end in the same update; the first one unloads the owner at once (as a scene load does).
    s.Append(tweens.LocalMove(p, {1, 0, 0}, 0.1f).OnComplete([&] {
        ran.push_back("first");
        // Takes the owner away in the middle of the update, when the other tweens ending at 0.1 s
        // may still have their callbacks ahead of them. Each callback therefore needs its owner
        // checked just before it runs, not once per update.
        t.world.DestroyImmediate(o);
    }));
    s.Join(tweens.Scale(p, {2, 2, 2}, 0.1f).OnComplete(owner, [&] { ran.push_back("second"); }));
    s.OnComplete(owner, [&] { ran.push_back("sequence"); });
    // Stands outside the sequence but ends at the same time, so the rule is tested for a tween on
    // its own too.
    auto alone = tweens.LocalMoveZ(p, 1.0f, 0.1f).OnComplete(owner, [&] { ran.push_back("alone"); });
    tween_test::StepFor(t, 1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(alone.IsActive());
}

using TweenRotation = TweenFixture;

TEST_F(TweenRotation, ShortestWayAndBeyond360) {
    auto& a = t.Create("a").placement();
    auto& b = t.Create("b").placement();
    tweens.LocalRotate(a, {0, 0, 270}, 1.0f, RotateMode::Shortest).SetEase(Ease::Linear);
    // The shortest way to 360 would be no turn at all, so a full turn needs this mode.
    tweens.LocalRotate(b, {0, 0, 360}, 1.0f, RotateMode::Beyond360).SetEase(Ease::Linear);
    t.Step();
    tween_test::StepFor(t, 0.5);
    // 270 the shortest way is -90: halfway is -45 (315); a full turn is at 180 halfway.
    EXPECT_NEAR(a.localEulerAngles().z, 315.0f, 0.1f);
    EXPECT_NEAR(b.localEulerAngles().z, 180.0f, 0.1f);
    tween_test::StepFor(t, 0.5);
    // Adding 360 and taking the remainder makes an end angle of 0 and one of 360 compare alike.
    EXPECT_NEAR(std::fmod(b.localEulerAngles().z + 360.0f, 360.0f), 0.0f, 0.1f);
}

TEST_F(TweenRotation, WorldRotationUnderARotatedParent) {
    auto& parent = t.Create("parent");
    parent.placement().SetLocalEulerAngles({0, 90, 0});
    auto& child = t.Create("child", &parent).placement();
    tweens.Rotate(child, {0, 30, 0}, 0.5f);
    t.Step();
    tween_test::StepFor(t, 0.5);
    EXPECT_NEAR(child.eulerAngles().y, 30.0f, 0.05f);
    // The parent already turns the child by 90, so a world angle of 30 needs 30 - 90 = -60
    // locally, which reads as 300.
    EXPECT_NEAR(child.localEulerAngles().y, 300.0f, 0.05f);
}

TEST_F(TweenRotation, LocalZMovesOnlyZ) {
    p.SetLocalPosition({1, 2, 3});
    tweens.LocalMoveZ(p, 8.0f, 0.2f);
    t.Step();
    tween_test::StepFor(t, 0.2);
    // An exact comparison: x and y must come through untouched, and z must land on the end value
    // itself.
    EXPECT_EQ(p.localPosition(), glm::vec3(1, 2, 8));
}

}  // namespace
