#include "commands.h"
#include "scene_setup.h"

#include "engine/render/window.h"

#include <SDL2/SDL_timer.h>

#include <algorithm>
#include <cstdio>

namespace app {

int Play(const CommonOptions& options, const PlayOptions& play) {
    SceneSetup setup(options);
    engine::World world;
    if (const int code = setup.BuildIndex(world, 0); code != kExitOk) return code;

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

    // Real time drives the clock; a long stall (a debugger, a dragged window) counts as at most
    // a tenth of a second so that the game never jumps. Losing focus pauses game time.
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    for (int frame = 0; play.frames < 0 || frame < play.frames; ++frame) {
        if (w.PumpEvents(world.clock()) || world.quitRequested()) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = play.offscreen ? 1.0f / 60.0f : float(double(now - last) / ticksPerSecond);
        last = now;
        world.Tick(std::clamp(dt, 0.0f, 0.1f));
    }
    w.DetachFrom(world);
    world.Quit();
    return kExitOk;
}

}  // namespace app
