#include "asset_location.h"
#include "commands.h"
#include "engine/render/window.h"
#include "screen_ui.h"
#include "session.h"

#include <cstdio>

namespace app {

int Screenshot(const CommonOptions& options, const ScreenshotOptions& shot) {
    auto session = Session::Open(options);
    if (!session) {
        std::fprintf(stderr, "%s\n", session.error().message.c_str());
        return kExitBadInput;
    }
    engine::World& world = session.value()->world();
    if (auto started = session.value()->Start(shot.scene); !started) {
        std::fprintf(stderr, "%s\n", started.error().message.c_str());
        return kExitBadInput;
    }

    // SDL's offscreen video driver: a real GL context with no display server.
    engine::render::WindowOptions windowOptions;
    windowOptions.width = shot.width;
    windowOptions.height = shot.height;
    windowOptions.vsync = false;
    windowOptions.offscreen = true;
    windowOptions.fontPath = FontBesideProgram().string();
    auto window = engine::render::Window::Open(windowOptions);
    if (!window) {
        std::fprintf(stderr, "screenshot: %s\n", window.error().message.c_str());
        return kExitRuntime;
    }
    engine::render::Window& w = *window.value();
    // The user interface is laid out for the picture's size from the first frame on.
    auto& ui = world.System<engine::ui::UiSystem>();
    ui.SetScreenSize(glm::vec2(w.drawableSize()));
    // Frames before the last run without drawing; only the last one is drawn.
    for (int i = 0; i + 1 < shot.frames && !world.quitRequested(); ++i) world.Tick(shot.dt);
    w.AttachTo(world);
    ConnectScreen(w, world);
    world.Tick(shot.dt);
    w.DetachFrom(world);
    auto saved = w.renderer().SaveScreenshot(shot.out);
    world.Quit();
    if (!saved) {
        std::fprintf(stderr, "screenshot: %s\n", saved.error().message.c_str());
        return kExitRuntime;
    }
    std::printf("%s: %dx%d, %s\n", shot.out.c_str(), w.drawableSize().x, w.drawableSize().y, w.glVersion().c_str());
    return kExitOk;
}

}  // namespace app
