#pragma once
// The player's machine as the three state-machine benchmarks drive it: its eight states, its eight
// triggers, the transition table the player controller configures, and the script of triggers fired
// in steady state. Each implementation serves the same five states with a component that is told
// when its state is entered and left (one virtual call each way), and each counts the triggers its
// current state refuses, so the three do the same work per trigger.

#include <array>
#include <cstddef>
#include <cstdint>

#include <benchmark/benchmark.h>

namespace player_graph {

enum class State : std::int32_t {
    Default,
    PlayerInit,
    PlayerInput,
    PlayerAttack,
    DieState,  // declared only: never configured, nothing leads to it
    PlayerHooked,
    PlayerRespawn,
    ExitState,
};
inline constexpr std::size_t kStateCount = 8;

enum class Trigger : std::int32_t {
    PlayerDefaultTrigger,
    PlayerInitializedTrigger,
    PlayerInputTrigger,
    PlayerAttackTrigger,
    PlayerIsHooked,
    ExitTrigger,
    PlayerDieTrigger,
    PlayerRespawnedTrigger,
};

// The transition table, as the player controller configures it (every served state also leaves for
// ExitState on ExitTrigger). Returns `from` itself when `from` does not permit the trigger.
constexpr State Next(State from, Trigger t) {
    if (t == Trigger::ExitTrigger && from != State::ExitState && from != State::DieState) return State::ExitState;
    switch (from) {
        case State::Default:
            return t == Trigger::PlayerDefaultTrigger ? State::PlayerInit : from;
        case State::PlayerInit:
            return t == Trigger::PlayerInitializedTrigger ? State::PlayerInput : from;
        case State::PlayerInput:
            if (t == Trigger::PlayerAttackTrigger) return State::PlayerAttack;
            return t == Trigger::PlayerIsHooked ? State::PlayerHooked : from;
        case State::PlayerAttack:
            if (t == Trigger::PlayerInputTrigger) return State::PlayerInput;
            return t == Trigger::PlayerIsHooked ? State::PlayerHooked : from;
        case State::PlayerHooked:
            return t == Trigger::PlayerDieTrigger ? State::PlayerRespawn : from;
        case State::PlayerRespawn:
            return t == Trigger::PlayerRespawnedTrigger ? State::PlayerInput : from;
        default:
            return from;
    }
}

// One round of play from PlayerInput back to PlayerInput: throws, a throw caught by an enemy hook,
// hooks while walking, respawns, and two triggers the current state refuses (a second throw while
// throwing, a second capture while hooked) as they happen in play.
inline constexpr std::array kScript = {
    Trigger::PlayerAttackTrigger, Trigger::PlayerInputTrigger,     Trigger::PlayerAttackTrigger,
    Trigger::PlayerAttackTrigger,  // refused in PlayerAttack
    Trigger::PlayerInputTrigger,  Trigger::PlayerIsHooked,
    Trigger::PlayerIsHooked,  // refused in PlayerHooked
    Trigger::PlayerDieTrigger,    Trigger::PlayerRespawnedTrigger, Trigger::PlayerAttackTrigger,
    Trigger::PlayerIsHooked,      Trigger::PlayerDieTrigger,       Trigger::PlayerRespawnedTrigger,
    Trigger::PlayerIsHooked,      Trigger::PlayerDieTrigger,       Trigger::PlayerRespawnedTrigger,
};

// Triggers per benchmark iteration: whole rounds of the script.
inline constexpr std::size_t kTriggersPerRun = 1'000'000;
static_assert(kTriggersPerRun % kScript.size() == 0,
              "an iteration plays whole rounds, so every machine ends it in the same state");

// What one round of the script does, starting in PlayerInput: entries and exits per state and
// refused triggers. The benchmarks compare their components' counts with this.
struct Tally {
    std::array<long long, kStateCount> entered{};
    std::array<long long, kStateCount> exited{};
    long long refused = 0;
};

constexpr Tally ScriptRound() {
    Tally tally;
    State s = State::PlayerInput;
    for (Trigger t : kScript) {
        const State next = Next(s, t);
        if (next == s) {
            ++tally.refused;
            continue;
        }
        ++tally.exited[static_cast<std::size_t>(s)];
        ++tally.entered[static_cast<std::size_t>(next)];
        s = next;
    }
    return tally;
}
static_assert(ScriptRound().refused == 2, "the script is meant to try two triggers a round that the machine refuses");

// A state component of the Boost machines: told on entry and exit, like ours (IStateController).
class Component {
  public:
    virtual ~Component() = default;
    virtual void OnEntered() { ++entered; }
    virtual void OnExited() { ++exited; }
    long long entered = 0;
    long long exited = 0;
};

// Heap allocations made so far by the program (defined next to the allocation counter).
std::size_t AllocationsSoFar();

// Reports ns/trigger and allocs/trigger for a run of `state.iterations()` x kTriggersPerRun
// triggers, and fails the benchmark when the components' counts differ from the script's.
// `counted.refused` < 0: the implementation has no refusal count of its own (ours writes a log line).
inline void Report(benchmark::State& state, std::size_t allocationsBefore, const Tally& counted) {
    const double triggers = static_cast<double>(state.iterations()) * static_cast<double>(kTriggersPerRun);
    state.counters["allocs/trigger"] =
        benchmark::Counter(static_cast<double>(AllocationsSoFar() - allocationsBefore) / triggers);
    state.counters["ns/trigger"] =
        benchmark::Counter(static_cast<double>(kTriggersPerRun),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    const Tally round = ScriptRound();
    const long long rounds =
        static_cast<long long>(state.iterations()) * static_cast<long long>(kTriggersPerRun / kScript.size());
    for (std::size_t s = 0; s < kStateCount; ++s) {
        if (counted.entered[s] != round.entered[s] * rounds || counted.exited[s] != round.exited[s] * rounds) {
            state.SkipWithError("a state component was not told what the script implies");
            return;
        }
    }
    if (counted.refused >= 0 && counted.refused != round.refused * rounds)
        state.SkipWithError("refused triggers differ from the script");
}

}  // namespace player_graph
