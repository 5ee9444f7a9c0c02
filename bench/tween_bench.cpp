// The tween facility's cost: one update with N running tweens (each on its own object, endless
// yoyo loops so that they keep running; the world's teardown afterwards is not measured), and the life of a three-tween
// sequence from creation to completion. Both report heap allocations per iteration; the update must make none.

#include "alloc_counter.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::tween::Ease;
using engine::tween::LoopType;
using engine::tween::TweenSystem;

void Report(benchmark::State& state, std::size_t before) {
    state.counters["allocs/iter"] = bench_support::AllocationsPerIteration(state, before);
}

// `kinds`: 1 = local moves only, 3 = a third each of local moves (out-quad), scales (in-out
// sine) and shortest-way local rotations (the default ease).
void RunUpdate(benchmark::State& state, int kinds) {
    engine::log::SetSilent(true);
    engine::World world;
    auto& tweens = world.System<TweenSystem>();
    tweens.Init({});
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& p = world.CreateObject("t").placement();
        // Alternate kinds so the update sees a realistic mix.
        switch (i % kinds) {
            case 0:
                tweens.LocalMove(p, {1, 2, 3}, 1.0f).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                tweens.Scale(p, {2, 2, 2}, 0.7f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
                break;
            default:
                tweens.LocalRotate(p, {0, 90, 0}, 0.9f).SetLoops(-1, LoopType::Yoyo);
                break;
        }
    }
    tweens.Update(0.0f);  // every tween starts
    const std::size_t before = bench_support::AllocationCount();
    for (auto _ : state) tweens.Update(1.0f / 60.0f);
    Report(state, before);
    state.counters["ns/tween"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["active"] = static_cast<double>(tweens.activeCount());
}
void BM_TweenUpdate(benchmark::State& state) { RunUpdate(state, 3); }
BENCHMARK(BM_TweenUpdate)->Arg(10000);

void BM_TweenUpdateMovesOnly(benchmark::State& state) { RunUpdate(state, 1); }
BENCHMARK(BM_TweenUpdateMovesOnly)->Arg(10000);

void BM_SequenceLifecycle(benchmark::State& state) {
    engine::log::SetSilent(true);
    engine::World world;
    auto& tweens = world.System<TweenSystem>();
    tweens.Init({});
    auto& a = world.CreateObject("a").placement();
    auto& b = world.CreateObject("b").placement();
    // Warm the recycled storage once.
    for (int i = 0; i < 2; ++i) {
        auto s = tweens.NewSequence();
        s.Append(tweens.LocalMove(a, {1, 0, 0}, 0.2f));
        s.Join(tweens.Scale(b, {2, 2, 2}, 0.2f));
        s.Append(tweens.LocalMoveZ(a, 3.0f, 0.2f));
        tweens.Update(0.0f);
        s.Complete(true);
        tweens.Update(0.0f);
    }
    const std::size_t before = bench_support::AllocationCount();
    for (auto _ : state) {
        auto s = tweens.NewSequence();
        s.Append(tweens.LocalMove(a, {1, 0, 0}, 0.2f));
        s.Join(tweens.Scale(b, {2, 2, 2}, 0.2f));
        s.Append(tweens.LocalMoveZ(a, 3.0f, 0.2f));
        tweens.Update(0.0f);  // it starts
        s.Complete(true);
        tweens.Update(0.0f);  // storage goes back for reuse
    }
    Report(state, before);
}
BENCHMARK(BM_SequenceLifecycle);

}  // namespace

BENCHMARK_MAIN();
