#include "commands.h"
#include "engine/core/frame_driver.h"
#include "engine/core/log.h"
#include "session.h"
#include "stop_signal.h"

#include <cstdio>

namespace app {

int RunScene(const CommonOptions& options, const RunSceneOptions& run) {
    InstallStopSignals();  // Ctrl+C ends the run between frames, the analytics sent
    auto session = Session::Open(options);
    if (!session) {
        std::fprintf(stderr, "%s\n", session.error().message.c_str());
        return kExitBadInput;
    }
    engine::World& world = session.value()->world();
    if (auto started = session.value()->Start(run.scene); !started) {
        std::fprintf(stderr, "%s\n", started.error().message.c_str());
        return kExitBadInput;
    }
    engine::FrameDriver driver(
        {.pace = engine::FramePace::AsFastAsPossible, .frameSeconds = run.dt, .maxFrames = run.frames});
    // Each scene change is logged, so a headless run shows the start-up scene handing over.
    int scene = world.currentSceneIndex();
    driver.Run(world, [&] {
        if (world.currentSceneIndex() != scene) {
            scene = world.currentSceneIndex();
            engine::log::Info("run-scene: frame " + std::to_string(world.frameCount()) + ": scene " +
                              std::to_string(scene) + " loaded");
        }
        return !StopRequested();
    });
    world.Quit();
    return kExitOk;
}

}  // namespace app
