#include "engine/render/x11_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace engine::render::x11 {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

struct Handles {
    Display* display = nullptr;
    ::Window window = 0;
};

std::optional<Handles> Of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return Handles{info.info.x11.display, info.info.x11.window};
}

}  // namespace

std::optional<glm::ivec2> ServerSize(SDL_Window* window) {
    const auto x = Of(window);
    if (!x) return std::nullopt;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x->display, x->window, &a)) return std::nullopt;
    return glm::ivec2(a.width, a.height);
}

bool WindowManagerRunning(SDL_Window* window) {
    const auto x = Of(window);
    if (!x) return false;
    const Atom check = XInternAtom(x->display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(x->display, DefaultRootWindow(x->display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &items, &after, &data) == Success &&
                       type == XA_WINDOW && items == 1;
    if (data) XFree(data);
    return found;
}

void MoveResize(SDL_Window* window, glm::ivec2 at, glm::ivec2 size) {
    const auto x = Of(window);
    if (!x) return;
    XMoveResizeWindow(x->display, x->window, at.x, at.y, unsigned(size.x), unsigned(size.y));
    XFlush(x->display);
}

#else

std::optional<glm::ivec2> ServerSize(SDL_Window*) { return std::nullopt; }
bool WindowManagerRunning(SDL_Window*) { return false; }
void MoveResize(SDL_Window*, glm::ivec2, glm::ivec2) {}

#endif

}  // namespace engine::render::x11
