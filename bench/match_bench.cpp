// Whole matches of the shipped game, headless, with the scripted pilot, as `simulate` plays them:
// one match of the standard level, one frame of a crowded match, and matches per minute in
// threads. Heap allocations are counted per frame.
//
// And the drawing of a match in play (BM_RenderMatchFrame): the largest shipped level filled to 13
// characters, posed bodies, ropes, labels and HUD, drawn offscreen at 1280x720 on Mesa's software
// rasteriser with two threads (LP_NUM_THREADS=2 unless set); `draws` counts draw calls per frame.

#include "alloc_counter.h"
#include "engine/core/log.h"
#include "engine/navigation/navigation_surface.h"
#include "engine/navigation/navigation_world.h"
#include "engine/render/camera.h"
#include "engine/render/headless_context.h"
#include "engine/render/render_scene.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "game/match/game_root.h"
#include "game/settings/settings.h"
#include "register_types.h"
#include "screen_ui.h"
#include "session.h"
#include "simulated_match.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

constexpr int kStandardLevel = 3;  // the shipped level 3 (assets/levels/level3.json)

app::MatchSetup ShippedGame() {
    RegisterAllTypes(engine::data::Registry::Global());
    engine::log::SetSilent(true);
    app::MatchSetup setup;
    setup.common.assetsDir = GA_ASSETS_DIR;
    setup.common.offline = true;
    setup.checkInvariants = false;  // the game's own frames
    return setup;
}

std::filesystem::path Scratch(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("ga-match-bench-") + name + std::to_string(::getpid()));
}

bool Playing() {
    const GameRoot* root = GameRoot::Instance();
    return root && root->GameCanStarted;
}

// The level has ended: the match state has left play (the timer ran out; the end screen and the
// level's results follow in the same frame).
bool LevelEnded() {
    const GameRoot* root = GameRoot::Instance();
    return root && root->GameCanStarted && root->stateMachine &&
           root->stateMachine->currentState() != GameRoot::States::GameState;
}

// A whole match of the standard level; the time covers its frames (from the start-up scene to the
// level's end), not the loading of the designer data.
void BM_Match(benchmark::State& state) {
    const app::MatchSetup setup = ShippedGame();
    double gameSeconds = 0.0, wallSeconds = 0.0;
    std::int64_t frames = 0, steadyFrames = 0, endFrames = 0;
    std::size_t steadyAllocations = 0, endAllocations = 0;
    std::int64_t allocatingFrames = 0;
    std::uint64_t steadyScans = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        app::SimulatedMatch match(setup, kStandardLevel, seed++, Scratch("match"));
        engine::World* world = match.world();
        if (!world) {
            state.SkipWithError("the session did not open");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        const double startTime = world->clock().time;
        std::int64_t n = 0;
        double playingSince = -1.0;
        for (bool more = true; more; ++n) {
            // Steady state: from two seconds into play on (the characters are spawned, every
            // buffer has grown to its size) until the level ends. The frames of the level's end
            // (the state leaves play: results reported, end screen shown; the match's last frame)
            // happen once per match and are counted apart as end frames.
            const bool steady = playingSince >= 0.0 && world->clock().time - playingSince > 2.0;
            const std::size_t before = bench_support::AllocationCount();
            const std::uint64_t scansBefore = world->scanCount();
            {
                // The first match of a thread also builds the meshes every later one shares.
                const bench_support::TraceScope trace(steady && seed > 2);
                more = match.Step();
            }
            const std::size_t made = bench_support::AllocationCount() - before;
            if (made && steady && bench_support::TracingWanted())
                std::fputs(!more || LevelEnded() ? "-- made in: an end frame\n" : "-- made in: a steady frame\n",
                           stderr);
            if (steady && (!more || LevelEnded())) {
                endAllocations += made;
                ++endFrames;
            } else if (steady) {
                steadyAllocations += made;
                steadyScans += world->scanCount() - scansBefore;
                allocatingFrames += made > 0;
                ++steadyFrames;
            }
            if (playingSince < 0.0 && Playing()) playingSince = world->clock().time;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        wallSeconds += wall;
        gameSeconds += world->clock().time - startTime;
        frames += n;
        if (!match.result().failure.empty()) state.SkipWithError(match.result().failure.c_str());
    }
    std::filesystem::remove_all(Scratch("match"));
    const double matches = static_cast<double>(state.iterations());
    state.counters["real-time multiple"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
    state.counters["frames"] = static_cast<double>(frames) / matches;
    state.counters["allocs/steady frame"] =
        steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0.0;
    state.counters["scans/steady frame"] =
        steadyFrames ? static_cast<double>(steadyScans) / static_cast<double>(steadyFrames) : 0.0;
    state.counters["allocating frames %"] =
        steadyFrames ? 100.0 * static_cast<double>(allocatingFrames) / static_cast<double>(steadyFrames) : 0.0;
    state.counters["end frames"] = static_cast<double>(endFrames) / matches;
    state.counters["allocs/end frame"] =
        endFrames ? static_cast<double>(endAllocations) / static_cast<double>(endFrames) : 0.0;
}
BENCHMARK(BM_Match)->Unit(benchmark::kMillisecond)->UseManualTime();

// The standard level with `n` characters: the player, then enemies and allies alternately on a
// grid over their halves of the arena, clear of its pillars and covers; a match long enough never
// to end while it is measured.
void Crowd(LevelData& level, int n) {
    const auto enemy = level.Enemies.front().Character;
    const auto ally = level.Allies.empty() ? enemy : level.Allies.front().Character;
    level.Enemies.clear();
    level.Allies.clear();
    const glm::vec2 obstacles[] = {{-10, 15}, {10, 15}, {-11, -13}, {11, -13}, {-7, 0}, {7, 0}};
    auto clear = [&](glm::vec2 p) {
        if (std::abs(p.x - level.Player.Position.x) < 2.0f && std::abs(p.y - level.Player.Position.z) < 2.0f)
            return false;
        for (glm::vec2 o : obstacles)
            if (std::abs(p.x - o.x) < 2.5f && std::abs(p.y - o.y) < 2.5f) return false;
        return true;
    };
    auto count = [&] { return static_cast<int>(level.Enemies.size() + level.Allies.size()) + 1; };
    // Two units apart up to a few hundred characters; beyond, a unit apart (an agent's width), so
    // that a thousand fit.
    const bool dense = n > 250;
    const float step = dense ? 1.0f : 2.0f;
    for (float z = dense ? 1.5f : 2.5f; z <= (dense ? 18.5f : 18.0f); z += step)
        for (float x = -17.0f; x <= 17.0f; x += step) {
            if (count() < n && clear({x, z})) level.Enemies.push_back({enemy, {x, 0, z}, {0, 180.0f, 0}});
            if (count() < n && clear({x, -z})) level.Allies.push_back({ally, {x, 0, -z}, {0, 0, 0}});
        }
    level.LevelTimer = 100000;
}

// One frame of a match of the standard level with N characters (bots wandering and throwing,
// the pilot playing), measured once every character is in play.
void BM_Frame(benchmark::State& state) {
    app::MatchSetup setup = ShippedGame();
    setup.maxSeconds = 1e9;
    app::SimulatedMatch match(setup, kStandardLevel, 7, Scratch("frame"));
    if (!match.session()) {
        state.SkipWithError("the session did not open");
        return;
    }
    auto level = match.session()->assets().Load<LevelData>("levels/level" + std::to_string(kStandardLevel) +
                                                           ".json");  // the level the match plays
    if (!level) {
        state.SkipWithError(level.error().message.c_str());
        return;
    }
    const int n = static_cast<int>(state.range(0));
    Crowd(*level.value(), n);
    engine::World& world = *match.world();
    // The shipped arena's crowd holds a few hundred agents: once the game scene is up, rebuild it
    // with room for every character (the mesh is the one already built).
    bool roomy = false;
    while (match.Step() && !Playing()) {
        if (roomy) continue;
        if (auto* surface = world.FindObjectOfType<engine::NavigationSurface>()) {
            roomy = true;
            if (surface->maxAgents >= n) continue;
            surface->maxAgents = n + 16;
            if (auto built = world.System<engine::NavigationWorld>().BuildFromScene(); !built) {
                state.SkipWithError(built.error().message.c_str());
                return;
            }
        }
    }
    // Ten seconds of play, so that the crowd has thrown, caught, knocked out and respawned (a
    // respawn takes two seconds) a few rounds over and every buffer is at its size.
    for (int i = 0; i < 600 && match.Step(); ++i) {
    }
    int characters = 0;
    for (const auto& o : world.objects())
        characters += o->CompareTag("Player") || o->CompareTag("Enemy") || o->CompareTag("Allies");
    const std::uint64_t scansBefore = world.scanCount();
    const std::size_t before = bench_support::AllocationCount();
    {
        const bench_support::TraceScope trace;
        for (auto _ : state)
            if (!match.Step()) {
                state.SkipWithError(match.result().failure.c_str());
                break;
            }
    }
    const benchmark::Counter allocations =
        bench_support::AllocationsPerIteration(state, before);  // first: a counter's entry allocates
    state.counters["characters"] = characters;
    state.counters["allocs/frame"] = allocations;
    state.counters["scans/frame"] =
        benchmark::Counter(static_cast<double>(world.scanCount() - scansBefore), benchmark::Counter::kAvgIterations);
    state.counters["s/character"] =
        benchmark::Counter(characters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::filesystem::remove_all(Scratch("frame"));
}
BENCHMARK(BM_Frame)->Arg(12)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One drawn frame of a match in play (see the top of the file). The match steps outside the timed
// part; the time is the renderer's: the batch built on the CPU, then rasterised.
void BM_RenderMatchFrame(benchmark::State& state) {
    ::setenv("LP_NUM_THREADS", "2", /*overwrite=*/0);
    auto context = engine::render::HeadlessContext::Create();
    if (!context) {
        state.SkipWithError(context.error().message.c_str());
        return;
    }
    auto renderer = engine::render::Renderer::Create((*context)->gl(), GA_TEST_FONT);
    if (!renderer || !(*renderer)->UseOffscreenTarget(1280, 720)) {
        state.SkipWithError("renderer: cannot start");
        return;
    }
    constexpr int kLargestLevel = 5;
    app::MatchSetup setup = ShippedGame();
    setup.maxSeconds = 1e9;
    app::SimulatedMatch match(setup, kLargestLevel, 11, Scratch("render"));
    auto level = match.session()->assets().Load<LevelData>("levels/level" + std::to_string(kLargestLevel) + ".json");
    if (!level) {
        state.SkipWithError(level.error().message.c_str());
        return;
    }
    Crowd(*level.value(), 13);
    engine::World& world = *match.world();
    while (match.Step() && !Playing()) {
    }
    for (int i = 0; i < 300 && match.Step(); ++i) {  // five seconds: throws, ropes and catches under way
    }
    int characters = 0;
    for (const auto& o : world.objects())
        characters += o->CompareTag("Player") || o->CompareTag("Enemy") || o->CompareTag("Allies");
    auto& ui = world.System<engine::ui::UiSystem>();
    ui.SetScreenSize({1280, 720});
    std::vector<engine::ui::UiDrawItem> items;
    engine::render::UiDrawList list;
    engine::render::FrameStats stats;
    auto draw = [&] {
        list.Clear();
        ui.CollectDrawList(items);
        app::AppendUiDrawItems(items, list);
        const auto* scene = world.FindSystem<engine::render::RenderScene>();
        engine::render::LightSettings light;
        if (scene && !scene->lights().empty()) light = scene->lights().front()->settings();
        const engine::render::Camera* camera = engine::render::Camera::Main(world);
        stats = (*renderer)->Render(scene, camera ? camera->View() : engine::render::CameraView{}, light, &list);
        (*renderer)->gl().Finish();
    };
    draw();  // warm-up
    for (auto _ : state) {
        state.PauseTiming();
        match.Step();
        state.ResumeTiming();
        draw();
    }
    state.counters["characters"] = characters;
    state.counters["draws"] = stats.drawCalls;
    state.counters["draws/character"] = double(stats.drawCalls) / std::max(1, characters);
    state.counters["triangles"] = stats.triangles;
    std::filesystem::remove_all(Scratch("render"));
}
BENCHMARK(BM_RenderMatchFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Matches per minute with as many threads as the machine has cores, one world per thread.
void BM_SimulateThroughput(benchmark::State& state) {
    const app::MatchSetup setup = ShippedGame();
    const int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<app::MatchPlan> plan;
    for (int i = 0; i < jobs * 4; ++i)
        plan.push_back({kStandardLevel, app::MatchSeed(3, static_cast<std::uint64_t>(i))});
    std::size_t played = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) played += app::PlayMatches(setup, plan, jobs, Scratch("throughput")).size();
    const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60.0;
    state.counters["jobs"] = jobs;
    state.counters["matches/min"] = static_cast<double>(played) / minutes;
}
BENCHMARK(BM_SimulateThroughput)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
