// The cost of a crowded match frame, headless: N characters in the arena, each a capsule
// collider walked by a navigation agent that picks a new random point whenever it arrives, and
// throwing a hook now and then (a sphere swept a step further along its heading every physics
// step while it flies, then pulled back). One whole World::Tick per iteration: every phase of
// the frame loop, the crowd and the physics queries, with allocations per frame as a counter.
//
// The characters are the engine's parts standing in for the game's bots, so that the engine's
// share of a frame is held to account on its own.

#include "alloc_counter.h"
#include "arena.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/navigation/navigation_agent.h"
#include "engine/navigation/navigation_world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr float kHookSpeed = 20.0f;  // world units per second
constexpr float kHookReach = 8.0f;   // world units
constexpr float kHookRadius = 0.3f;  // world units
constexpr float kThrowEvery = 1.5f;  // seconds between throws

// A character that wanders and throws.
class Wanderer : public engine::Component {
  public:
    engine::NavigationAgent* agent = nullptr;
    engine::CapsuleCollider* body = nullptr;
    float untilThrow = 0.0f;
    std::size_t catches = 0;

  protected:
    void OnFrame() override {
        if (!agent->isWalking())
            agent->SetDestination({engine::random::Range(-18.0f, 18.0f), 0.0f, engine::random::Range(-18.0f, 18.0f)});
        untilThrow -= world().clock().deltaTime;
        if (untilThrow <= 0.0f && flown_ < 0.0f) {
            untilThrow = kThrowEvery;
            flown_ = 0.0f;
            heading_ = engine::random::Range(0.0f, 6.2831853f);
        }
    }
    void OnPhysicsStep() override {
        if (flown_ < 0.0f) return;
        const float step = kHookSpeed * world().clock().fixedDeltaTime;
        const glm::vec3 dir(std::sin(heading_), 0.0f, std::cos(heading_));
        const glm::vec3 from = placement().position() + glm::vec3(0, 1, 0) + dir * flown_;
        const engine::Collider* self[] = {body};
        auto hit = world().System<engine::PhysicsWorld>().SphereSweep(from, dir, kHookRadius, step,
                                                                      engine::kDefaultQueryMask, self);
        flown_ += step;
        if (hit || flown_ >= kHookReach) {
            catches += hit.has_value();
            flown_ = -1.0f;  // pulled back
        }
    }

  private:
    float flown_ = -1.0f;  // how far the hook is out; negative while it is home
    float heading_ = 0.0f;
};

struct Match {
    engine::World world;

    explicit Match(int characters) {
        engine::log::SetSilent(true);
        engine::random::Seed(42);
        bench_support::BuildArena(world);
        if (!world.System<engine::NavigationWorld>().BuildFromScene()) return;
        int i = 0;
        for (glm::vec3 at : bench_support::CharacterSpots(characters)) {
            auto& o = world.CreateObject("character");
            o.placement().SetPosition(at);
            auto& body = o.AddComponent<engine::CapsuleCollider>();
            body.radius = 0.5f;
            body.height = 2.0f;
            body.center = {0, 1, 0};
            auto& agent = o.AddComponent<engine::NavigationAgent>();
            agent.speed = 3.5f;
            auto& w = o.AddComponent<Wanderer>();
            w.agent = &agent;
            w.body = &body;
            w.untilThrow = kThrowEvery * static_cast<float>(i++ % 16) / 16.0f;  // throws spread out
        }
    }
};

// 1/60 s frames (the headless frame length) with the 50 Hz physics step.
constexpr float kFrame = 1.0f / 60.0f;

void BM_CrowdFrame(benchmark::State& state) {
    Match match(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) match.world.Tick(kFrame);  // under way: buffers at their size
    const std::size_t before = bench_support::AllocationCount();
    for (auto _ : state) match.world.Tick(kFrame);
    state.counters["allocs/frame"] = bench_support::AllocationsPerIteration(state, before);
    state.counters["s/character"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CrowdFrame)->Arg(12)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
