// Behaviour of the state machine: transitions, guards, queueing, re-entry, superstates, records.

#include "fixture.h"

#include "engine/core/log.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <sstream>

namespace sm_test {
namespace {

using OrrinStateMachine::Action;

// The machine takes its first state from the constructor as a bare value, so idle's component
// hears nothing about it, neither at construction nor when it is configured.
TEST(StateMachine, StartsInInitialStateWithoutEnteringIt) {
    Journal j;
    Recorder idle("idle", j), walk("walk", j);
    Machine m(S::Idle);
    m.Configure(S::Idle, &idle).Permit(T::Go, S::Walk);
    m.Configure(S::Walk, &walk);
    EXPECT_TRUE(m.IsInState(S::Idle));
    // The capture opens just before the trigger, so the exact comparison below covers the lines
    // written while Fire runs.
    engine::log::Capture log;
    m.Fire(T::Go);
    // The initial state was never entered, so leaving it calls no OnExited.
    EXPECT_EQ(j, (Journal{"walk.enter"}));
    EXPECT_EQ(m.currentState(), S::Walk);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"CURRENT STATE Walk"}));
}

// The four triggers alternate between refused and accepted. Throw is refused in Idle, Go moves to
// Walk, Go is refused in Walk, and Throw moves to Throw. A refusal leaves the state as it was,
// which is why the next trigger is still judged from the same state.
TEST(StateMachine, RefusedTriggerWritesItsLineAndLaterTriggersStillRun) {
    Machine m(S::Idle);
    m.Configure(S::Idle, nullptr).Permit(T::Go, S::Walk);
    m.Configure(S::Walk, nullptr).Permit(T::Throw, S::Throw);
    m.Configure(S::Throw, nullptr);
    engine::log::Capture log;
    m.Fire(T::Throw);
    m.Fire(T::Go);
    m.Fire(T::Go);
    m.Fire(T::Throw);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"'Throw' trigger is not configured for 'Idle' state.", "CURRENT STATE Walk",
                                        "'Go' trigger is not configured for 'Walk' state.", "CURRENT STATE Throw"}));
    EXPECT_EQ(m.currentState(), S::Throw);
}

// Which alternative a trigger takes, given each alternative's guard (absent = unguarded).
struct GuardCase {
    const char* name;
    std::vector<int> guards;  // per alternative: -1 unguarded, 0 refuses, 1 allows
    // No value means that the machine must stay in Idle and write no line.
    std::optional<S> expected;
    // Counts guard calls, not alternatives tried: an unguarded alternative adds nothing, and
    // neither does one that comes after the winner.
    int guardsCalled;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// GuardCase.
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class GuardTable : public testing::TestWithParam<GuardCase> {};

TEST_P(GuardTable, FirstAllowedAlternativeWins) {
    const GuardCase& c = GetParam();
    // Alternative i leads to targets[i], so a case may list at most three guards.
    const S targets[] = {S::Walk, S::Throw, S::Hooked};
    Machine m(S::Idle);
    int called = 0;
    // The reference is used again after each Configure call in the loop, so the test also relies
    // on configuring other states not moving this one.
    auto& idle = m.Configure(S::Idle, nullptr);
    for (std::size_t i = 0; i < c.guards.size(); ++i) {
        m.Configure(targets[i], nullptr);
        if (c.guards[i] < 0)
            idle.Permit(T::Go, targets[i]);
        else
            idle.PermitIf(T::Go, targets[i], [&called, allow = c.guards[i] == 1] {
                // The counter is shared by reference across all guards, while allow is a copy made
                // for this alternative. The guard runs during Fire, when the loop variable i no
                // longer exists.
                ++called;
                return allow;
            });
    }
    engine::log::Capture log;
    m.Fire(T::Go);
    EXPECT_EQ(m.currentState(), c.expected.value_or(S::Idle));
    EXPECT_EQ(called, c.guardsCalled);
    // A trigger refused by every guard is consumed silently.
    EXPECT_EQ(log.lines().size(), c.expected ? 1u : 0u);
}

// The last case shows both rules at once. The first guard refuses (one call), the unguarded second
// alternative wins and leads to Throw, and the third is not asked although it would allow, so the
// count stays at 1.
INSTANTIATE_TEST_SUITE_P(Alternatives, GuardTable,
                         testing::Values(GuardCase{"TwoUnguardedTakeTheFirst", {-1, -1}, S::Walk, 0},
                                         GuardCase{"FirstGuardTrueSkipsSecond", {1, 1}, S::Walk, 1},
                                         GuardCase{"FirstRefusedSecondAllowed", {0, 1}, S::Throw, 2},
                                         GuardCase{"AllRefusedChangesNothing", {0, 0}, std::nullopt, 2},
                                         GuardCase{"RefusedThenUnguarded", {0, -1, 1}, S::Throw, 1}),
                         testing_support::CaseName());

// One outer Fire carries the machine through three transitions, because Walk's entry hook queues
// two more triggers.
TEST(StateMachine, TriggersFiredInsideATransitionRunAfterItInOrder) {
    Journal j;
    Recorder walk("walk", j), thr("throw", j), back("hooked", j);
    Machine m(S::Idle);
    m.Configure(S::Idle, nullptr).Permit(T::Go, S::Walk);
    m.Configure(S::Walk, &walk).Permit(T::Throw, S::Throw);
    m.Configure(S::Throw, &thr).Permit(T::Hook, S::Hooked);
    m.Configure(S::Hooked, &back);
    std::vector<S> seenInside;
    walk.onEntered = [&] {
        // Neither trigger is permitted in Idle, which is still the current state here, and Hook is
        // permitted only in Throw. They succeed because each is looked up when its turn comes, not
        // when it is fired; handled on the spot, both would be refused.
        m.Fire(T::Throw);
        m.Fire(T::Hook);
        seenInside.push_back(m.currentState());  // still the source while the entry runs
    };
    thr.onEntered = [&] { seenInside.push_back(m.currentState()); };
    engine::log::Capture log;
    m.Fire(T::Go);  // returns only when the queue is drained
    EXPECT_EQ(m.currentState(), S::Hooked);
    // Each hook sees the state being left: Idle during Walk's entry, then Walk during Throw's. The
    // current state therefore changes only after the entry has run.
    EXPECT_EQ(seenInside, (std::vector<S>{S::Idle, S::Walk}));
    EXPECT_EQ(j, (Journal{"walk.enter", "walk.exit", "throw.enter", "throw.exit", "hooked.enter"}));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"CURRENT STATE Walk", "CURRENT STATE Throw", "CURRENT STATE Hooked"}));
}

// Stay keeps the machine in Walk without calling the component or the entry action, yet it still
// counts as a transition for the callback and still writes the state line.
TEST(StateMachine, ReentryRunsOnlyTheTransitionCallback) {
    Journal j;
    Recorder walk("walk", j);
    Machine m(S::Idle);
    m.Configure(S::Idle, nullptr).Permit(T::Go, S::Walk);
    m.Configure(S::Walk, &walk).PermitReentry(T::Stay).OnEnter(Action::Of<&Recorder::Act>(walk));
    int transitions = 0;
    m.OnTransitioned([&] { ++transitions; });
    m.Fire(T::Go);
    // Drops what the first, real entry into Walk wrote, so that an empty journal afterwards speaks
    // for the re-entry alone.
    j.clear();
    engine::log::Capture log;
    m.Fire(T::Stay);
    EXPECT_TRUE(j.empty());
    // One call for Go and one for the re-entry.
    EXPECT_EQ(transitions, 2);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"CURRENT STATE Walk"}));
}

// Unlike a PermitIf guard, which is asked while a trigger is handled, these guards are asked
// during configuration and their answer is fixed from then on. True makes the trigger available,
// false leaves it out.
TEST(StateMachine, PermitReentryIfAsksItsGuardOnceAtConfiguration) {
    Machine m(S::Idle);
    int asked = 0;
    m.Configure(S::Idle, nullptr)
        .PermitReentryIf(T::Stay,
                         [&] {
                             ++asked;
                             return true;
                         })
        .PermitReentryIf(T::Back, [&] {
            ++asked;
            return false;
        });
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(m.CanFire(T::Stay));
    EXPECT_FALSE(m.CanFire(T::Back));
    m.Fire(T::Stay);
    // Still 2: neither CanFire nor Fire asked again.
    EXPECT_EQ(asked, 2);
}

TEST(StateMachine, TransitionCallbackIsReplacedAndRunsBeforeExit) {
    Journal j;
    Recorder idle("idle", j), walk("walk", j);
    Machine m(S::Idle);
    m.Configure(S::Idle, &idle).Permit(T::Go, S::Walk);
    m.Configure(S::Walk, &walk).Permit(T::Back, S::Idle);
    m.OnTransitioned([&] { j.push_back("first"); });
    m.OnTransitioned([&] { j.push_back("second"); });
    m.Fire(T::Go);
    m.Fire(T::Back);
    // Go gives "second" and walk.enter, with no idle.exit because the initial state was never
    // entered. Back gives "second", walk.exit and idle.enter. The absence of "first" shows that
    // the later callback took its place.
    EXPECT_EQ(j, (Journal{"second", "walk.enter", "second", "walk.exit", "idle.enter"}));
}

TEST(StateMachine, EntryAndExitRecordsReachTheirConsumers) {
    Journal j;
    Recorder walk("walk", j), thr("throw", j);
    Machine m(S::Idle);
    m.Configure(S::Idle, nullptr).Permit(T::Go, S::Walk);
    // Kept by reference so that several callbacks can be set on Walk's one configuration.
    auto& walkConfig = m.Configure(S::Walk, &walk);
    walkConfig.Permit(T::Throw, S::Throw);
    walkConfig.OnGetStateData([](const auto&) { return std::make_shared<Data>(1); });
    std::vector<T> askedFor;
    walkConfig.OnGetStateData([&](const auto& t) {  // replaces the first
        EXPECT_EQ(t->destination(), S::Walk);
        askedFor.push_back(t->trigger());
        return std::make_shared<Data>(2);
    });
    walk.exitRecord = std::make_shared<Out>();
    std::shared_ptr<OrrinStateMachine::ITransition<S, T>> kept;
    walkConfig.OnExitData([&](const auto& t) { kept = t; });
    m.Configure(S::Throw, &thr);

    m.Fire(T::Go);
    ASSERT_NE(walk.received, nullptr);
    // The cast holds because both callbacks on Walk make a Data. The value 2 shows that the second
    // one supplied it.
    EXPECT_EQ(static_cast<Data&>(*walk.received).value, 2);
    m.Fire(T::Throw);
    EXPECT_EQ(thr.received, nullptr);  // no entry-data callback: no record
    // The exit-data callback sees the component's record and may keep the transition.
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->ExitData(), walk.exitRecord);
    EXPECT_EQ(kept->destination(), S::Throw);
    EXPECT_FALSE(kept->isReentry());
    // A kept record is not recycled under the keeper's feet.
    m.Configure(S::Throw, nullptr).Permit(T::Back, S::Walk);
    // This transition must use a record of its own: if it reused the kept one, the destination
    // read below would have become Walk.
    m.Fire(T::Back);
    EXPECT_EQ(kept->destination(), S::Throw);
    EXPECT_EQ(kept->ExitData(), walk.exitRecord);
    // Asked once for each entry into Walk, by Go and by Back, and not when Throw left it.
    EXPECT_EQ(askedFor, (std::vector<T>{T::Go, T::Back}));
}

// Configures an entry-data callback on a state while a transition is under way.
struct LateConfigurer {
    Machine& machine;
    S state;
    std::function<std::shared_ptr<OrrinStateMachine::EnterDataBase>(
        const std::shared_ptr<OrrinStateMachine::ITransition<S, T>>&)>
        callback;
    // The state is already configured, so this call returns its existing configuration, and the
    // nullptr does not displace the component given first.
    void Arm() { machine.Configure(state, nullptr).OnGetStateData(callback); }
};

TEST(StateMachine, CallbackConfiguredDuringATransitionSeesThatTransitionsRecords) {
    // Walk and Throw have no callback taking the transition when Throw is fired; Walk's exit
    // action gives Throw one, which must still see the whole transition: its trigger, its
    // destination and the exit record Walk's component has just returned.
    Journal j;
    Recorder walk("walk", j), thr("throw", j);
    Machine m(S::Idle);
    m.Configure(S::Idle, nullptr).Permit(T::Go, S::Walk);
    std::shared_ptr<OrrinStateMachine::ITransition<S, T>> seen;
    LateConfigurer late{m, S::Throw, [&](const auto& t) {
                            seen = t;
                            return std::make_shared<Data>(7);
                        }};
    // The exit action runs while Walk is being left, before Throw asks for its entry data, so the
    // callback it installs is in time for this same transition.
    m.Configure(S::Walk, &walk).Permit(T::Throw, S::Throw).OnExit(Action::Of<&LateConfigurer::Arm>(late));
    m.Configure(S::Throw, &thr);
    walk.exitRecord = std::make_shared<Out>();

    m.Fire(T::Go);
    m.Fire(T::Throw);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->source(), S::Walk);
    EXPECT_EQ(seen->destination(), S::Throw);
    EXPECT_EQ(seen->trigger(), T::Throw);
    EXPECT_EQ(seen->ExitData(), walk.exitRecord);
    // The record was kept: it holds the entry record too, the one Throw's component received.
    ASSERT_NE(thr.received, nullptr);
    EXPECT_EQ(seen->enterDataBase(), thr.received);
    EXPECT_EQ(static_cast<Data&>(*thr.received).value, 7);
}

TEST(StateMachine, GuardMayAddTriggersWhileItsAlternativesAreWalked) {
    Machine m(S::Idle);
    auto& idle = m.Configure(S::Idle, nullptr);
    const T added[] = {T::Back, T::Hook, T::Stay, T::Missing};
    // The guard runs in the middle of the search through Go's alternatives. Four new triggers may
    // make the underlying storage move, and the search must still reach the second alternative
    // after this one refuses.
    idle.PermitIf(T::Go, S::Walk, [&] {
        for (T t : added) idle.Permit(t, S::Other);  // grows the state's list of triggers
        return false;
    });
    idle.PermitIf(T::Go, S::Throw, [] { return true; });
    m.Configure(S::Throw, nullptr);
    m.Fire(T::Go);
    EXPECT_EQ(m.currentState(), S::Throw);
    // Triggers are listed in the order they were first permitted, and Go appears once despite its
    // two alternatives.
    EXPECT_EQ(m.GetStateRepresentation(S::Idle).permittedTriggers(),
              (std::vector<T>{T::Go, T::Back, T::Hook, T::Stay, T::Missing}));
}

TEST(StateMachine, ConfigureTwiceReturnsTheSameConfiguration) {
    Journal j;
    Recorder first("first", j), second("second", j);
    Machine m(S::Idle);
    auto& a = m.Configure(S::Walk, &first);
    auto& b = m.Configure(S::Walk, &second);
    EXPECT_EQ(&a, &b);
    // The first component stays. Other tests depend on this when they pass nullptr to reach a
    // state that is already set up.
    EXPECT_EQ(a.stateRepresentation().Controller(), &first);
}

TEST(StateMachine, SuperstateIsEnteredFirstAndStaysActiveBetweenItsSubstates) {
    Journal j;
    Recorder group("group", j), walk("walk", j), thr("throw", j), other("other", j);
    Machine m(S::Idle);
    m.Configure(S::Idle, nullptr).Permit(T::Go, S::Walk);
    m.Configure(S::Group, &group).OnEnter(Action::Of<&Recorder::Act>(group));
    m.Configure(S::Walk, &walk).SubstateOf(S::Group).Permit(T::Throw, S::Throw);
    m.Configure(S::Throw, &thr).SubstateOf(S::Group).Permit(T::Back, S::Other);
    m.Configure(S::Other, &other);

    m.Fire(T::Go);
    // The superstate completes its entry before the substate begins, and within one state the
    // entry action runs ahead of the component.
    EXPECT_EQ(j, (Journal{"group.action", "group.enter", "walk.enter"}));
    // IsInState does not count the superstate of the current Walk, whereas Includes answers for
    // substates whether or not they are current.
    EXPECT_FALSE(m.IsInState(S::Group));
    EXPECT_TRUE(m.GetStateRepresentation(S::Group).Includes(S::Throw));
    j.clear();
    m.Fire(T::Throw);  // between two substates: the superstate is neither left nor re-entered
    EXPECT_EQ(j, (Journal{"walk.exit", "throw.enter"}));
    j.clear();
    m.Fire(T::Back);  // out of the group: substate first, then the superstate
    EXPECT_EQ(j, (Journal{"throw.exit", "group.exit", "other.enter"}));
}

TEST(StateMachine, TextFormListsEveryPermittedTriggerWithTrailingSeparator) {
    Machine m(S::Idle);
    // Go is permitted twice on purpose: the second alternative must not add a second "Go" to the
    // text or the list.
    m.Configure(S::Idle, nullptr).Permit(T::Go, S::Walk).Permit(T::Hook, S::Hooked).Permit(T::Go, S::Throw);
    EXPECT_EQ(m.ToString(), "Current state: Idle | Permitted triggers: Go, Hook, ");
    EXPECT_EQ(m.permittedTriggers(), (std::vector<T>{T::Go, T::Hook}));
    // The text conversions give the same text, through the machine or its interface.
    std::ostringstream out;
    out << m;
    EXPECT_EQ(out.str(), m.ToString());
    const OrrinStateMachine::IStateMachine<S, T>& asInterface = m;
    EXPECT_EQ(fmt::format("[{}]", asInterface), "[" + m.ToString() + "]");
    EXPECT_EQ(fmt::format("{}", m), m.ToString());
}

TEST(StateMachine, EveryTransitionGetsANewRecordThatTheMachineLetsGo) {
    Machine m(S::Idle);
    std::vector<std::shared_ptr<OrrinStateMachine::ITransition<S, T>>> kept;
    std::weak_ptr<OrrinStateMachine::ITransition<S, T>> unkept;
    // Keeps the transition and returns a null entry record. Both states need it, since the
    // callback belongs to the state being entered.
    auto keep = [&](const auto& t) {
        kept.push_back(t);
        return std::shared_ptr<OrrinStateMachine::EnterDataBase>();
    };
    m.Configure(S::Idle, nullptr).Permit(T::Go, S::Walk).OnGetStateData(keep);
    m.Configure(S::Walk, nullptr).Permit(T::Back, S::Idle).OnGetStateData(keep);
    m.Fire(T::Go);
    m.Fire(T::Back);
    m.Fire(T::Go);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_NE(kept[0], kept[2]);  // the same way twice: two records
    // The loop binds by reference, because a copy would itself raise the count to 2. The one
    // remaining owner is the vector.
    for (const auto& record : kept) EXPECT_EQ(record.use_count(), 1) << "the machine holds no reference";
    EXPECT_EQ(kept[0]->destination(), S::Walk);
    EXPECT_EQ(kept[1]->destination(), S::Idle);
    // A record nobody kept is gone once its transition is over.
    m.Configure(S::Walk, nullptr).OnGetStateData([&](const auto& t) {
        // A weak pointer observes the record without keeping it alive.
        unkept = t;
        return std::shared_ptr<OrrinStateMachine::EnterDataBase>();
    });
    m.Fire(T::Back);
    // Back still goes through Idle's keep callback; this trigger enters Walk and reaches the new
    // one.
    m.Fire(T::Go);
    EXPECT_TRUE(unkept.expired());
}

}  // namespace
}  // namespace sm_test
