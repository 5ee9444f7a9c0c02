#include "commands.h"
#include "scene_setup.h"

#include "engine/render/window.h"

#include <cstdio>

namespace app {

int Screenshot(const CommonOptions& options, const ScreenshotOptions& shot) {
    SceneSetup setup(options);
    engine::World world;
    if (const int code = setup.Build(world, shot.scene); code != kExitOk) return code;

    // SDL's offscreen video driver: a real GL context with no display server.
    engine::render::WindowOptions windowOptions;
    windowOptions.width = shot.width;
    windowOptions.height = shot.height;
    windowOptions.vsync = false;
    windowOptions.offscreen = true;
    auto window = engine::render::Window::Open(windowOptions);
    if (!window) {
        std::fprintf(stderr, "screenshot: %s\n", window.error().message.c_str());
        return kExitRuntime;
    }
    // Frames before the last run headless; only the last one is drawn.
    for (int i = 0; i + 1 < shot.frames && !world.quitRequested(); ++i) world.Tick(shot.dt);
    window.value()->AttachTo(world);
    world.Tick(shot.dt);
    window.value()->DetachFrom(world);
    auto saved = window.value()->renderer().SaveScreenshot(shot.out);
    world.Quit();
    if (!saved) {
        std::fprintf(stderr, "screenshot: %s\n", saved.error().message.c_str());
        return kExitRuntime;
    }
    std::printf("%s: %dx%d, %s\n", shot.out.c_str(), window.value()->drawableSize().x, window.value()->drawableSize().y,
                window.value()->glVersion().c_str());
    return kExitOk;
}

}  // namespace app
