/*
 * Checks how a sequence lays tweens out on a timeline, plays them and ends. The tests build it
 * from short moves along x, step the world in frames of 0.02 s, and compare positions or a list of
 * completion stamps such as a@32, which says that a finished at 0.32 s. The first update only
 * starts a sequence that has something to play, so its timeline counts from 0.02. Tweens must be
 * added before that update to become part of it.
 */
#include "engine/tween/tween_system.h"
#include "step_util.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::Sequence;
using engine::tween::TweenSystem;
using testing_support::TestWorld;

struct SequenceFixture : ::testing::Test {
    // Must stay above the references, which are initialised from it in declaration order.
    TestWorld t;
    TweenSystem& tweens = t.world.System<TweenSystem>();
    engine::Placement& a = t.Create("a").placement();
    engine::Placement& b = t.Create("b").placement();
    engine::Placement& c = t.Create("c").placement();
    std::vector<std::string> events;

    // Builds a linear move that stamps its completion in hundredths of a second. Adding 0.5 before
    // the cast rounds to the nearest, so a clock slightly under 0.32 still gives 32. The callback
    // keeps only the pointer to the name, which must outlive the tween, as a string literal does.
    engine::tween::Tween MoveX(engine::Placement& p, float x, float duration, const char* name) {
        return tweens.LocalMove(p, {x, 0, 0}, duration).SetEase(Ease::Linear).OnComplete([this, name] {
            events.emplace_back(std::string(name) + "@" +
                                std::to_string(static_cast<int>(t.world.clock().time * 100 + 0.5)));
        });
    }
};

using SequenceJoin = SequenceFixture;

TEST_F(SequenceJoin, BeforeTheStartJoinedDelaysAddUp) {
    Sequence s = tweens.NewSequence();
    s.Join(MoveX(a, 1, 0.2f, "a").SetDelay(0.1f));
    s.Join(MoveX(b, 1, 0.2f, "b").SetDelay(0.2f));  // at 0.1 + 0.2
    s.Join(MoveX(c, 1, 0.2f, "c").SetLoops(-1));    // at 0.3 too; endless counts once
    EXPECT_NEAR(s.Duration(), 0.5f, 1e-6f);
    tween_test::StepFor(t, 1.0);  // created at 0: everything is measured from the first frame (0.02)
    EXPECT_EQ(events, (std::vector<std::string>{"a@32", "b@52", "c@52"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceJoin, AfterTheStartTheTweenPlaysOnItsOwn) {
    Sequence s = tweens.NewSequence();
    s.Append(MoveX(a, 1, 1.0f, "a"));
    t.Step();  // the sequence starts
    // Ends at 0.04 + 0.1 + 2 * 0.2 = 0.54, with one callback for both loops. The sequence's own
    // tween would end at 1.02, after the test has stopped.
    auto late = MoveX(b, 1, 0.2f, "b").SetDelay(0.1f).SetLoops(2);
    s.Join(late);
    EXPECT_FALSE(late.IsNested());
    EXPECT_NEAR(s.Duration(), 1.0f, 1e-6f);
    tween_test::StepFor(t, 0.6);
    // own delay and loops, counted from its own start in frame 2 (0.04)
    EXPECT_EQ(events, (std::vector<std::string>{"b@54"}));
}

TEST_F(SequenceJoin, AnEmptySequenceCompletesAtItsFirstUpdateAndThenTakesNothing) {
    bool done = false;
    Sequence s = tweens.NewSequence();
    s.OnComplete([&] { done = true; });
    t.Step();
    EXPECT_TRUE(done);
    EXPECT_FALSE(s.IsActive());
    auto tw = MoveX(a, 1, 0.1f, "a");
    s.Join(tw);
    s.Complete(false);  // disposed: nothing, and the tween is untouched
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsNested());
}

TEST_F(SequenceJoin, AppendInsertAndInterval) {
    Sequence s = tweens.NewSequence();
    s.AppendInterval(0.1f);
    s.Append(MoveX(a, 1, 0.2f, "a"));                  // 0.1 .. 0.3
    // Insert takes an absolute time and leaves the end of the sequence at 0.3, so c still follows
    // a.
    s.Insert(0.0f, MoveX(b, 1, 0.1f, "b"));            // 0 .. 0.1
    s.Append(MoveX(c, 1, 0.1f, "c").SetDelay(0.05f));  // 0.35 .. 0.45
    s.OnComplete([this] { events.push_back("seq"); });
    EXPECT_NEAR(s.Duration(), 0.45f, 1e-6f);
    tween_test::StepFor(t, 1.0);
    EXPECT_EQ(events,
              (std::vector<std::string>{"b@12", "a@32", "c@48",
                                        "seq"}));  // c ends at the first update 0.45 s or more after the start at 0.02
}

TEST_F(SequenceJoin, NestedTweenStartsFromTheValueAtItsOwnStart) {
    Sequence s = tweens.NewSequence();
    s.Append(tweens.LocalMove(a, {2, 0, 0}, 0.2f).SetEase(Ease::Linear));
    s.Append(tweens.LocalMove(a, {0, 0, 0}, 0.2f).SetEase(Ease::Linear));
    t.Step();
    tween_test::StepFor(t, 0.3);
    // 0.3 s is halfway through the second move, from 2 back to 0. Had its start been read at
    // creation, it would run from 0 to 0 and x would be 0.
    EXPECT_NEAR(a.localPosition().x, 1.0f, 1e-3f);
}

using SequenceControl = SequenceFixture;

TEST_F(SequenceControl, CompleteAndKill) {
    struct Case {
        const char* name;
        void (*op)(Sequence&);
        float ax, bx;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"complete with callbacks", [](Sequence& s) { s.Complete(true); }, 1, 1, {"a@12", "b@12", "seq"}},
        {"complete without callbacks", [](Sequence& s) { s.Complete(false); }, 1, 1, {}},
        {"kill completing", [](Sequence& s) { s.Kill(true); }, 1, 1, {"a@12", "b@12", "seq"}},
        {"kill", [](Sequence& s) { s.Kill(); }, 0.5f, 0, {}},
    };
    for (const Case& k : cases) {
        events.clear();
        a.SetLocalPosition({});
        b.SetLocalPosition({});
        Sequence s = tweens.NewSequence();
        s.Append(MoveX(a, 1, 0.2f, "a"));
        s.Append(MoveX(b, 1, 0.2f, "b"));
        s.OnComplete([this] { events.push_back("seq"); });
        t.Step();
        // The clock is now at 0.12: a is halfway and b has not begun, which is the state a plain
        // kill must leave. The completing calls stamp both tweens with 12.
        tween_test::StepFor(t, 0.1);
        k.op(s);
        EXPECT_NEAR(a.localPosition().x, k.ax, 1e-3f) << k.name;
        EXPECT_NEAR(b.localPosition().x, k.bx, 1e-3f) << k.name;
        EXPECT_FALSE(s.IsActive()) << k.name;
        // Copied before stepping on, to tell callbacks run inside the call from callbacks run by a
        // later update.
        const auto first = events;
        tween_test::StepFor(t, 0.5);
        EXPECT_EQ(events, k.events) << k.name;
        EXPECT_EQ(first, k.events) << k.name << ": everything happened inside the call";
        EXPECT_EQ(tweens.activeCount(), 0) << k.name;
        t.world.clock().time = 0.0;  // keep the stamps comparable between cases
    }
}

TEST_F(SequenceControl, KillByTargetReachesNestedTweens) {
    Sequence s = tweens.NewSequence();
    s.Append(tweens.LocalMove(a, {1, 0, 0}, 0.2f));
    s.Join(tweens.LocalMove(b, {1, 0, 0}, 0.2f));
    t.Step();
    tween_test::StepFor(t, 0.1);
    // Recorded rather than worked out, because this move uses the default ease. The kill takes
    // only a's tween; the sequence goes on and brings b to its end.
    const float at = a.localPosition().x;
    EXPECT_EQ(tweens.Kill(a), 1);
    tween_test::StepFor(t, 0.2);
    EXPECT_FLOAT_EQ(a.localPosition().x, at);
    EXPECT_FLOAT_EQ(b.localPosition().x, 1.0f);
}

TEST_F(SequenceControl, ACallbackKillingItsOwnSequenceStopsIt) {
    Sequence s = tweens.NewSequence();
    // The callback holds s by reference, so s must stay in scope while the world is stepped.
    s.Append(tweens.LocalMove(a, {1, 0, 0}, 0.1f).OnComplete([&] { s.Kill(); }));
    s.Append(MoveX(b, 1, 0.1f, "b"));
    s.OnComplete([this] { events.push_back("seq"); });
    tween_test::StepFor(t, 1.0);
    EXPECT_TRUE(events.empty());
    EXPECT_FLOAT_EQ(b.localPosition().x, 0.0f);
}

TEST_F(SequenceControl, LoopsReplayTheTimeline) {
    Sequence s = tweens.NewSequence();
    s.Append(MoveX(a, 1, 0.2f, "a"));
    s.SetLoops(3, LoopType::Restart);
    s.OnComplete([this] { events.push_back("seq"); });
    t.Step();
    // 0.3 s is one loop of 0.2 plus half of the next, hence 0.5. The nested callback runs in each
    // loop, the sequence's only after the last.
    tween_test::StepFor(t, 0.3);
    EXPECT_NEAR(a.localPosition().x, 0.5f, 1e-3f);  // rewound for the second loop
    tween_test::StepFor(t, 0.4);
    EXPECT_EQ(events, (std::vector<std::string>{"a@22", "a@42", "a@62", "seq"}));
}

}  // namespace
