// One offscreen frame of a fixture arena at 1280x720: floor, walls, obstacles, 12 characters
// (body, head, hook, a crown on the leader, nick names over them, two ropes out), a transparent
// effect ring, and the HUD (timer, countdown text, three leaderboard rows, the joystick).
// Reports draw calls and triangles per frame and heap allocations per frame.
// Runs on Mesa's software rasteriser through surfaceless EGL; skipped without it.
//
// And the resident memory of 3,000 light frames (the HUD alone) drawn by the world's render phase
// into a window on SDL's offscreen driver, the path of `play --offscreen`: it must stay flat
// after warm-up (rss_300_MB and rss_3000_MB within a megabyte or two).

#include "alloc_counter.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/headless_context.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_part.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_scene.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/window.h"
#include "resident_memory.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <string>

namespace {

using namespace engine::render;

constexpr int kWidth = 1280, kHeight = 720;

void AddStatic(engine::World& world, MeshPtr mesh, glm::vec3 at, glm::vec4 color, bool transparent = false) {
    engine::SceneObject& o = world.CreateObject("static");
    o.placement().SetPosition(at);
    o.AddComponent<MeshFilter>().sharedMesh = std::move(mesh);
    auto& r = o.AddComponent<MeshRenderer>();
    r.color = color;
    r.transparent = transparent;
}

struct Arena {
    engine::World world;
    std::vector<glm::vec3> characters;
    std::vector<std::string> names;

    Arena() {
        AddStatic(world, primitives::Plane({40, 40}, 8), {0, 0, 0}, {0.35f, 0.6f, 0.35f, 1});
        for (int side = 0; side < 4; ++side) {
            const bool alongX = side % 2 == 0;
            const float sign = side < 2 ? 1.0f : -1.0f;
            AddStatic(world, primitives::Box(alongX ? glm::vec3(40, 1.5f, 1) : glm::vec3(1, 1.5f, 40)),
                      alongX ? glm::vec3(0, 0.75f, sign * 20) : glm::vec3(sign * 20, 0.75f, 0), {0.7f, 0.6f, 0.5f, 1});
        }
        for (int i = 0; i < 6; ++i) {
            const float a = float(i) * glm::two_pi<float>() / 6.0f;
            AddStatic(world, i % 2 ? primitives::Cylinder(1.0f, 2.0f) : primitives::Box({2, 2, 2}),
                      {9 * std::sin(a), 1, 9 * std::cos(a)}, {0.55f, 0.55f, 0.6f, 1});
        }
        AddStatic(world, primitives::Ring(1.2f, 1.5f), {0, 0.05f, 0}, {1, 1, 1, 0.5f}, true);  // effect

        // Body, head and hook of a character: one skinned mesh with three sub-meshes.
        const std::vector<MeshPart> parts{
            {PrimitiveKind::Capsule, {0.45f, 1.5f, 0}, {0, 0.75f, 0}, {}},
            {PrimitiveKind::Sphere, {0.35f, 0, 0}, {0, 1.75f, 0}, {}},
            {PrimitiveKind::Cone, {0.15f, 0.4f, 0}, {0.5f, 1.0f, 0.3f}, {}},
        };
        const glm::vec4 team[2][3] = {{{0.2f, 0.4f, 0.9f, 1}, {0.95f, 0.8f, 0.7f, 1}, {0.3f, 0.3f, 0.3f, 1}},
                                      {{0.9f, 0.25f, 0.2f, 1}, {0.95f, 0.8f, 0.7f, 1}, {0.3f, 0.3f, 0.3f, 1}}};
        for (int i = 0; i < 12; ++i) {
            const float a = float(i) * glm::two_pi<float>() / 12.0f;
            const glm::vec3 at{14 * std::sin(a), 0, 14 * std::cos(a)};
            engine::SceneObject& c = world.CreateObject("character");
            c.placement().SetPosition(at);
            auto& body = c.AddComponent<SkinnedMeshRenderer>();
            body.sharedMesh = BuildParts(parts);
            body.sharedMesh->PaintSubMeshes(team[i % 2], glm::vec4(0.4f));
            characters.push_back(at);
            names.push_back("Bot " + std::to_string(i + 1));
            if (i < 2) {  // two hooks out
                auto& rope = world.CreateObject("rope").AddComponent<LineRenderer>();
                rope.useWorldSpace = true;
                rope.width = 0.08f;
                rope.SetPosition(0, at + glm::vec3(0, 1, 0));
                rope.SetPosition(1, glm::vec3(0, 1, 0));
            }
        }
        AddStatic(world, primitives::Cone(0.3f, 0.35f), characters[0] + glm::vec3(0, 2.3f, 0), {1, 0.85f, 0.1f, 1});
    }

    void Hud(UiDrawList& ui) const {
        ui.Clear();
        ui.AddText("0:42", {560, 640}, {720, 700}, 48, {1, 1, 1, 1});
        ui.AddText("Fight!", {440, 300}, {840, 420}, 96, {1, 0.9f, 0.2f, 1});
        for (int row = 0; row < 3; ++row) {
            UiQuad q;
            q.min = {20, 640 - 50.0f * float(row)};
            q.max = {300, 680 - 50.0f * float(row)};
            q.color = {0, 0, 0, 0.45f};
            q.shape = UiShape::RoundedRectangle;
            q.cornerRadius = 10;
            ui.AddQuad(q);
            ui.AddText(names[std::size_t(row)], q.min + glm::vec2(12, 0), q.max, 24, {1, 1, 1, 1}, TextAlign::Left);
            ui.AddText(std::to_string(5 - row), q.min, q.max - glm::vec2(12, 0), 24, {1, 1, 1, 1}, TextAlign::Right);
        }
        UiQuad ring;
        ring.min = {120, 80};
        ring.max = {320, 280};
        ring.shape = UiShape::Circle;
        ring.color = {1, 1, 1, 0.3f};
        ui.AddQuad(ring);
        UiQuad knob = ring;
        knob.min = {180, 140};
        knob.max = {260, 220};
        knob.color = {1, 1, 1, 0.8f};
        ui.AddQuad(knob);
        for (std::size_t i = 0; i < characters.size(); ++i)
            ui.AddWorldText(names[i], characters[i] + glm::vec3(0, 2.6f, 0), 20, {1, 1, 1, 1});
    }
};

void BM_RenderFrame(benchmark::State& state) {
    engine::log::SetSilent(true);
    auto context = HeadlessContext::Create();
    if (!context) {
        state.SkipWithError(context.error().message.c_str());
        return;
    }
    auto renderer = Renderer::Create((*context)->gl(), GA_TEST_FONT);
    if (!renderer || !(*renderer)->UseOffscreenTarget(kWidth, kHeight)) {
        state.SkipWithError("renderer: cannot start");
        return;
    }
    Arena arena;
    arena.world.Tick(0.02f);
    const CameraView camera = CameraView::LookAt({0, 22, -20}, {0, 0, 0});
    const LightSettings light;
    UiDrawList ui;
    const RenderScene* scene = arena.world.FindSystem<RenderScene>();
    FrameStats stats;
    auto frame = [&] {
        arena.Hud(ui);
        stats = (*renderer)->Render(scene, camera, light, &ui);
        (*renderer)->gl().Finish();  // the frame is done when the rasteriser is
    };
    frame();  // warm-up: buffers and caches reach their steady size
    const std::size_t before = bench_support::AllocationCount();
    {
        const bench_support::TraceScope trace;
        for (auto _ : state) frame();
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["allocs/frame"] = bench_support::AllocationsPerIteration(state, before);
    renderer->reset();
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OffscreenWindowMemory(benchmark::State& state) {
    engine::log::SetSilent(true);
    WindowOptions options;
    options.offscreen = true;
    options.fontPath = GA_TEST_FONT;
    options.vsync = false;
    auto window = Window::Open(options);
    if (!window) {
        state.SkipWithError(window.error().message.c_str());
        return;
    }
    Arena arena;  // for its HUD; the frames draw no scene
    engine::World world;
    (*window)->AttachTo(world);
    world.System<RenderSystem>().uiSources.push_back([&](UiDrawList& ui, glm::vec2) { arena.Hud(ui); });
    double at300 = 0.0, at3000 = 0.0;
    for (auto _ : state) {
        for (int frame = 1; frame <= 3000; ++frame) {
            world.Tick(1.0f / 60.0f);
            if (frame == 300) at300 = bench_support::ResidentMegabytes();
        }
        at3000 = bench_support::ResidentMegabytes();
    }
    state.counters["rss_300_MB"] = at300;
    state.counters["rss_3000_MB"] = at3000;
    (*window)->DetachFrom(world);
}
BENCHMARK(BM_OffscreenWindowMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
