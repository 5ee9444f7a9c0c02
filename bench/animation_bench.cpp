// Pose sampling for a crowd: 200 characters' bodies posed from the shipped clips each frame (the
// clip sampled at each one's phase, a third of them cross-fading, the joint matrices composed).

#include "engine/animation/pose.h"
#include "engine/animation/register_animation.h"
#include "engine/core/log.h"
#include "engine/data/asset_database.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using namespace engine::animation;

// Loading and binding the clips stay outside the timed loop; one iteration is one frame of the
// whole crowd.
void BM_PoseSampling(benchmark::State& state) {
    engine::log::SetSilent(true);
    engine::data::Registry registry;
    engine::RegisterAnimationTypes(registry);
    engine::data::AssetDatabase db(GA_ASSETS_DIR, registry);
    auto clips = db.Load<PoseClips>("animations/poses/character.json");
    if (!clips.ok()) {
        // SkipWithError does not leave the function, so the return is needed.
        state.SkipWithError(clips.error().message.c_str());
        return;
    }
    // The shipped bodies' rig.
    const std::vector<RigJoint> rig = {{"torso", "", {0, 0.62f, 0}},        {"head", "torso", {0, 1.42f, 0}},
                                       {"armR", "torso", {0.46f, 1.3f, 0}}, {"armL", "torso", {-0.46f, 1.3f, 0}},
                                       {"legR", "", {0.16f, 0.66f, 0}},     {"legL", "", {-0.16f, 0.66f, 0}}};
    const auto parents = ParentIndices(rig);
    const BoundClip walk(*clips.value()->Find("WalkState"), rig);
    const BoundClip idle(*clips.value()->Find("IdleState"), rig);
    const int n = int(state.range(0));
    struct Body {
        Pose pose;
        CrossFade fade;
        float phase;
        std::array<glm::mat4, kMaxJoints> matrices;
    };
    std::vector<Body> bodies(static_cast<std::size_t>(n));
    // Spreads the phases evenly below 1: with 200 bodies they are 0.005 apart.
    for (int i = 0; i < n; ++i) bodies[std::size_t(i)].phase = float(i) / float(n);
    int frame = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            Body& b = bodies[i];
            // A 0.1 s fade lasts about 6 frames of 1/60 s and each body starts one every 18
            // frames, hence the third. The index staggers the starts: body 0 at frames 0 and 18,
            // body 1 at 17 and 35. This must precede Reset, while b.pose still holds the last
            // frame's pose to fade from.
            if ((int(i) + frame) % 18 == 0) b.fade.Begin(b.pose, 0.1f);  // a third fading at any time
            b.phase += 0.02f;
            // One subtraction is enough, as the phase was below 1 before a step of 0.02.
            if (b.phase >= 1.0f) b.phase -= 1.0f;
            b.pose.Reset();
            (i % 2 ? walk : idle).Sample(b.phase, b.pose);
            b.fade.Apply(b.pose, 1.0f / 60.0f);
            ComposeMatrices(rig, parents, b.pose, b.matrices);
            // Keeps the compiler from dropping the work, since nothing else reads the matrices.
            benchmark::DoNotOptimize(b.matrices);
        }
        ++frame;
    }
    state.counters["characters"] = n;
}
BENCHMARK(BM_PoseSampling)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
