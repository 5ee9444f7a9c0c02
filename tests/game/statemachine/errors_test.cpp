// Every error the state machine raises, with its kind and exact message, and the machine's state
// after an error has passed through Fire.

#include "fixture.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace sm_test {
namespace {

using namespace OrrinStateMachine;

// Turns the outcome of a call into one string, so a single comparison checks both kind and
// message. An exception of another kind comes back with the prefix "wrong kind: ", and a call that
// throws nothing gives "no error"; neither can equal an expected message. Error is named by the
// caller and F is deduced.
template <class Error, class F>
std::string MessageOf(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("wrong kind: ") + e.what();
    }
    return "no error";
}

TEST(StateMachineErrors, MessagesAreExact) {
    Machine m(S::Idle);
    auto& idle = m.Configure(S::Idle, nullptr);
    Journal j;
    Recorder r("r", j);
    using Delegate = StateDataDelegate<ITransition<S, T>>;
    // The representation beneath the configuration can be called directly and makes its own null
    // checks. Its messages begin with a capital "Action" and the configuration's with a small one,
    // so the text shows which of the two refused the call.
    auto& rep = idle.stateRepresentation();

    EXPECT_EQ(MessageOf<ArgumentMissingError>([&] { idle.OnEnter(Action{}); }), "action parameter must not be null");
    EXPECT_EQ(MessageOf<ArgumentMissingError>([&] { idle.OnExit(Action{}); }), "action parameter must not be null");
    EXPECT_EQ(MessageOf<ArgumentMissingError>([&] { idle.OnGetStateData(Delegate{}); }),
              "action parameter must not be null");
    EXPECT_EQ(MessageOf<ArgumentMissingError>([&] { idle.OnExitData({}); }), "action parameter must not be null");
    EXPECT_EQ(MessageOf<ArgumentMissingError>([&] { rep.AddEntryAction(Action{}); }),
              "Action parameter must not be null");
    EXPECT_EQ(MessageOf<ArgumentMissingError>([&] { rep.SetEntryStateData(Delegate{}); }),
              "Action parameter must not be null");
    EXPECT_EQ(MessageOf<ArgumentMissingError>([&] { rep.SetExitData({}); }), "Action parameter must not be null");
    // The machine's own check ends its message with a full stop, unlike the others; the comparison
    // is exact, so that counts.
    EXPECT_EQ(MessageOf<ArgumentMissingError>([&] { m.OnTransitioned({}); }), "Action parameter must not be null.");

    // The same action may be both an entry and an exit action, as the two lists are checked
    // separately. These calls also set up the duplicates refused below.
    idle.OnEnter(Action::Of<&Recorder::Act>(r)).OnExit(Action::Of<&Recorder::Act>(r));
    idle.OnEnter(Action::Of<&Recorder::Other>(r));  // another function of the same target is another action
    // A new Action object made from the same function and target counts as the same action, and
    // the message gives the function's qualified name.
    EXPECT_EQ(MessageOf<NotSupportedError>([&] { idle.OnEnter(Action::Of<&Recorder::Act>(r)); }),
              "Action sm_test::Recorder::Act is already added to entryActions");
    EXPECT_EQ(MessageOf<NotSupportedError>([&] { idle.OnExit(Action::Of<&Recorder::Act>(r)); }),
              "Action sm_test::Recorder::Act is already added to exitActions");

    // The shortest possible cycle, a state as its own superstate.
    EXPECT_EQ(MessageOf<InvalidArgumentError>([&] { idle.SubstateOf(S::Idle); }),
              "Configuring Idle as a substate of Idle creates an illegal cyclic configuration.");
    // Group has not been configured on this machine, so the superstate cannot be looked up and the
    // error differs from that of a cycle.
    EXPECT_EQ(MessageOf<NotSupportedError>([&] { idle.SubstateOf(S::Group); }),
              "State Group is not configured yet so no representation exists for it!");
    EXPECT_EQ(MessageOf<KeyNotFoundError>([&] { rep.GetTransitionState(T::Missing); }),
              "No transition present for trigger Missing");
}

// Walk lies in Inner and Inner in Group, so putting Group under Walk would close the ring Group,
// Walk, Inner, Group. The check has to follow the whole chain of superstates, since neither state
// is the direct parent of the other.
TEST(StateMachineErrors, LongerSuperstateCyclesAreRefused) {
    Machine m(S::Idle);
    m.Configure(S::Group, nullptr);
    m.Configure(S::Inner, nullptr).SubstateOf(S::Group);
    m.Configure(S::Walk, nullptr).SubstateOf(S::Inner);
    EXPECT_EQ(MessageOf<InvalidArgumentError>([&] { m.Configure(S::Group, nullptr).SubstateOf(S::Walk); }),
              "Configuring Group as a substate of Walk creates an illegal cyclic configuration.");
    // The refusal comes before the link is stored, so Group is still a top state and the chain
    // still ends there.
    EXPECT_EQ(m.GetStateRepresentation(S::Group).superState(), nullptr);
}

TEST(StateMachineErrors, UnconfiguredStatesAreNamed) {
    // Constructing a machine on a state that has no configuration is allowed; the error comes only
    // when the state is needed, here by Fire and ToString.
    Machine unconfigured(S::Other);
    EXPECT_EQ(MessageOf<NotSupportedError>([&] { unconfigured.Fire(T::Go); }),
              "State Other is not configured yet so no representation exists for it!");
    EXPECT_EQ(MessageOf<NotSupportedError>([&] { (void)unconfigured.ToString(); }),
              "State Other is not configured yet so no representation exists for it!");

    // A destination never configured fails before anything has run.
    Journal j;
    Recorder idle("idle", j);
    Machine m(S::Idle);
    m.Configure(S::Idle, &idle).Permit(T::Go, S::Hooked);
    int transitions = 0;
    m.OnTransitioned([&] { ++transitions; });
    EXPECT_EQ(MessageOf<NotSupportedError>([&] { m.Fire(T::Go); }),
              "State Hooked is not configured yet so no representation exists for it!");
    // The callback has not run, which shows that the destination is looked up before observers are
    // told.
    EXPECT_EQ(transitions, 0);
    EXPECT_EQ(m.currentState(), S::Idle);
    // Configured later, it is reached by a later trigger.
    m.Configure(S::Hooked, nullptr);
    // Permit stored only the name of the destination, so the earlier rule works once Hooked exists
    // and needs no second Permit.
    m.Fire(T::Go);
    EXPECT_EQ(m.currentState(), S::Hooked);
    EXPECT_EQ(transitions, 1);
}

TEST(StateMachineErrors, AnErrorInsideATransitionLeavesTheMachineUsable) {
    Journal j;
    Recorder walk("walk", j);
    Machine m(S::Idle);
    m.Configure(S::Idle, nullptr).Permit(T::Go, S::Walk).Permit(T::Throw, S::Throw);
    m.Configure(S::Walk, &walk).Permit(T::Back, S::Idle);
    m.Configure(S::Throw, nullptr);
    // Runs while Fire(Go) is still entering Walk. A Fire made inside a transition only joins the
    // queue, so Back is waiting when the exception leaves the outer Fire.
    walk.onEntered = [&] {
        m.Fire(T::Back);  // queued behind the failing transition: dropped with it
        throw std::runtime_error("component failed");
    };
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { m.Fire(T::Go); }), "component failed");
    // Steps already performed are not undone, and currentState was not yet written.
    EXPECT_EQ(m.currentState(), S::Idle);
    // The queue was cleared: the next Fire is performed, not merely queued.
    engine::log::Capture log;
    // Throw is permitted from Idle and not from Walk, so this also confirms that the machine still
    // acts as being in Idle.
    m.Fire(T::Throw);
    EXPECT_EQ(m.currentState(), S::Throw);
    // The capture began after the failed Fire, so it holds this transition alone. Exactly one line
    // means that the dropped Back caused no state change of its own.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"CURRENT STATE Throw"}));
}

}  // namespace
}  // namespace sm_test
