/*
 * Asks the X server about SDL's window, and moves it there, through Xlib functions looked up at
 * run time. Each operation first takes the display and window id from SDL and the function table
 * from X(), and gives its empty answer when either is absent, so callers need not know which video
 * driver runs. A build whose SDL headers lack the X11 driver gets stubs with the same answers.
 */
#include "engine/render/x11_window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#endif

namespace engine::render::x11 {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Both are borrowed from SDL, which owns the connection and the window; nothing here closes them.
struct Handles {
    Display* display = nullptr;
    ::Window window = 0;
};

// Xlib on demand, as SDL2 is (engine/sdl): the program is not linked with it, so a command that
// opens no window loads neither it nor the libraries it needs. Where there is an X window, SDL's
// X11 driver has opened the library already and this only finds it. All null when it is missing.
struct Xlib {
    // decltype takes each signature from Xlib's header without referring to the function itself,
    // so no link dependency arises.
    decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XMoveResizeWindow) moveResizeWindow = nullptr;
    decltype(&XFlush) flush = nullptr;
};

template <class F>
void Find(void* library, const char* name, F& to) {
    to = reinterpret_cast<F>(::dlsym(library, name));
}

// The lookup runs at the first call and its outcome is kept, failure included. A table missing
// even one function counts as none, so callers test this one pointer and no members. The library
// stays open because the pointers lead into it.
const Xlib* X() {
    static const Xlib* const x = []() -> const Xlib* {
        void* library = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);  // Xlib's soname
        if (!library) return nullptr;
        // Static, because its address outlives the lambda.
        static Xlib l;
        Find(library, "XGetWindowAttributes", l.getWindowAttributes);
        Find(library, "XInternAtom", l.internAtom);
        Find(library, "XGetWindowProperty", l.getWindowProperty);
        Find(library, "XFree", l.free);
        Find(library, "XMoveResizeWindow", l.moveResizeWindow);
        Find(library, "XFlush", l.flush);
        const bool all =
            l.getWindowAttributes && l.internAtom && l.getWindowProperty && l.free && l.moveResizeWindow && l.flush;
        return all ? &l : nullptr;
    }();
    return x;
}

std::optional<Handles> Of(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to learn which layout of the struct the caller was built with, so it
    // must be set before the query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return Handles{info.info.x11.display, info.info.x11.window};
}

}  // namespace

std::optional<glm::ivec2> ServerSize(SDL_Window* window) {
    const auto x = Of(window);
    const Xlib* lib = X();
    if (!x || !lib) return std::nullopt;
    XWindowAttributes a{};
    if (!lib->getWindowAttributes(x->display, x->window, &a)) return std::nullopt;
    return glm::ivec2(a.width, a.height);
}

bool WindowManagerRunning(SDL_Window* window) {
    const auto x = Of(window);
    const Xlib* lib = X();
    if (!x || !lib) return false;
    // True means "only if it exists": when no client has ever named this atom the answer is None,
    // and the property cannot be set either.
    const Atom check = lib->internAtom(x->display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Success alone proves little: Xlib also returns it for an absent property, with type None and
    // no items. Hence the checks for one item of type window.
    const bool found = lib->getWindowProperty(x->display, DefaultRootWindow(x->display), check, 0, 1, False, XA_WINDOW,
                                              &type, &format, &items, &after, &data) == Success &&
                       type == XA_WINDOW && items == 1;
    // Xlib allocates the buffer, and may do so even when the checks above fail, so it is freed on
    // both outcomes.
    if (data) lib->free(data);
    return found;
}

void MoveResize(SDL_Window* window, glm::ivec2 at, glm::ivec2 size) {
    const auto x = Of(window);
    const Xlib* lib = X();
    if (!x || !lib) return;
    lib->moveResizeWindow(x->display, x->window, at.x, at.y, unsigned(size.x), unsigned(size.y));
    // Xlib queues requests; without the flush the move could wait for some later call on this
    // connection.
    lib->flush(x->display);
}

#else

std::optional<glm::ivec2> ServerSize(SDL_Window*) { return std::nullopt; }
bool WindowManagerRunning(SDL_Window*) { return false; }
void MoveResize(SDL_Window*, glm::ivec2, glm::ivec2) {}

#endif

}  // namespace engine::render::x11
