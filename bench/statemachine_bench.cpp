// Cost of one trigger of the player's machine, in our state-machine library and, side by side in the
// same program, in Boost.MSM (statemachine_bench_msm.cpp) and Boost.Statechart
// (statemachine_bench_statechart.cpp). Each benchmark iteration fires 1,000,000 triggers of the same
// script; the counters give the time and the heap allocations per trigger in steady state. The
// information log is silenced, so our machine composes no "CURRENT STATE" or refused-trigger line
// (nobody would read them); the Boost machines write none.

#include "alloc_counter.h"
#include "engine/core/log.h"
#include "game/statemachine/state_machine.h"
#include "statemachine_bench_graph.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace player_graph {

std::size_t AllocationsSoFar() { return bench_support::AllocationCount(); }

namespace {

using Machine = OrrinStateMachine::StateMachine<State, Trigger>;

struct CountingState final : OrrinStateMachine::IStateController {
    void OnEntered(const std::shared_ptr<OrrinStateMachine::EnterDataBase>&) override { ++entered; }
    std::shared_ptr<OrrinStateMachine::ExitDataBase> OnExited() override {
        ++exited;
        return nullptr;
    }
    long long entered = 0;
    long long exited = 0;
};

// The player controller's start-up: every state configured in its order, then into PlayerInit.
void Configure(Machine& m, std::array<CountingState, kStateCount>& c) {
    auto at = [&c](State s) { return &c[static_cast<std::size_t>(s)]; };
    m.Configure(State::Default, nullptr)
        .Permit(Trigger::PlayerDefaultTrigger, State::PlayerInit)
        .Permit(Trigger::ExitTrigger, State::ExitState);
    m.Configure(State::PlayerInit, at(State::PlayerInit))
        .Permit(Trigger::PlayerInitializedTrigger, State::PlayerInput)
        .Permit(Trigger::ExitTrigger, State::ExitState);
    m.Configure(State::PlayerInput, at(State::PlayerInput))
        .Permit(Trigger::PlayerAttackTrigger, State::PlayerAttack)
        .Permit(Trigger::PlayerIsHooked, State::PlayerHooked)
        .Permit(Trigger::ExitTrigger, State::ExitState);
    m.Configure(State::PlayerAttack, at(State::PlayerAttack))
        .Permit(Trigger::PlayerInputTrigger, State::PlayerInput)
        .Permit(Trigger::PlayerIsHooked, State::PlayerHooked)
        .Permit(Trigger::ExitTrigger, State::ExitState);
    m.Configure(State::PlayerHooked, at(State::PlayerHooked))
        .Permit(Trigger::PlayerDieTrigger, State::PlayerRespawn)
        .Permit(Trigger::ExitTrigger, State::ExitState);
    m.Configure(State::PlayerRespawn, at(State::PlayerRespawn))
        .Permit(Trigger::PlayerRespawnedTrigger, State::PlayerInput)
        .Permit(Trigger::ExitTrigger, State::ExitState);
    m.Configure(State::ExitState, nullptr);
}

void BM_Fire_Ours(benchmark::State& state) {
    engine::log::SetSilent(true);
    std::array<CountingState, kStateCount> components{};
    Machine machine(State::Default);
    Configure(machine, components);
    machine.Fire(Trigger::PlayerDefaultTrigger);
    machine.Fire(Trigger::PlayerInitializedTrigger);
    for (Trigger t : kScript) machine.Fire(t);  // warm: the queue and the log line have their storage
    for (auto& c : components) c = CountingState{};

    const std::size_t before = AllocationsSoFar();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kTriggersPerRun; i += kScript.size())
            for (Trigger t : kScript) machine.Fire(t);
    }
    Tally counted;
    for (std::size_t s = 0; s < kStateCount; ++s) {
        counted.entered[s] = components[s].entered;
        counted.exited[s] = components[s].exited;
    }
    counted.refused = -1;
    Report(state, before, counted);
    machine.Fire(Trigger::ExitTrigger);
    if (machine.currentState() != State::ExitState) state.SkipWithError("ExitTrigger did not reach ExitState");
}
BENCHMARK(BM_Fire_Ours)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace player_graph

BENCHMARK_MAIN();
