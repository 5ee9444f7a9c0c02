// A physics step of the arena with N characters whose hook heads are all out and sweeping (the
// busiest a match gets): each head's sweep leaves its own character out, meets whatever is ahead
// and applies the side rules. The characters are all enemies, so every hit is ignored and the
// heads sweep again on every step. Reports the cost per sweeping head and heap allocations per
// frame (the contract: none).

#include "alloc_counter.h"
#include "arena.h"
#include "engine/core/log.h"
#include "engine/physics/capsule_collider.h"
#include "game/hook/hook_controller.h"

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

namespace {

void BM_SweepingHeads(benchmark::State& state) {
    engine::log::SetSilent(true);
    engine::World world;
    bench_support::BuildArena(world);
    int i = 0;
    std::vector<HookController*> heads;
    for (glm::vec3 at : bench_support::CharacterSpots(static_cast<int>(state.range(0)))) {
        auto& o = world.CreateObject("enemy");
        o.SetTag("Enemy");
        o.placement().SetPosition(at);
        // Facing every which way, so that some sweeps meet a neighbour, a crate or a wall.
        o.placement().SetRotation(glm::angleAxis(glm::radians(47.0f * static_cast<float>(i++)), glm::vec3(0, 1, 0)));
        auto& body = o.AddComponent<engine::CapsuleCollider>();
        body.center = {0, 1, 0};
        body.radius = 0.45f;
        auto& hook = world.CreateObject("hook", &o.placement());
        hook.placement().SetLocalPosition({0, 1, 2.0f});
        heads.push_back(&hook.AddComponent<HookController>());
    }
    world.Tick(0.02f);  // start handlers
    for (auto* h : heads) h->CanHook = true;
    world.Tick(0.02f);
    const std::size_t before = bench_support::AllocationCount();
    for (auto _ : state) world.Tick(0.02f);  // one physics step per frame
    state.counters["allocs/frame"] = bench_support::AllocationsPerIteration(state, before);
    state.counters["ns/head"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SweepingHeads)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
