// Navigation in the arena: building its mesh, one nearest-point query, and one crowd update
// (the navigation phase of a frame) with N agents that keep walking to new destinations, with each
// avoidance setting of the navigation surface.

#include "alloc_counter.h"
#include "arena.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/navigation/navigation_agent.h"
#include "engine/navigation/navigation_surface.h"
#include "engine/navigation/navigation_world.h"

#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

glm::vec3 RandomArenaPoint() {
    return {engine::random::Range(-18.0f, 18.0f), 0.0f, engine::random::Range(-18.0f, 18.0f)};
}

void BM_NavMeshBuild(benchmark::State& state) {
    engine::log::SetSilent(true);
    engine::World world;
    bench_support::BuildArena(world);
    int polygons = 0;
    for (auto _ : state) {
        engine::NavigationMesh::ForgetRecentBuilds();
        engine::NavigationMesh mesh;
        auto built = mesh.Build(engine::CollectNavigationSource(world), {});
        if (!built) state.SkipWithError(built.error().message.c_str());
        polygons = mesh.polygonCount();
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// What a scene load pays for its mesh once its load-time check has built it: collecting the
// source from the colliders and finding the check's mesh.
void BM_NavMeshBuildAgain(benchmark::State& state) {
    engine::log::SetSilent(true);
    engine::World world;
    bench_support::BuildArena(world);
    engine::NavigationMesh first;
    if (!first.Build(engine::CollectNavigationSource(world), {})) state.SkipWithError("mesh");
    for (auto _ : state) {
        engine::NavigationMesh mesh;
        auto built = mesh.Build(engine::CollectNavigationSource(world), {});
        if (!built || !mesh.reused()) state.SkipWithError("not reused");
    }
}
BENCHMARK(BM_NavMeshBuildAgain)->Unit(benchmark::kMicrosecond);

void BM_NearestPoint(benchmark::State& state) {
    engine::log::SetSilent(true);
    engine::random::Seed(7);
    engine::World world;
    bench_support::BuildArena(world);
    auto& nav = world.System<engine::NavigationWorld>();
    if (!nav.BuildFromScene()) state.SkipWithError("mesh");
    std::vector<glm::vec3> points(1024);
    for (auto& p : points) p = RandomArenaPoint() + glm::vec3(0, engine::random::Range(0.0f, 1.0f), 0);
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        const auto hit = nav.NearestPoint(points[i], 2.0f, 1);
        found += hit.found;
        benchmark::DoNotOptimize(hit);
        i = (i + 1) % points.size();
    }
    state.counters["found rate"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NearestPoint);

// `agents` agents walking to random points of the arena, steering round each other as `avoidance`
// says (the arena's NavigationSurface field).
void CrowdUpdate(benchmark::State& state, int agentCount, engine::AvoidanceQuality avoidance) {
    engine::log::SetSilent(true);
    engine::random::Seed(11);
    engine::World world;
    bench_support::BuildArena(world);
    world.CreateObject("Navigation").AddComponent<engine::NavigationSurface>().avoidance = avoidance;
    auto& nav = world.System<engine::NavigationWorld>();
    if (!nav.BuildFromScene()) state.SkipWithError("mesh");
    std::vector<engine::NavigationAgent*> agents;
    for (glm::vec3 at : bench_support::CharacterSpots(agentCount)) {
        auto& o = world.CreateObject("bot");
        o.placement().SetPosition(at);
        auto& agent = o.AddComponent<engine::NavigationAgent>();
        agent.speed = 3.5f;
        agents.push_back(&agent);
    }
    auto retarget = [&] {
        for (auto* a : agents)
            if (!a->isWalking()) a->SetDestination(RandomArenaPoint());
    };
    retarget();
    for (int i = 0; i < 50; ++i) nav.OnNavigationPhase(0.02f);  // under way
    const std::size_t before = bench_support::AllocationCount();
    for (auto _ : state) {
        retarget();  // bots pick a new point when a move ends
        nav.OnNavigationPhase(0.02f);
    }
    state.counters["allocs/frame"] = bench_support::AllocationsPerIteration(state, before);
    state.counters["agents"] = static_cast<double>(agents.size());
    // Each agent steers round the agents within its query range (at most six): what it costs per
    // agent grows with how crowded the arena is, up to that cap.
    double neighbours = 0.0;
    for (int i = 0; i < nav.crowd()->getAgentCount(); ++i)
        if (const dtCrowdAgent* a = nav.crowd()->getAgent(i); a->active) neighbours += a->nneis;
    state.counters["neighbours/agent"] = neighbours / static_cast<double>(agents.size());
}
void BM_CrowdUpdate(benchmark::State& state) {
    CrowdUpdate(state, static_cast<int>(state.range(0)), engine::AvoidanceQuality::Medium);
}
BENCHMARK(BM_CrowdUpdate)->Arg(12)->Arg(200)->Unit(benchmark::kMicrosecond);

// What each avoidance setting costs: /agents/setting, the setting 0 Off, 1 Low, 2 Medium, 3 High.
void BM_CrowdAvoidance(benchmark::State& state) {
    CrowdUpdate(state, static_cast<int>(state.range(0)), static_cast<engine::AvoidanceQuality>(state.range(1)));
}
BENCHMARK(BM_CrowdAvoidance)->ArgsProduct({{12, 200}, {0, 1, 2, 3}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
