// The player's machine in Boost.Statechart (synchronous machine, default allocator: it creates
// the state object it enters and destroys the one it leaves).

#include "statemachine_bench_graph.h"

#include <boost/mpl/list.hpp>
#include <boost/statechart/event.hpp>
#include <boost/statechart/simple_state.hpp>
#include <boost/statechart/state.hpp>
#include <boost/statechart/state_machine.hpp>
#include <boost/statechart/transition.hpp>

#include <benchmark/benchmark.h>

namespace player_graph {
namespace {

namespace sc = boost::statechart;
namespace mpl = boost::mpl;

// One event type per trigger.
struct EvPlayerDefaultTrigger : sc::event<EvPlayerDefaultTrigger> {};
struct EvPlayerInitializedTrigger : sc::event<EvPlayerInitializedTrigger> {};
struct EvPlayerInputTrigger : sc::event<EvPlayerInputTrigger> {};
struct EvPlayerAttackTrigger : sc::event<EvPlayerAttackTrigger> {};
struct EvPlayerIsHooked : sc::event<EvPlayerIsHooked> {};
struct EvExitTrigger : sc::event<EvExitTrigger> {};
struct EvPlayerDieTrigger : sc::event<EvPlayerDieTrigger> {};
struct EvPlayerRespawnedTrigger : sc::event<EvPlayerRespawnedTrigger> {};

// The machine names its initial state, and the reactions name their targets, before those states
// are defined.
struct Default;
struct PlayerInit;
struct PlayerInput;
struct PlayerAttack;
struct PlayerHooked;
struct PlayerRespawn;
struct ExitState;

// The second argument is the state that initiate() enters. The machine is the outermost context of
// its states, which is how they reach components and refused.
struct PlayerMachine : sc::state_machine<PlayerMachine, Default> {
    // A trigger the current state does not permit (Statechart's default discards it).
    void unconsumed_event(const sc::event_base&) { ++refused; }

    // Not owned, and null until the caller fills them; a served state uses its pointer unchecked.
    std::array<Component*, kStateCount> components{};
    long long refused = 0;
};

// A state served by a component: tells it on entry (construction) and exit.
template <class Self, State Id>
struct Served : sc::state<Self, PlayerMachine> {
    using Base = sc::state<Self, PlayerMachine>;
    // The context has to come in through the constructor: a state built on sc::state can reach the
    // machine while it is being constructed, which a simple_state cannot.
    explicit Served(typename Base::my_context context) : Base(context) {
        this->outermost_context().components[static_cast<std::size_t>(Id)]->OnEntered();
    }
    // Statechart calls exit() on the active state before it destroys it in a transition, so the
    // machine and its components are still within reach.
    void exit() { this->outermost_context().components[static_cast<std::size_t>(Id)]->OnExited(); }
};

// A simple_state is enough, since its construction needs nothing from the machine.
struct Default : sc::simple_state<Default, PlayerMachine> {
    using reactions =
        mpl::list<sc::transition<EvPlayerDefaultTrigger, PlayerInit>, sc::transition<EvExitTrigger, ExitState>>;
};
// The inherited constructor takes the context that Served needs. Within the base's arguments, the
// first PlayerInit is this type and the second is the enumerator that selects the component.
struct PlayerInit : Served<PlayerInit, State::PlayerInit> {
    using Served::Served;
    using reactions =
        mpl::list<sc::transition<EvPlayerInitializedTrigger, PlayerInput>, sc::transition<EvExitTrigger, ExitState>>;
};
// An event not listed here, such as EvPlayerInputTrigger, falls through to unconsumed_event and
// leaves this state object in place.
struct PlayerInput : Served<PlayerInput, State::PlayerInput> {
    using Served::Served;
    using reactions =
        mpl::list<sc::transition<EvPlayerAttackTrigger, PlayerAttack>, sc::transition<EvPlayerIsHooked, PlayerHooked>,
                  sc::transition<EvExitTrigger, ExitState>>;
};
struct PlayerAttack : Served<PlayerAttack, State::PlayerAttack> {
    using Served::Served;
    using reactions =
        mpl::list<sc::transition<EvPlayerInputTrigger, PlayerInput>, sc::transition<EvPlayerIsHooked, PlayerHooked>,
                  sc::transition<EvExitTrigger, ExitState>>;
};
// Attack and input triggers are refused here; the ways out are dying and exiting.
struct PlayerHooked : Served<PlayerHooked, State::PlayerHooked> {
    using Served::Served;
    using reactions =
        mpl::list<sc::transition<EvPlayerDieTrigger, PlayerRespawn>, sc::transition<EvExitTrigger, ExitState>>;
};
// Respawning leads back to PlayerInput and does not pass through PlayerInit again.
struct PlayerRespawn : Served<PlayerRespawn, State::PlayerRespawn> {
    using Served::Served;
    using reactions =
        mpl::list<sc::transition<EvPlayerRespawnedTrigger, PlayerInput>, sc::transition<EvExitTrigger, ExitState>>;
};
// Without reactions it refuses each event, but it stays the active state and the machine is not
// terminated, so state_downcast can still find it.
struct ExitState : sc::simple_state<ExitState, PlayerMachine> {};

// Our triggers are values; Statechart's events are objects of one type per trigger, made once.
const sc::event_base& Event(Trigger t) {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and firing a trigger constructs no event.
    static const EvPlayerDefaultTrigger playerDefault;
    static const EvPlayerInitializedTrigger playerInitialized;
    static const EvPlayerInputTrigger playerInput;
    static const EvPlayerAttackTrigger playerAttack;
    static const EvPlayerIsHooked playerIsHooked;
    static const EvExitTrigger exit;
    static const EvPlayerDieTrigger playerDie;
    static const EvPlayerRespawnedTrigger playerRespawned;
    // The order must follow the values of Trigger, since the value is the index:
    // PlayerDefaultTrigger has to be 0 and PlayerRespawnedTrigger 7. A reordered or added trigger
    // must be matched here.
    static const std::array<const sc::event_base*, 8> events = {&playerDefault, &playerInitialized, &playerInput,
                                                                &playerAttack,  &playerIsHooked,    &exit,
                                                                &playerDie,     &playerRespawned};
    // The index is not range-checked; t must be one of the eight triggers.
    return *events[static_cast<std::size_t>(t)];
}

void BM_Fire_BoostStatechart(benchmark::State& state) {
    std::array<Component, kStateCount> components{};
    PlayerMachine machine;
    // Has to precede the first transition, because constructing PlayerInit already calls its
    // component.
    for (std::size_t s = 0; s < kStateCount; ++s) machine.components[s] = &components[s];
    machine.initiate();  // enters Default, which has no component
    // These two lead through PlayerInit into PlayerInput, where the script starts.
    machine.process_event(Event(Trigger::PlayerDefaultTrigger));
    machine.process_event(Event(Trigger::PlayerInitializedTrigger));
    // An untimed pass, which also builds the static events before allocations are read.
    for (Trigger t : kScript) machine.process_event(Event(t));
    // Entries and exits so far belong to the lead-in and would otherwise be added to the measured
    // ones.
    for (auto& c : components) c.entered = c.exited = 0;
    machine.refused = 0;

    const std::size_t before = AllocationsSoFar();
    for (auto _ : state) {
        // i advances by a full script, so a run is rounded up to whole passes if the script's size
        // does not divide kTriggersPerRun.
        for (std::size_t i = 0; i < kTriggersPerRun; i += kScript.size())
            for (Trigger t : kScript) machine.process_event(Event(t));
    }
    Tally counted;
    // These are totals over all iterations of the timed loop, not per iteration.
    for (std::size_t s = 0; s < kStateCount; ++s) {
        counted.entered[s] = components[s].entered;
        counted.exited[s] = components[s].exited;
    }
    counted.refused = machine.refused;
    Report(state, before, counted);
    // Fired after Report, so that this last exit stays out of the tally.
    machine.process_event(Event(Trigger::ExitTrigger));
    // The pointer form yields null when another state is active; the reference form would throw
    // instead.
    if (!machine.state_downcast<const ExitState*>()) state.SkipWithError("ExitTrigger did not reach ExitState");
}
BENCHMARK(BM_Fire_BoostStatechart)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace player_graph
