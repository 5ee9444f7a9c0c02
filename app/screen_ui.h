#pragma once
// The seam between the platform layer (window, input, renderer) and a world's user interface.
// Both sides already agree on screen space: drawable pixels, origin at the bottom-left corner,
// y up (the platform layer flips SDL's y-down coordinates), so positions pass through as they
// are.
//
// Pointers reach the user interface as the platform reports them (engine/core/pointer.h); which
// of the mouse, the first finger and the keyboard's stick holds the primary pointer is the user
// interface's to decide (ui_system.h).
// Keys: Digit 1 and 2 reach the user interface as '1' and '2', Escape as '\x1b'; the other keys
// are the program's (desktop_controls.h).

#include "engine/render/font_atlas.h"
#include "engine/render/input.h"
#include "engine/render/render_system.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/ui_system.h"

#include <functional>
#include <vector>

namespace engine {
class World;
}
namespace engine::render {
class Window;
}

namespace app {

// Posts the keys the user interface knows (digits 1 and 2, Escape) to `ui`; ignores the others.
void PostUiKey(engine::ui::UiSystem& ui, engine::render::Key key);

// Sends `input`'s pointer, key and resize events to `ui` (replacing the input's sinks). `ui`
// must outlive the connection (the input's next event after its end would reach a dead system).
void ConnectUiInput(engine::render::Input& input, engine::ui::UiSystem& ui);

// Appends what the user interface lists for a frame to a renderer's draw list, in order: images
// as quads (their shape, colour and horizontal fill), labels as text (one line per '\n', centred
// vertically in the label's rectangle as a block; labels in the world as text on their world
// point). Rotated rectangles are drawn as their screen-space bounding boxes.
// `names`: whether the nick names over the characters go in too (as labels in the world);
// false leaves them to a NameLabels pass (name_labels.h).
void AppendUiDrawItems(const std::vector<engine::ui::UiDrawItem>& items, engine::render::UiDrawList& out,
                       bool names = true);

// Makes every frame of `render` draw `ui` over the 3D passes; the user interface's screen size
// follows the render target's size.
void AddUiDrawing(engine::render::RenderSystem& render, engine::ui::UiSystem& ui);
// The same for `world`'s user interface, with the nick names laid out on the screen in `font`
// (name_labels.h: scaled, faded, apart); `font` must outlive the drawing.
void AddUiDrawing(engine::render::RenderSystem& render, engine::World& world, const engine::render::FontAtlas& font);
// The same, with the user interface kept at its own screen size and drawn scaled by the target's
// width over it (replays: laid out for the picture, it would move what the recorded pointers
// press).
void AddScaledUiDrawing(engine::render::RenderSystem& render, engine::ui::UiSystem& ui);

// The two above for a window showing `world`: its input drives the world's user interface, its
// frames draw it (the nick names laid out in the window's font), and the user interface is laid
// out for the window's drawable size now. Call
// once per window and world, after Window::AttachTo.
void ConnectScreen(engine::render::Window& window, engine::World& world);

}  // namespace app
