#pragma once
// What SDL's window cannot tell under X11 without a window manager. Asked for desktop
// fullscreen, SDL asks the window manager for it and takes the desktop's size as the window's at
// once; with no window manager on the display nobody resizes the window, and a frame laid out for
// SDL's size is drawn into a window of the old one. These read the size the X server has and,
// where no window manager runs, resize the window through the server itself. Off X11 (the
// offscreen driver, Wayland) they report nothing and do nothing.

#include <glm/vec2.hpp>

#include <optional>

struct SDL_Window;

namespace engine::render::x11 {

// The window's size as the X server has it, in pixels; none off X11.
std::optional<glm::ivec2> ServerSize(SDL_Window* window);
// Whether a window manager runs on the window's display (it has announced itself on the root
// window, as window managers that handle fullscreen do); false off X11.
bool WindowManagerRunning(SDL_Window* window);
// Places the window at (x, y) with `size` through the X server (without a window manager that
// is where it goes); nothing off X11.
void MoveResize(SDL_Window* window, glm::ivec2 at, glm::ivec2 size);

}  // namespace engine::render::x11
