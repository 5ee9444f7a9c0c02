#include "commands.h"
#include "engine/core/frame_driver.h"
#include "engine/render/window.h"
#include "session.h"

#include <cstdio>

namespace app {

int Play(const CommonOptions& options, const PlayOptions& play) {
    auto session = Session::Open(options);
    if (!session) {
        std::fprintf(stderr, "%s\n", session.error().message.c_str());
        return kExitBadInput;
    }
    engine::World& world = session.value()->world();
    // From the start-up scene (build index 0).
    auto build = session.value()->assets().buildSettings();
    if (!build || build.value()->scenes.empty()) {
        std::fprintf(stderr, "%s\n",
                     build ? "build.json: /scenes: expected the start-up scene" : build.error().message.c_str());
        return kExitBadInput;
    }
    if (auto started = session.value()->Start(build.value()->scenes.front()); !started) {
        std::fprintf(stderr, "%s\n", started.error().message.c_str());
        return kExitBadInput;
    }

    engine::render::WindowOptions windowOptions;
    windowOptions.offscreen = play.offscreen;
    windowOptions.vsync = !play.offscreen;
    auto window = engine::render::Window::Open(windowOptions);
    if (!window) {
        std::fprintf(stderr, "play: %s\n", window.error().message.c_str());
        return kExitRuntime;
    }
    engine::render::Window& w = *window.value();
    w.AttachTo(world);
    // Real time on a display; fixed 1/60 s frames offscreen, where nobody watches the clock.
    // Window events come first in every frame: a focus loss pauses game time before it ticks.
    engine::FrameDriver driver(
        {.pace = play.offscreen ? engine::FramePace::AsFastAsPossible : engine::FramePace::RealTime,
         .frameSeconds = 1.0f / 60.0f,
         .maxFrames = play.frames});
    driver.Run(world, [&] { return !w.PumpEvents(world.clock()); });
    w.DetachFrom(world);
    world.Quit();
    return kExitOk;
}

}  // namespace app
