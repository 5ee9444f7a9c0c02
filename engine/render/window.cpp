#include "engine/render/window.h"

#include "engine/render/x11_window.h"

#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine::render {

namespace {

void* LoadGl(const char* name) { return SDL_GL_GetProcAddress(name); }

bool TryContext(SDL_Window*& window, SDL_GLContext& context, const WindowOptions& o, bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.offscreen) flags |= SDL_WINDOW_HIDDEN;
    if (o.fullscreen && !o.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window) return false;
    context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    return true;
}

// Whether a Wayland display could be reached: its socket is $WAYLAND_DISPLAY when that is a
// path, else under $XDG_RUNTIME_DIR (which must be a folder).
bool WaylandReachable() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (display && display[0] == '/') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && runtime[0] != '\0' && std::filesystem::is_directory(runtime, ec);
}

// The video drivers to try, in SDL's order, when nobody chose one: all but Wayland where it
// cannot be reached (trying it only prints the Wayland library's complaint about
// XDG_RUNTIME_DIR before our own line). Empty: SDL's own choice.
std::string DriversToTry() {
    if (std::getenv("SDL_VIDEODRIVER") || WaylandReachable()) return {};
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name != "wayland") drivers += (drivers.empty() ? "" : ",") + name;
    }
    return drivers;
}

Result<void> StartVideo(bool offscreen) {
    // A touch must not come back a second time as a mouse click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else if (const std::string drivers = DriversToTry(); !drivers.empty()) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Error{std::string(offscreen ? "window: cannot start the video system: " : "no display: ") +
                     SDL_GetError()};
    // Game controllers are a bonus: without them the keyboard, mouse and touch still play.
    if (!offscreen) (void)SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    return {};
}

}  // namespace

Result<void> Window::CheckDisplay() {
    if (auto started = StartVideo(false); !started) return started;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy")
        return Error{"no display (SDL's video driver would be \"" + driver + "\", which shows nothing)"};
    return {};
}

Result<std::unique_ptr<Window>> Window::Open(const WindowOptions& o) {
    if (auto started = o.offscreen ? StartVideo(true) : CheckDisplay(); !started) return started.error();

    // The GL library (and with it the GL driver) is loaded once and kept for the process, as is
    // the video system: unloading it at a window's end makes the driver drop its state, which
    // reopening a window would only rebuild, and what the driver keeps for the process would then
    // read as leaked from an unloaded module under the leak checker.
    // The ES profile is asked for before loading, so that drivers which choose their GL library
    // by the profile (X11: GLX or EGL) load the one that can make an ES context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    if (!glLoaded) return Error{std::string("window: cannot load the GL library: ") + SDL_GetError()};

    std::unique_ptr<Window> w(new Window());
    w->offscreen_ = o.offscreen;
    SDL_GLContext context = nullptr;
    GlFlavor flavor = GlFlavor::Es3;
    if (!TryContext(w->window_, context, o, true)) {
        flavor = GlFlavor::Core33;
        if (!TryContext(w->window_, context, o, false))
            return Error{std::string("window: no OpenGL ES 3.0 or GL 3.3 context: ") + SDL_GetError()};
    }
    w->context_ = context;
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    if (const char* missing = w->gl_.Load(&LoadGl, flavor))
        return Error{std::string("window: missing GL function ") + missing};
    auto renderer = Renderer::Create(w->gl_, o.fontPath);
    if (!renderer) return renderer.error();
    w->renderer_ = std::move(*renderer);
    w->RefreshSize();
    return w;
}

Window::~Window() {
    renderer_.reset();  // GL objects go before their context
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
}

std::string Window::glVersion() const {
    const GLubyte* v = gl_.GetString(GL_VERSION);
    return v ? reinterpret_cast<const char*>(v) : "";
}

void Window::RefreshSize() {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // X11 drawables are the window's pixels, and the server's size is the true one (SDL's runs
    // ahead of it while a fullscreen request is pending, or forever when nobody carries it out).
    if (const auto server = offscreen_ ? std::nullopt : x11::ServerSize(window_)) {
        ww = dw = server->x;
        wh = dh = server->y;
    }
    drawable_ = {std::max(1, dw), std::max(1, dh)};
    input_.SetSizes({ww, wh}, drawable_);
    if (offscreen_) {
        if (renderer_->targetSize() != drawable_) (void)renderer_->UseOffscreenTarget(drawable_.x, drawable_.y);
    } else {
        renderer_->UseWindowTarget(drawable_.x, drawable_.y);
    }
}

void Window::AttachTo(World& world) {
    world.System<RenderSystem>().Attach(renderer_.get(), [this] { Swap(); });
}

void Window::DetachFrom(World& world) {
    if (auto* rs = world.FindSystem<RenderSystem>()) rs->Attach(nullptr);
}

bool Window::PumpEvents(Clock& clock) {
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            RefreshSize();
        quit = input_.Handle(e) || quit;
    }
    // After a fullscreen toggle, until the window has the size SDL asked for (or for a few
    // seconds of frames): a window manager resizes the window a little later, and SDL, which took
    // the size as done at once, may send no event when it happens.
    if (settleFrames_ > 0) {
        --settleFrames_;
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (const auto server = x11::ServerSize(window_)) {
            if (glm::ivec2(std::max(1, server->x), std::max(1, server->y)) != drawable_) RefreshSize();
            if (*server == glm::ivec2(ww, wh)) settleFrames_ = 0;
        } else {
            settleFrames_ = 0;
        }
    }
    input_.ApplyPause(clock);
    return quit;
}

void Window::SetFullscreen(bool fullscreen) {
    if (offscreen_ || fullscreen == this->fullscreen()) return;
    const std::optional<glm::ivec2> server = x11::ServerSize(window_);
    const bool byHand = server && !x11::WindowManagerRunning(window_);
    if (byHand && fullscreen) {
        SDL_GetWindowPosition(window_, &windowedAt_.x, &windowedAt_.y);
        windowedSize_ = *server;
    }
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (byHand) {
        SDL_Rect screen{0, 0, 0, 0};
        if (fullscreen && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0)
            x11::MoveResize(window_, {screen.x, screen.y}, {screen.w, screen.h});
        else if (!fullscreen && windowedSize_.x > 0)
            x11::MoveResize(window_, windowedAt_, windowedSize_);
    }
    RefreshSize();  // with a window manager the resize follows; PumpEvents looks for it
    settleFrames_ = kSettleFrames;
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::Swap() {
    if (!offscreen_) SDL_GL_SwapWindow(window_);
}

}  // namespace engine::render
