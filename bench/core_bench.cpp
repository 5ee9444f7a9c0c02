// Cost of the frame loop's dispatch: a frame with N components that do nothing, and a frame
// resuming N routines that wait one frame each. Both report heap allocations per frame.

#include "alloc_counter.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <benchmark/benchmark.h>

namespace {

struct Idle : engine::Component {
  protected:
    void OnFrame() override {}
    void OnPhysicsStep() override {}
    void OnLateFrame() override {}
};

void BM_FrameDispatch(benchmark::State& state) {
    engine::log::SetSilent(true);
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("idle").AddComponent<Idle>();
    world.Tick(0.02f);  // start handlers
    const std::size_t before = bench_support::AllocationCount();
    for (auto _ : state) world.Tick(0.02f);  // one physics step per frame
    state.counters["allocs/frame"] = bench_support::AllocationsPerIteration(state, before);
    state.counters["ns/component"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(1000);

engine::Routine Forever() {
    for (;;) co_await engine::NextFrame{};
}

void BM_ResumeRoutines(benchmark::State& state) {
    engine::log::SetSilent(true);
    engine::World world;
    auto& host = world.CreateObject("host").AddComponent<Idle>();
    for (int i = 0; i < state.range(0); ++i) (void)host.StartRoutine(Forever());
    world.Tick(0.02f);
    const std::size_t before = bench_support::AllocationCount();
    for (auto _ : state) world.Tick(0.02f);
    state.counters["allocs/frame"] = bench_support::AllocationsPerIteration(state, before);
}
BENCHMARK(BM_ResumeRoutines)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
