// Collision queries in the arena with N characters: one hook-like sphere sweep, one
// character-mover step (walk plus the downward push that keeps it on the floor), and a frame in
// which every character steps.

#include "alloc_counter.h"
#include "arena.h"
#include "engine/core/log.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/physics_world.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct Arena {
    engine::World world;
    std::vector<engine::CharacterMover*> movers;

    explicit Arena(int characters) {
        engine::log::SetSilent(true);
        bench_support::BuildArena(world);
        for (glm::vec3 at : bench_support::CharacterSpots(characters)) {
            auto& o = world.CreateObject("character");
            o.placement().SetPosition(at + glm::vec3(0, 0.01f, 0));
            auto& m = o.AddComponent<engine::CharacterMover>();
            m.radius = 0.5f;
            m.height = 2.0f;
            m.center = {0, 1, 0};
            movers.push_back(&m);
        }
        for (auto* m : movers) m->Move({0, -0.1f, 0});  // settle on the floor
    }
};

void AllocsPerIteration(benchmark::State& state, std::size_t before) {
    state.counters["allocs/op"] = bench_support::AllocationsPerIteration(state, before);
}

void BM_SphereSweep(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    auto& physics = arena.world.System<engine::PhysicsWorld>();
    std::size_t i = 0, hits = 0;
    const std::size_t before = bench_support::AllocationCount();
    for (auto _ : state) {
        // A hook from character i towards a heading that turns with every throw.
        const engine::Collider* self[] = {arena.movers[i]};
        const float heading = static_cast<float>(i * 37 % 360) * 0.0174533f;
        const glm::vec3 origin = arena.movers[i]->placement().position() + glm::vec3(0, 1, 0);
        auto hit = physics.SphereSweep(origin, {std::sin(heading), 0, std::cos(heading)}, 0.3f, 8.0f,
                                       engine::kDefaultQueryMask, self);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
        i = (i + 1) % arena.movers.size();
    }
    AllocsPerIteration(state, before);
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SphereSweep)->Arg(12)->Arg(200);

void BM_CharacterMove(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    std::int64_t step = 0;
    const std::size_t before = bench_support::AllocationCount();
    for (auto _ : state) {
        // One frame of walking at 5 units/s, back and forth, pushed down like the player.
        const float side = (step / 64) % 2 == 0 ? 1.0f : -1.0f;
        benchmark::DoNotOptimize(arena.movers[i]->Move(glm::vec3(side * 0.1f, -0.1f, 0.05f * side)));
        if (++i == arena.movers.size()) {
            i = 0;
            ++step;
        }
    }
    AllocsPerIteration(state, before);
}
BENCHMARK(BM_CharacterMove)->Arg(12)->Arg(200);

// A frame of a crowded match: every character takes its step. Grows with N when each move costs
// the same whatever N is.
void BM_MoveEveryCharacter(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    std::int64_t frame = 0;
    const std::size_t before = bench_support::AllocationCount();
    for (auto _ : state) {
        const float side = (frame++ / 64) % 2 == 0 ? 1.0f : -1.0f;
        for (auto* m : arena.movers) benchmark::DoNotOptimize(m->Move(glm::vec3(side * 0.1f, -0.1f, 0.05f * side)));
    }
    AllocsPerIteration(state, before);
}
BENCHMARK(BM_MoveEveryCharacter)->Arg(12)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
