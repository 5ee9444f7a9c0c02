#include "commands.h"
#include "engine/core/frame_driver.h"
#include "session.h"

#include <cstdio>

namespace app {

int RunScene(const CommonOptions& options, const RunSceneOptions& run) {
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
    driver.Run(world);
    world.Quit();
    return kExitOk;
}

}  // namespace app
