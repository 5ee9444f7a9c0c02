// The player's machine in Boost.MSM (its default back end: event queue and exception handling on,
// as ours). One small machine, to keep this file's compile time down.

#include "statemachine_bench_graph.h"

#include <boost/mpl/vector.hpp>
#include <boost/msm/back/state_machine.hpp>
#include <boost/msm/front/state_machine_def.hpp>

#include <benchmark/benchmark.h>

namespace player_graph {
namespace {

namespace msm = boost::msm;
namespace mpl = boost::mpl;

// One event type per trigger.
struct PlayerDefaultTrigger {};
struct PlayerInitializedTrigger {};
struct PlayerInputTrigger {};
struct PlayerAttackTrigger {};
struct PlayerIsHooked {};
struct ExitTrigger {};
struct PlayerDieTrigger {};
struct PlayerRespawnedTrigger {};

// The back end derives from this struct, so the fsm passed to the state hooks and the machine in
// the benchmark both reach components and refused as plain members.
struct PlayerFront : msm::front::state_machine_def<PlayerFront> {
    // A state served by a component: tells it on entry and exit.
    template <State Id>
    struct Served : msm::front::state<> {
        template <class Event, class Fsm>
        void on_entry(const Event&, Fsm& fsm) {
            // The enumerator's value is the slot in components, and the pointer is used unchecked,
            // so the slot must be filled before any event can lead into this state.
            fsm.components[static_cast<std::size_t>(Id)]->OnEntered();
        }
        template <class Event, class Fsm>
        void on_exit(const Event&, Fsm& fsm) {
            fsm.components[static_cast<std::size_t>(Id)]->OnExited();
        }
    };
    // It has no entry hook of its own, so start() can enter it without touching components.
    struct Default : msm::front::state<> {};
    using PlayerInit = Served<State::PlayerInit>;
    using PlayerInput = Served<State::PlayerInput>;
    using PlayerAttack = Served<State::PlayerAttack>;
    using PlayerHooked = Served<State::PlayerHooked>;
    using PlayerRespawn = Served<State::PlayerRespawn>;
    // No row starts here, so once entered it is never left: each later event ends in
    // no_transition.
    struct ExitState : msm::front::state<> {};
    using initial_state = Default;

    // _row carries neither guard nor action. A matching event therefore always moves the machine,
    // and the only work done is the source's on_exit followed by the target's on_entry.
    template <class S, class E, class T>
    using Row = msm::front::state_machine_def<PlayerFront>::_row<S, E, T>;
    // Source, event, target. In PlayerInput, PlayerAttackTrigger gives one exit of PlayerInput and
    // one entry of PlayerAttack; PlayerInputTrigger has no row there and is refused. The 14 rows
    // fit MPL's default limit of 20 elements for a vector, which a larger table would have to
    // raise.
    struct transition_table : mpl::vector<Row<Default, PlayerDefaultTrigger, PlayerInit>,           //
                                          Row<Default, ExitTrigger, ExitState>,                     //
                                          Row<PlayerInit, PlayerInitializedTrigger, PlayerInput>,   //
                                          Row<PlayerInit, ExitTrigger, ExitState>,                  //
                                          Row<PlayerInput, PlayerAttackTrigger, PlayerAttack>,      //
                                          Row<PlayerInput, PlayerIsHooked, PlayerHooked>,           //
                                          Row<PlayerInput, ExitTrigger, ExitState>,                 //
                                          Row<PlayerAttack, PlayerInputTrigger, PlayerInput>,       //
                                          Row<PlayerAttack, PlayerIsHooked, PlayerHooked>,          //
                                          Row<PlayerAttack, ExitTrigger, ExitState>,                //
                                          Row<PlayerHooked, PlayerDieTrigger, PlayerRespawn>,       //
                                          Row<PlayerHooked, ExitTrigger, ExitState>,                //
                                          Row<PlayerRespawn, PlayerRespawnedTrigger, PlayerInput>,  //
                                          Row<PlayerRespawn, ExitTrigger, ExitState>> {};

    // A trigger the current state does not permit (MSM's default asserts).
    template <class Fsm, class Event>
    void no_transition(const Event&, Fsm&, int) {
        // The state stays as it was and no hook runs, so a refused trigger shows up in this count
        // alone.
        ++refused;
    }

    // Not owned: the caller keeps the components alive for as long as the machine handles events.
    std::array<Component*, kStateCount> components{};
    long long refused = 0;
};

using PlayerMachine = msm::back::state_machine<PlayerFront>;

// Our triggers are values; MSM's events are types.
void Fire(PlayerMachine& m, Trigger t) {
    // process_event picks its transitions by the static type of its argument, so the run-time
    // value has to be turned into a type here. A new trigger needs a case of its own; a value
    // without one does nothing and is not counted as refused.
    switch (t) {
        case Trigger::PlayerDefaultTrigger:
            m.process_event(PlayerDefaultTrigger{});
            break;
        case Trigger::PlayerInitializedTrigger:
            m.process_event(PlayerInitializedTrigger{});
            break;
        case Trigger::PlayerInputTrigger:
            m.process_event(PlayerInputTrigger{});
            break;
        case Trigger::PlayerAttackTrigger:
            m.process_event(PlayerAttackTrigger{});
            break;
        case Trigger::PlayerIsHooked:
            m.process_event(PlayerIsHooked{});
            break;
        case Trigger::ExitTrigger:
            m.process_event(ExitTrigger{});
            break;
        case Trigger::PlayerDieTrigger:
            m.process_event(PlayerDieTrigger{});
            break;
        case Trigger::PlayerRespawnedTrigger:
            m.process_event(PlayerRespawnedTrigger{});
            break;
    }
}

void BM_Fire_BoostMsm(benchmark::State& state) {
    std::array<Component, kStateCount> components{};
    PlayerMachine machine;
    // This must come before the first served state is entered, which PlayerDefaultTrigger does
    // below.
    for (std::size_t s = 0; s < kStateCount; ++s) machine.components[s] = &components[s];
    machine.start();  // enters Default, which has no component
    // Default to PlayerInit to PlayerInput, the state in which the script begins.
    Fire(machine, Trigger::PlayerDefaultTrigger);
    Fire(machine, Trigger::PlayerInitializedTrigger);
    // One untimed pass, so that whatever is set up on first use falls outside the measurement.
    for (Trigger t : kScript) Fire(machine, t);
    // Drops the counts of the lead-in and the untimed pass; the tally then covers the timed loop
    // alone.
    for (auto& c : components) c.entered = c.exited = 0;
    machine.refused = 0;

    const std::size_t before = AllocationsSoFar();
    for (auto _ : state) {
        // Whole passes of the script only: with 10 triggers per run and a script of 4, i would
        // take 0, 4 and 8, and 12 triggers would fire.
        for (std::size_t i = 0; i < kTriggersPerRun; i += kScript.size())
            for (Trigger t : kScript) Fire(machine, t);
    }
    Tally counted;
    for (std::size_t s = 0; s < kStateCount; ++s) {
        counted.entered[s] = components[s].entered;
        counted.exited[s] = components[s].exited;
    }
    counted.refused = machine.refused;
    Report(state, before, counted);
    // Read after the tally is reported, so the closing ExitTrigger does not appear in the counts.
    const long long exitsBefore = components[static_cast<std::size_t>(State::PlayerInput)].exited;
    Fire(machine, Trigger::ExitTrigger);
    // The count rises by one only if the machine stood in PlayerInput, so this also shows that the
    // script ends in the state where it began.
    if (components[static_cast<std::size_t>(State::PlayerInput)].exited != exitsBefore + 1)
        state.SkipWithError("ExitTrigger did not leave PlayerInput");
}
BENCHMARK(BM_Fire_BoostMsm)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace player_graph
