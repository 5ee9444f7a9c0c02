#pragma once
// Window: the platform layer of the game binary. An SDL2 window with an OpenGL ES 3.0 context
// (desktop GL 3.3 core where ES is absent), high-DPI drawable size, vsync, resizing; the GL
// functions, the renderer and the input translator that go with it.
//
// Offscreen (screenshots, machines without a display): pass `offscreen`, which selects SDL's
// offscreen video driver (the same as SDL_VIDEODRIVER=offscreen); frames then go into an
// offscreen target that can always be read back. A window that did not ask for it never runs
// offscreen: where SDL finds no display and would fall back to an invisible driver, Open fails.

#include "engine/core/result.h"
#include "engine/render/gl_api.h"
#include "engine/render/input.h"
#include "engine/render/renderer.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {
struct Clock;
class World;
}  // namespace engine

namespace engine::render {

struct WindowOptions {
    std::string title = "Grapple Arena";
    int width = 1280, height = 720;  // window size in SDL's coordinates
    bool vsync = true;
    bool offscreen = false;
    bool fullscreen = false;  // desktop-sized borderless fullscreen (not with offscreen)
    std::string fontPath;     // the TrueType font the renderer bakes (shipped beside the assets)
};

class Window {
  public:
    static Result<std::unique_ptr<Window>> Open(const WindowOptions& options);
    // Starts SDL's video system and checks that it drives a display a player can see (not the
    // offscreen or dummy driver SDL falls back to without one). Cheap: no window, no GL. Open
    // calls it for windows that are not offscreen.
    static Result<void> CheckDisplay();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    GlApi& gl() { return gl_; }
    Renderer& renderer() { return *renderer_; }
    Input& input() { return input_; }
    glm::ivec2 drawableSize() const { return drawable_; }
    // "OpenGL ES 3.2 Mesa ..." or the core profile's version string.
    std::string glVersion() const;

    // Makes the world draw into this window in its render phase (and swap afterwards).
    void AttachTo(World& world);
    void DetachFrom(World& world);

    // Reads every pending event: resizes retarget the renderer, the rest goes to the input
    // translator, and the pause state is applied to `clock`. Returns true when a quit was asked.
    // Under X11, for a few seconds after a fullscreen toggle (until the window has the size
    // asked for), it also compares the window's size on the X server with the one in use (one
    // round trip to the server a frame) and lays the frame out again when they differ: the
    // server's size is the one on the screen, and a resize SDL already took for done sends no
    // event when it really happens. Steady frames make no such round trip.
    bool PumpEvents(Clock& clock);
    void Swap();

    // Fullscreen at the desktop's resolution, or back to the window it was (no effect offscreen).
    // Where no window manager runs on an X display (nobody to carry the request out), the window
    // is moved over the whole screen and back through the X server itself.
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const;

  private:
    Window() = default;
    void RefreshSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    GlApi gl_;
    std::unique_ptr<Renderer> renderer_;
    Input input_;
    glm::ivec2 drawable_{1, 1};
    bool offscreen_ = false;
    // Where the window was before fullscreen that was placed by hand (no window manager).
    glm::ivec2 windowedAt_{0, 0}, windowedSize_{0, 0};
    static constexpr int kSettleFrames = 300;  // five seconds at 60 frames a second
    int settleFrames_ = 0;                     // frames PumpEvents still looks at the server's size
};

}  // namespace engine::render
