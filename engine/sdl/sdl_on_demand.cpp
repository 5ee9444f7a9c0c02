/*
 * Defines a set of SDL2 functions under their own names, as forwarders into the real library, so
 * callers use SDL's header as usual while the program starts without SDL2. A forwarder's first
 * call runs Resolve, which gets the handle from Library and looks the name up; later calls go
 * straight through the stored pointer. The handle and each pointer are settled once, failure
 * included, so a library installed while the program runs is not noticed. Failures leave a text in
 * gError, which SDL_GetError returns when the library's own version cannot be reached.
 */
#include "engine/sdl/sdl_on_demand.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>

namespace {

constexpr const char* kLibrary = "libSDL2-2.0.so.0";  // SDL2's soname: what linking with it would load

// Atomic because Loaded may read it on one thread while another is opening the library.
std::atomic<bool> gLoaded{false};
// Forwarders may be called for the first time on different threads, each with a failure to record.
std::mutex gErrorMutex;
std::string gError;  // why the library or a function of it is missing

// Keeps the first failure only, which is the one nearest the cause. It also means the text no
// longer changes once set, so the pointer SDL_GetError gives out remains valid after the lock is
// released.
void SetError(std::string text) {
    const std::lock_guard lock(gErrorMutex);
    if (gError.empty()) gError = std::move(text);
}

// Opened at the first call; threads arriving meanwhile wait for the static's initialisation and
// then share the result. The handle is never closed, since the function pointers held by the
// forwarders lead into the library.
void* Library() {
    static void* const handle = [] {
        // RTLD_NOW binds the library's symbols here, so an unresolved function fails the open
        // instead of a later call. RTLD_LOCAL keeps its names, which are the same as the
        // forwarders', out of the global scope.
        void* h = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!h) {
            // dlerror clears its message once read and may return null, so it is read once and the
            // library's name stands in for a missing text.
            const char* why = ::dlerror();
            SetError(std::string("SDL2 could not be opened: ") + (why ? why : kLibrary));
        }
        gLoaded.store(h != nullptr);
        return h;
    }();
    return handle;
}

// F cannot be deduced from the arguments, so the forwarder names it, as the pointer type of its
// own declaration. Null covers both a missing library and a missing function; the forwarder treats
// them alike.
template <class F>
F Resolve(const char* name) {
    void* library = Library();
    // Library has already recorded why, so no second message is needed.
    if (!library) return nullptr;
    // The search goes through the library's handle: a global one could find the forwarder of the
    // same name in this program, which would then call itself without end.
    auto f = reinterpret_cast<F>(::dlsym(library, name));
    if (!f) SetError(std::string(kLibrary) + " has no " + name + " (SDL2 older than the game needs)");
    return f;
}

}  // namespace

namespace engine::sdl {

// Only reports and never opens the library: false before the first forwarded call as well as after
// a failed open.
bool Loaded() { return gLoaded.load(); }

}  // namespace engine::sdl

// Each function as SDL2's header declares it: resolved at its first call; without the library
// it answers `fallback`, which is how SDL2 itself reports the failure (or "nothing there").
#define GA_SDL_FUNCTION(ret, name, params, args, fallback)            \
    extern "C" ret SDLCALL name params {                              \
        static const auto function = Resolve<decltype(&name)>(#name); \
        if (!function) return fallback;                               \
        return function args;                                         \
    }

// Written out because its fallback must read gError under the lock. Without the library,
// SDL_InitSubSystem answers -1, and a caller that then asks for the error gets the text from
// Library. That text cannot be empty here, as a failed Resolve has recorded one by this point.
extern "C" const char* SDLCALL SDL_GetError(void) {
    static const auto function = Resolve<decltype(&SDL_GetError)>("SDL_GetError");
    if (function) return function();
    const std::lock_guard lock(gErrorMutex);
    return gError.c_str();
}

// Starting and stopping, hints, events.
GA_SDL_FUNCTION(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
GA_SDL_FUNCTION(void, SDL_QuitSubSystem, (Uint32 flags), (flags), void())
GA_SDL_FUNCTION(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
GA_SDL_FUNCTION(SDL_bool, SDL_SetHintWithPriority, (const char* name, const char* value, SDL_HintPriority priority),
                (name, value, priority), SDL_FALSE)
GA_SDL_FUNCTION(SDL_bool, SDL_ResetHint, (const char* name), (name), SDL_FALSE)
GA_SDL_FUNCTION(int, SDL_PushEvent, (SDL_Event * event), (event), -1)
GA_SDL_FUNCTION(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
GA_SDL_FUNCTION(void, SDL_FlushEvents, (Uint32 minType, Uint32 maxType), (minType, maxType), void())
GA_SDL_FUNCTION(int, SDL_OpenURL, (const char* url), (url), -1)

// Keyboard.
GA_SDL_FUNCTION(SDL_Scancode, SDL_GetScancodeFromKey, (SDL_Keycode key), (key), SDL_SCANCODE_UNKNOWN)
GA_SDL_FUNCTION(const char*, SDL_GetScancodeName, (SDL_Scancode scancode), (scancode), "")

// Video and GL.
GA_SDL_FUNCTION(int, SDL_GetNumVideoDrivers, (void), (), 0)
GA_SDL_FUNCTION(const char*, SDL_GetVideoDriver, (int index), (index), nullptr)
GA_SDL_FUNCTION(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
GA_SDL_FUNCTION(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
                (title, x, y, w, h, flags), nullptr)
GA_SDL_FUNCTION(void, SDL_DestroyWindow, (SDL_Window * window), (window), void())
GA_SDL_FUNCTION(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags), -1)
GA_SDL_FUNCTION(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h), void())
GA_SDL_FUNCTION(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0)
GA_SDL_FUNCTION(void, SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y), void())
GA_SDL_FUNCTION(int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window), -1)
GA_SDL_FUNCTION(int, SDL_GetDisplayBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect), -1)
GA_SDL_FUNCTION(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo* info), (window, info), SDL_FALSE)
GA_SDL_FUNCTION(int, SDL_GL_LoadLibrary, (const char* path), (path), -1)
GA_SDL_FUNCTION(void*, SDL_GL_GetProcAddress, (const char* proc), (proc), nullptr)
GA_SDL_FUNCTION(void, SDL_GL_ResetAttributes, (void), (), void())
GA_SDL_FUNCTION(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
GA_SDL_FUNCTION(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
GA_SDL_FUNCTION(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), void())
GA_SDL_FUNCTION(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
GA_SDL_FUNCTION(void, SDL_GL_SwapWindow, (SDL_Window * window), (window), void())
GA_SDL_FUNCTION(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h), void())

// Sound.
GA_SDL_FUNCTION(SDL_AudioDeviceID, SDL_OpenAudioDevice,
                (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                 int allowed_changes),
                (device, iscapture, desired, obtained, allowed_changes), 0)
GA_SDL_FUNCTION(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on), void())
GA_SDL_FUNCTION(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev), void())

// Controllers and rumble.
GA_SDL_FUNCTION(int, SDL_NumJoysticks, (void), (), 0)
GA_SDL_FUNCTION(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index), SDL_FALSE)
GA_SDL_FUNCTION(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index), nullptr)
GA_SDL_FUNCTION(void, SDL_GameControllerClose, (SDL_GameController * controller), (controller), void())
GA_SDL_FUNCTION(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * controller), (controller), nullptr)
GA_SDL_FUNCTION(int, SDL_GameControllerRumble,
                (SDL_GameController * controller, Uint16 low_frequency_rumble, Uint16 high_frequency_rumble,
                 Uint32 duration_ms),
                (controller, low_frequency_rumble, high_frequency_rumble, duration_ms), -1)
GA_SDL_FUNCTION(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick), -1)
GA_SDL_FUNCTION(int, SDL_NumHaptics, (void), (), 0)
GA_SDL_FUNCTION(SDL_Haptic*, SDL_HapticOpen, (int device_index), (device_index), nullptr)
GA_SDL_FUNCTION(void, SDL_HapticClose, (SDL_Haptic * haptic), (haptic), void())
GA_SDL_FUNCTION(int, SDL_HapticRumbleSupported, (SDL_Haptic * haptic), (haptic), -1)
GA_SDL_FUNCTION(int, SDL_HapticRumbleInit, (SDL_Haptic * haptic), (haptic), -1)
GA_SDL_FUNCTION(int, SDL_HapticRumblePlay, (SDL_Haptic * haptic, float strength, Uint32 length),
                (haptic, strength, length), -1)
