// Animator: default state, trigger rules (set until consumed, reset), exit-time and any-state
// transitions, Play, the enable switch, unknown names, and the controller's data checks.

#include "engine/animation/animator.h"
#include "engine/animation/register_animation.h"
#include "engine/core/log.h"
#include "engine/data/asset_database.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace {

using engine::Animator;
using engine::AnimatorController;

// The body controller of a character: idle and walk, a throw from anywhere that returns to idle
// after 0.5 s, and being caught.
std::shared_ptr<AnimatorController> BodyController() {
    // Builds a new controller on each call; gtest makes a new fixture for each test, so a test may
    // change its controller without touching another's.
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "IdleState";
    c->triggers = {"Walk", "Idle", "Hook", "TakeHook"};
    // Each state is a name, a length in seconds and whether it loops. ThrowState's 0.5 is also
    // what normalizedTime divides by.
    c->states = {{"IdleState", 1.0f, true},
                 {"WalkState", 0.8f, true},
                 {"ThrowState", 0.5f, false},
                 {"CaughtState", 1.0f, false}};
    // Each transition is from, to, trigger, exit time, and whether it may re-enter the state it is
    // already in. An exit time of -1 means there is none, so the trigger alone decides; ThrowState
    // to IdleState is the reverse, with an empty trigger and 0.5 s. "Any" is no state of its own
    // but stands for whichever state is current.
    c->transitions = {
        {"IdleState", "WalkState", "Walk", -1.0f, false}, {"WalkState", "IdleState", "Idle", -1.0f, false},
        {"Any", "ThrowState", "Hook", -1.0f, false},      {"ThrowState", "IdleState", "", 0.5f, false},
        {"Any", "CaughtState", "TakeHook", -1.0f, true},
    };
    return c;
}

class AnimatorTest : public ::testing::Test {
  protected:
    testing_support::TestWorld tw;
    // Members are initialised in the order they are declared, so tw has to stay above this one:
    // the lambda already creates an object in it.
    Animator& animator = [this]() -> Animator& {
        auto& a = tw.Create("Body").AddComponent<Animator>();
        a.controller = BodyController();
        return a;
    }();
    std::vector<std::string> entered;

    void SetUp() override {
        // Creation ran with the component (outside a construction scope) before the controller
        // was set: enter the default state as a template would have.
        animator.Play("IdleState");
        // Subscribed after Play, so the entry into IdleState is not recorded and the lists
        // compared in the tests begin with their first transition.
        animator.StateEntered.Subscribe([this](const std::string& s) { entered.push_back(s); });
        tw.Step();
    }
};

// Sets two triggers, one that IdleState can't use and one that it can, and follows when each is
// cleared.
TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionFromTheCurrentStateConsumesIt) {
    animator.SetTrigger("Idle");  // nothing leaves IdleState on "Idle"
    // Several steps, to show that an unused trigger does not lapse after a frame.
    tw.Step(5);
    EXPECT_EQ(animator.currentState(), "IdleState");
    EXPECT_TRUE(animator.IsTriggerSet("Idle"));

    animator.SetTrigger("Walk");
    EXPECT_EQ(animator.currentState(), "IdleState") << "transitions are taken in the frame loop";
    tw.Step();
    // One step takes one transition. "Idle" is already set when WalkState is entered, yet going
    // back needs the next step.
    EXPECT_EQ(animator.currentState(), "WalkState");
    EXPECT_FALSE(animator.IsTriggerSet("Walk"));
    // The "Idle" set long ago is still there and is consumed now that a transition uses it.
    tw.Step();
    EXPECT_EQ(animator.currentState(), "IdleState");
    EXPECT_FALSE(animator.IsTriggerSet("Idle"));
    EXPECT_EQ(entered, (std::vector<std::string>{"WalkState", "IdleState"}));
}

TEST_F(AnimatorTest, ResetTriggerClearsItBeforeItIsConsumed) {
    animator.SetTrigger("Walk");
    // Works because SetTrigger only marks the trigger; nothing acts on it until a step runs.
    animator.ResetTrigger("Walk");
    tw.Step(3);
    EXPECT_EQ(animator.currentState(), "IdleState");
    EXPECT_FALSE(animator.IsTriggerSet("Walk"));
}

TEST_F(AnimatorTest, ExitTimeAndAnyStateTransitions) {
    animator.SetTrigger("Walk");
    tw.Step();
    // Sent from WalkState, which has no "Hook" transition of its own, so only the "Any" one can
    // match.
    animator.SetTrigger("Hook");
    tw.Step();
    // An assertion that stops the test, since the timings below mean nothing unless the throw has
    // begun.
    ASSERT_EQ(animator.currentState(), "ThrowState");
    // A second "Hook" while throwing does not restart the throw (no transition to itself)...
    animator.SetTrigger("Hook");
    tw.StepSeconds(0.3);
    EXPECT_EQ(animator.currentState(), "ThrowState");
    // The two tolerances belong together: 0.021 s of a 0.5 s state is 0.042 in normalised time,
    // within the 0.05 allowed below.
    EXPECT_NEAR(animator.stateTime(), 0.3f, 0.021f);
    // 0.3 s into a state 0.5 s long gives 0.3 / 0.5 = 0.6.
    EXPECT_NEAR(animator.normalizedTime(), 0.6f, 0.05f);
    // ...and stays set: it is consumed as soon as the throw has returned to idle.
    tw.StepSeconds(0.3);
    // By now 0.6 s have been stepped since the throw began. At 0.5 s the exit time leads to
    // IdleState, and the waiting "Hook" then starts the second ThrowState.
    EXPECT_EQ(entered, (std::vector<std::string>{"WalkState", "ThrowState", "IdleState", "ThrowState"}));
    // A transition allowed back into itself restarts its state.
    animator.SetTrigger("TakeHook");
    // The first "TakeHook" needs a step of its own, so that it is consumed before the second is
    // set.
    tw.Step();
    animator.SetTrigger("TakeHook");
    tw.Step();
    EXPECT_EQ(animator.currentState(), "CaughtState");
    // The first entry comes from ThrowState, the second from CaughtState itself, which the true
    // flag on that transition permits.
    EXPECT_EQ(std::count(entered.begin(), entered.end(), "CaughtState"), 2);
}

TEST_F(AnimatorTest, PlayEntersAStateAtOnceFromItsStart) {
    // Lets the state time grow first; otherwise the zero checked below could simply be left over.
    tw.StepSeconds(0.5);
    animator.Play("WalkState");
    // Checked without a step in between: Play changes the state inside the call, while a trigger
    // waits for the next step.
    EXPECT_EQ(animator.currentState(), "WalkState");
    EXPECT_EQ(animator.stateTime(), 0.0f);
    animator.Play("IdleState");
    // After two Play calls, triggers still work from the state that was last played.
    animator.SetTrigger("Walk");
    tw.Step();
    EXPECT_EQ(animator.currentState(), "WalkState");
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsStateTimeAndTriggers) {
    // Read after SetUp's step and later compared exactly, so even one frame of progress while
    // disabled would fail the test.
    const float before = animator.stateTime();
    animator.SetEnabled(false);
    // Set while disabled: the trigger is recorded but not acted on until the animator runs again.
    animator.SetTrigger("Walk");
    tw.StepSeconds(1.0);
    EXPECT_EQ(animator.currentState(), "IdleState");
    EXPECT_EQ(animator.stateTime(), before);
    EXPECT_TRUE(animator.IsTriggerSet("Walk"));
    animator.SetEnabled(true);
    tw.Step();
    EXPECT_EQ(animator.currentState(), "WalkState");
}

TEST_F(AnimatorTest, UnknownNamesAreReportedOnceAndIgnored) {
    // Has to exist before the calls below, as it is what collects their warnings.
    engine::log::Capture log;
    // Three rounds with the same two names, so a warning on every call would count 3 rather than
    // 1.
    for (int i = 0; i < 3; ++i) {
        animator.SetTrigger("Jump");
        animator.Play("FlyState");
    }
    tw.Step();
    EXPECT_EQ(animator.currentState(), "IdleState");
    EXPECT_EQ(log.count("warning: Body: the animator has no trigger \"Jump\""), 1u);
    EXPECT_EQ(log.count("warning: Body: the animator has no state \"FlyState\""), 1u);
}

TEST(AnimatorWithoutController, DoesNothing) {
    testing_support::TestWorld tw;
    // No controller is assigned, so there are neither states nor triggers to look up; the calls
    // below must leave no trace, not even a stored trigger.
    auto& a = tw.Create().AddComponent<Animator>();
    a.SetTrigger("Walk");
    a.Play("IdleState");
    tw.Step();
    EXPECT_EQ(a.currentState(), "");
    EXPECT_FALSE(a.IsTriggerSet("Walk"));
}

TEST(AnimatorControllerData, LoadsAndRefusesBrokenReferences) {
    // The process id keeps test processes that run at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("ga_anim_" + std::to_string(::getpid()));
    const auto root = dir / "assets";
    std::filesystem::create_directories(root);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is loaded.
    std::ofstream(root / "good.json") << R"({ "type": "AnimatorController", "defaultState": "IdleState",
        "triggers": ["Walk"], "states": [ { "name": "IdleState" }, { "name": "WalkState", "loop": true } ],
        "transitions": [ { "from": "IdleState", "to": "WalkState", "trigger": "Walk" } ] })";
    // Holds two faults, a default state that is not in the list and a trigger that was not
    // declared; a single load must report both.
    std::ofstream(root / "bad.json") << R"({ "type": "AnimatorController", "defaultState": "Idle",
        "triggers": ["Walk"], "states": [ { "name": "IdleState" } ],
        "transitions": [ { "from": "Any", "to": "IdleState", "trigger": "Run" } ] })";
    // The transition has neither a trigger nor an exit time, so it could never be told when to
    // fire.
    std::ofstream(root / "bad_exit.json") << R"({ "type": "AnimatorController", "defaultState": "IdleState",
        "states": [ { "name": "IdleState" } ], "transitions": [ { "from": "IdleState", "to": "IdleState" } ] })";
    engine::data::Registry registry;
    // Done before the first load, because each file names its type and the database looks it up in
    // this registry.
    engine::RegisterAnimationTypes(registry);
    engine::data::AssetDatabase db(root, registry);
    auto good = db.Load<AnimatorController>("good.json");
    ASSERT_TRUE(good.ok()) << good.error().message;
    EXPECT_EQ(good.value()->states.size(), 2u);
    EXPECT_TRUE(good.value()->states[1].loop);

    auto bad = db.Load<AnimatorController>("bad.json");
    ASSERT_FALSE(bad.ok());
    const std::string& m = bad.error().message;
    EXPECT_NE(m.find("assets/bad.json: /defaultState: expected the name of one of the states"), std::string::npos) << m;
    EXPECT_NE(m.find("assets/bad.json: /transitions/0/trigger: expected one of the controller's triggers"),
              std::string::npos)
        << m;
    auto badExit = db.Load<AnimatorController>("bad_exit.json");
    ASSERT_FALSE(badExit.ok());
    // Compares the whole message, so the missing trigger or exit time must be the only fault
    // reported; the absent "triggers" list and the transition back to the same state are not
    // faults.
    EXPECT_EQ(
        badExit.error().message,
        "assets/bad_exit.json: /transitions/0/exitTime: expected a trigger, or an exit time of 0 seconds or more");
    std::filesystem::remove_all(dir);
}

}  // namespace
