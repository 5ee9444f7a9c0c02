/*
 * Runs coroutines on a component and steps a small world frame by frame, comparing the order of
 * lines the routines leave in the component's log. StartRoutine runs a routine up to its first
 * wait, and later steps resume it. A routine belongs to the component that started it, so the
 * tests also cover what ends it: its own handle, stopping all, or deactivating the object, but not
 * disabling the component.
 */
#include "test_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::TestWorld;

struct Host : engine::Component {
    std::vector<std::string> log;
};

// Logs and waits n times, so "done" comes on the nth step after the start. The host is passed by
// pointer and must outlive the routine.
engine::Routine Frames(Host* h, int n) {
    for (int i = 0; i < n; ++i) {
        h->log.push_back("frame " + std::to_string(i));
        co_await engine::NextFrame{};
    }
    h->log.push_back("done");
}

TEST(Routine, FirstStepRunsInsideStartAndEachFrameWaitResumesOnTheNextFrame) {
    TestWorld t;
    auto& h = t.Create().AddComponent<Host>();
    auto r = h.StartRoutine(Frames(&h, 2));
    EXPECT_EQ(h.log, (std::vector<std::string>{"frame 0"}));
    t.Step();
    EXPECT_EQ(h.log.back(), "frame 1");
    t.Step();
    EXPECT_EQ(h.log.back(), "done");
    // A handle may still be asked about after its routine has ended; the answer is then false.
    EXPECT_FALSE(h.IsRoutineRunning(r));
}

engine::Routine Seconds(Host* h, float s) {
    co_await engine::WaitSeconds{s};
    h->log.push_back("woke at " + std::to_string(h->world().clock().frameCount));
}

TEST(Routine, WaitSecondsUsesGameTime) {
    struct Case {
        float seconds;
        float dt;
        std::int64_t frame;
    };
    // The wait ends on the first frame at which enough game time has passed: 0.05 s at 0.02 s a
    // frame is 2.5 frames, so frame 3. A wait of 0 still takes one frame, and 1 s must wake on
    // frame 50 despite the rounding of fifty float steps.
    for (const Case c : {Case{1.0f, 0.02f, 50}, Case{0.5f, 0.1f, 5}, Case{0.0f, 0.02f, 1}, Case{0.05f, 0.02f, 3}}) {
        TestWorld t;
        auto& h = t.Create().AddComponent<Host>();
        (void)h.StartRoutine(Seconds(&h, c.seconds));
        t.Step(60, c.dt);
        ASSERT_EQ(h.log.size(), 1u) << c.seconds;
        EXPECT_EQ(h.log[0], "woke at " + std::to_string(c.frame)) << c.seconds << " s at " << c.dt;
    }
}

TEST(Routine, PausedGameTimeHoldsTimedWaits) {
    TestWorld t;
    auto& h = t.Create().AddComponent<Host>();
    (void)h.StartRoutine(Seconds(&h, 0.1f));
    // Frames go on but game time stands still, so 20 steps bring the wait no nearer its end.
    t.world.clock().timeScale = 0.0f;
    t.Step(20);
    EXPECT_TRUE(h.log.empty());
    t.world.clock().timeScale = 1.0f;
    t.Step(5);
    EXPECT_EQ(h.log.size(), 1u);
}

engine::Routine Until(Host* h, bool* flag) {
    // The predicate reads the flag through the pointer at each check, so the flag must live as
    // long as the wait.
    co_await engine::WaitUntil([flag] { return *flag; });
    h->log.push_back("passed");
}

TEST(Routine, WaitUntilChecksAtOnceThenOncePerFrame) {
    TestWorld t;
    auto& h = t.Create().AddComponent<Host>();
    bool flag = true;
    (void)h.StartRoutine(Until(&h, &flag));
    EXPECT_EQ(h.log.size(), 1u);  // already true: no wait at all

    h.log.clear();
    flag = false;
    (void)h.StartRoutine(Until(&h, &flag));
    t.Step(3);
    EXPECT_TRUE(h.log.empty());
    flag = true;
    // Changing the flag resumes nothing by itself; the condition is looked at again only inside a
    // step.
    EXPECT_TRUE(h.log.empty());
    t.Step();
    EXPECT_EQ(h.log.size(), 1u);
}

engine::Routine Inner(Host* h) {
    h->log.push_back("inner start");
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    h->log.push_back("inner end");
}

engine::Routine Outer(Host* h) {
    h->log.push_back("outer start");
    // The nested routine starts at once inside this one's step, and this one goes on in the same
    // frame the nested one ends, with no extra frame between.
    co_await Inner(h);
    h->log.push_back("outer end");
}

TEST(Routine, OuterContinuesTheMomentTheNestedRoutineEnds) {
    TestWorld t;
    auto& h = t.Create().AddComponent<Host>();
    (void)h.StartRoutine(Outer(&h));
    EXPECT_EQ(h.log, (std::vector<std::string>{"outer start", "inner start"}));
    t.Step(2);
    EXPECT_EQ(h.log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
    EXPECT_EQ(t.world.routines().runningCount(), 0u);
}

TEST(Routine, StoppingMidNestStopsBothFrames) {
    struct Case {
        const char* name;
        std::function<void(Host&, engine::RoutineHandle&)> stop;
    };
    const std::vector<Case> cases = {
        {"stop the outer", [](Host& h, engine::RoutineHandle& r) { h.StopRoutine(r); }},
        {"stop all", [](Host& h, engine::RoutineHandle&) { h.StopRoutines(); }},
        {"deactivate", [](Host& h, engine::RoutineHandle&) { h.object().SetActive(false); }},
    };
    for (const auto& c : cases) {
        TestWorld t;
        auto& h = t.Create().AddComponent<Host>();
        auto r = h.StartRoutine(Outer(&h));
        // Now the inner routine is in its second wait and the outer one waits for it. Each way of
        // stopping must end both, or "inner end" would show up in the later steps.
        t.Step();
        c.stop(h, r);
        EXPECT_EQ(t.world.routines().runningCount(), 0u) << c.name;
        t.Step(5);
        EXPECT_EQ(h.log, (std::vector<std::string>{"outer start", "inner start"})) << c.name;
    }
}

TEST(Routine, DisablingTheComponentKeepsItsRoutinesRunning) {
    TestWorld t;
    auto& h = t.Create().AddComponent<Host>();
    (void)h.StartRoutine(Frames(&h, 3));
    h.SetEnabled(false);
    t.Step(3);
    EXPECT_EQ(h.log.back(), "done");
}

TEST(Routine, DeactivationStopsOnlyThatObjectsRoutines) {
    TestWorld t;
    auto& a = t.Create("a").AddComponent<Host>();
    auto& b = t.Create("b").AddComponent<Host>();
    (void)a.StartRoutine(Frames(&a, 3));
    (void)b.StartRoutine(Frames(&b, 3));
    a.object().SetActive(false);
    a.object().SetActive(true);  // re-activation does not bring them back
    t.Step(3);
    EXPECT_EQ(a.log, (std::vector<std::string>{"frame 0"}));
    EXPECT_EQ(b.log.back(), "done");
}

// A routine that stops itself is not cut off mid-step: it runs on to its next co_await and is not
// resumed from there.
engine::Routine StopsItself(Host* h, engine::RoutineHandle* self) {
    h->log.push_back("before");
    h->StopRoutine(*self);
    h->log.push_back("runs to its next wait");
    co_await engine::NextFrame{};
    h->log.push_back("never");
}

TEST(Routine, ARoutineCanStopItself) {
    TestWorld t;
    auto& h = t.Create().AddComponent<Host>();
    engine::RoutineHandle handle;
    // The lambda takes its values as parameters because those are copied into the coroutine frame,
    // while captures would die with the temporary lambda. The wait of one frame lets StartRoutine
    // return and fill the handle before StopsItself reads it.
    handle = h.StartRoutine([](Host* h, engine::RoutineHandle* self) -> engine::Routine {
        co_await engine::NextFrame{};
        co_await StopsItself(h, self);
    }(&h, &handle));
    t.Step(3);
    EXPECT_EQ(h.log, (std::vector<std::string>{"before", "runs to its next wait"}));
    EXPECT_EQ(t.world.routines().runningCount(), 0u);
}

TEST(Routine, DelayedCallsRunOnTimeAndAreDroppedWithTheirComponent) {
    TestWorld t;
    auto& keep = t.Create("keep").AddComponent<Host>();
    auto& gone = t.Create("gone").AddComponent<Host>();
    int kept = 0, dropped = 0;
    keep.CallLater(0.1f, [&] { ++kept; });
    gone.CallLater(0.1f, [&] { ++dropped; });
    keep.object().SetActive(false);  // deactivation does not drop calls
    // Two steps are too few for 0.1 s, so the call is still pending when its object is destroyed.
    t.Step(2);
    t.world.Destroy(gone.object());
    t.Step(10);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
}

}  // namespace
