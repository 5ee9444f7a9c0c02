/*
 * Carries input from the platform to the user interface and turns the interface's draw items into
 * the renderer's quads and texts. Drawing is hooked in by adding closures to the render system's
 * uiSources; each is handed a draw list and the target's size, collects the current items and
 * appends them. The closures hold references to the interface, world or font, so these must
 * outlive the render system's use of them. Nothing here removes a closure, so connecting twice
 * draws twice.
 */
#include "screen_ui.h"

#include "engine/core/color.h"
#include "engine/core/world.h"
#include "engine/render/window.h"
#include "game/match/fight_camera.h"
#include "name_labels.h"

#include <algorithm>
#include <string_view>

namespace app {
namespace {

// Every key other than the two digits gives the Escape code, so callers must filter first, as
// PostUiKey does.
char KeyCode(engine::render::Key key) {
    switch (key) {
        case engine::render::Key::Digit1:
            return '1';
        case engine::render::Key::Digit2:
            return '2';
        default:
            break;
    }
    return '\x1b';
}

engine::render::UiShape ShapeOf(engine::ui::SpriteShape s) {
    switch (s) {
        case engine::ui::SpriteShape::Circle:
            return engine::render::UiShape::Circle;
        case engine::ui::SpriteShape::RoundedRect:
            return engine::render::UiShape::RoundedRectangle;
        case engine::ui::SpriteShape::None:
            break;
    }
    return engine::render::UiShape::Rectangle;
}

engine::render::TextAlign AlignOf(engine::ui::TextAlignment a) {
    switch (a) {
        case engine::ui::TextAlignment::Left:
            return engine::render::TextAlign::Left;
        case engine::ui::TextAlignment::Right:
            return engine::render::TextAlign::Right;
        case engine::ui::TextAlignment::Center:
            break;
    }
    return engine::render::TextAlign::Center;
}

constexpr float kLineSpacing = 1.2f;  // line height over font size

// A label must carry a text, since the pointer is followed unchecked. Text in the world is passed
// on whole; text on the screen is split here, one AddText per line.
void AppendLabel(const engine::ui::UiDrawItem& item, engine::render::UiDrawList& out) {
    const std::string_view text = *item.text;
    if (text.empty() || item.fontSizePixels <= 0.0f) return;
    if (item.worldAnchored) {
        out.AddWorldText(text, item.worldPoint, item.fontSizePixels, engine::ToVec4(item.color),
                         engine::ToVec4(item.outline));
        return;
    }
    std::size_t lines = 1;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    const float lineHeight = item.fontSizePixels * kLineSpacing;
    const engine::ui::Rect& box = item.screenRect;
    // The block is centred on the box, and y runs upwards, so the first line is the highest. Three
    // lines at font size 20 are 24 high each: around a centre of 300, top starts at 336 and the
    // last line ends at 264.
    float top = box.center().y + lineHeight * float(lines) * 0.5f;
    std::size_t start = 0;
    // The <= lets a text ending in a newline yield its empty last line, as counted above. For
    // "a\n", start goes 0, 2, 3, and the loop ends after two lines.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const glm::vec2 lo{box.min.x, top - lineHeight}, hi{box.max().x, top};
        out.AddText(text.substr(start, end - start), lo, hi, item.fontSizePixels, engine::ToVec4(item.color),
                    AlignOf(item.alignment), engine::render::TextVAlign::Middle, engine::ToVec4(item.outline),
                    item.designFontSizePixels);
        top -= lineHeight;
        start = end + 1;
    }
}

}  // namespace

void PostUiKey(engine::ui::UiSystem& ui, engine::render::Key key) {
    if (key == engine::render::Key::Digit1 || key == engine::render::Key::Digit2 || key == engine::render::Key::Escape)
        ui.PostKeyDown(KeyCode(key));
}

void ConnectUiInput(engine::render::Input& input, engine::ui::UiSystem& ui) {
    input.sinks.pointer = [&ui](const engine::PointerInput& e) { ui.PostPointer(e); };
    input.sinks.keyDown = [&ui](engine::render::Key key) { PostUiKey(ui, key); };
    input.sinks.resized = [&ui](glm::ivec2 size) { ui.SetScreenSize(glm::vec2(size)); };
}

void AppendUiDrawItems(const std::vector<engine::ui::UiDrawItem>& items, engine::render::UiDrawList& out, bool names) {
    for (const engine::ui::UiDrawItem& item : items) {
        // This applies to labels as well: one with a fully transparent colour is dropped together
        // with its outline.
        if (item.color.a <= 0.0f) continue;  // nothing to see
        if (!names && item.worldAnchored && NameLabels::IsName(item)) continue;
        if (item.kind == engine::ui::UiDrawItem::Kind::Label) {
            AppendLabel(item, out);
            continue;
        }
        engine::render::UiQuad q;
        q.min = item.screenRect.min;
        q.max = item.screenRect.max();
        q.color = engine::ToVec4(item.color);
        q.shape = ShapeOf(item.sprite);
        q.cornerRadius = item.cornerRadiusPixels;
        // Other image types leave the quad's fill settings at their defaults.
        if (item.imageType == engine::ui::ImageType::Filled) {
            q.fill = engine::render::UiFill::Horizontal;
            q.fillAmount = item.fillAmount;
        }
        out.AddQuad(q);
    }
}

void AddUiDrawing(engine::render::RenderSystem& render, engine::ui::UiSystem& ui) {
    // The item list keeps its storage from frame to frame.
    render.uiSources.push_back(
        [&ui, items = std::vector<engine::ui::UiDrawItem>{}](engine::render::UiDrawList& out, glm::vec2 size) mutable {
            // Set before the items are collected, so a resized target gets a fitting layout in the
            // same frame.
            if (ui.screenSize() != size) ui.SetScreenSize(size);
            ui.CollectDrawList(items);
            AppendUiDrawItems(items, out);
        });
}

// One collected list serves two passes: NameLabels draws the names, and AppendUiDrawItems then
// leaves them out, or they would appear twice. The NameLabels object lives in the closure and so
// lasts from frame to frame.
void AddUiDrawing(engine::render::RenderSystem& render, engine::World& world, const engine::render::FontAtlas& font) {
    auto& ui = world.System<engine::ui::UiSystem>();
    render.uiSources.push_back([&ui, &world, &font, items = std::vector<engine::ui::UiDrawItem>{},
                                names = NameLabels{}](engine::render::UiDrawList& out, glm::vec2 size) mutable {
        if (ui.screenSize() != size) ui.SetScreenSize(size);
        ui.CollectDrawList(items);
        names.Append(items, world, font, size, out);  // under everything, as labels in the world
        AppendUiDrawItems(items, out, /*names=*/false);
    });
}

void AppendEdgeArrows(const FightCamera& camera, engine::render::UiDrawList& out, glm::vec2 size) {
    // A marker in the enemies' red at the edge, and two smaller dots leading off the screen.
    const float r = std::max(8.0f, std::min(size.x, size.y) * 0.022f);
    for (const FightCamera::EdgeArrow& a : camera.edgeArrows()) {
        // Moved back by one radius, so that with a direction of length 1 the red disc just touches
        // the arrow's position.
        const glm::vec2 centre = a.position - a.direction * r;
        const auto dot = [&out](glm::vec2 at, float radius, glm::vec4 color) {
            engine::render::UiQuad q;
            q.min = at - glm::vec2(radius);
            q.max = at + glm::vec2(radius);
            q.color = color;
            q.shape = engine::render::UiShape::Circle;
            out.AddQuad(q);
        };
        // The white disc goes in before the red one and is 15 % larger, which leaves a white rim
        // around it.
        dot(centre, r * 1.15f, {1.0f, 1.0f, 1.0f, 0.85f});
        dot(centre, r, {0.85f, 0.2f, 0.15f, 0.95f});
        // The small dots are centred 0.6 and 1.3 radii beyond the arrow's position, counted from
        // there rather than from the centre.
        dot(centre + a.direction * r * 1.6f, r * 0.42f, {0.85f, 0.2f, 0.15f, 0.95f});
        dot(centre + a.direction * r * 2.3f, r * 0.28f, {0.85f, 0.2f, 0.15f, 0.95f});
    }
}

void AddEdgeArrowDrawing(engine::render::RenderSystem& render, engine::World& world) {
    // The scene's fight camera, looked up again only when the scene changed.
    render.uiSources.push_back([&world, camera = engine::Handle<FightCamera>{}, scene = -2](
                                   engine::render::UiDrawList& out, glm::vec2 size) mutable {
        // While no camera is found, `scene` remembers the index already searched, so the search is
        // not repeated each frame.
        if (!camera && world.currentSceneIndex() != scene) {
            scene = world.currentSceneIndex();
            camera = engine::HandleTo(world.FindObjectOfType<FightCamera>());
        }
        // No scene is expected to have the index -2, so once this camera is gone the next frame
        // searches again, even if the same scene was loaded anew.
        if (camera) scene = -2;
        if (const FightCamera* c = camera.get()) AppendEdgeArrows(*c, out, size);
    });
}

// Sets the size first, so the interface has its layout before any input arrives. The arrows'
// source is added ahead of the interface's. The font belongs to the window's renderer, so the
// window must outlive the drawing.
void ConnectScreen(engine::render::Window& window, engine::World& world) {
    auto& ui = world.System<engine::ui::UiSystem>();
    ui.SetScreenSize(glm::vec2(window.drawableSize()));
    ConnectUiInput(window.input(), ui);
    AddEdgeArrowDrawing(world.System<engine::render::RenderSystem>(), world);
    AddUiDrawing(world.System<engine::render::RenderSystem>(), world, window.renderer().font());
}

void AddScaledUiDrawing(engine::render::RenderSystem& render, engine::ui::UiSystem& ui) {
    render.uiSources.push_back(
        [&ui, items = std::vector<engine::ui::UiDrawItem>{}, list = engine::render::UiDrawList{}](
            engine::render::UiDrawList& out, glm::vec2 size) mutable {
            ui.CollectDrawList(items);
            list.Clear();
            AppendUiDrawItems(items, list);
            // One factor, taken from the width, serves both axes, so the target should have the
            // interface's proportions. An interface 390 wide on a target of 780 gives 2, and a
            // quad from 10 to 20 lands at 20 to 40. The max keeps a width of zero from dividing.
            const float s = size.x / std::max(1.0f, ui.screenSize().x);
            for (const auto& item : list.items()) {
                if (item.kind == engine::render::UiDrawList::Item::Kind::Quad) {
                    engine::render::UiQuad q = list.quad(item.index);
                    q.min *= s;
                    q.max *= s;
                    q.cornerRadius *= s;
                    out.AddQuad(q);
                    continue;
                }
                const engine::render::UiText& t = list.text(item.index);
                if (t.worldAnchored) {
                    // The world point is a place in the scene, not on the screen, so only the text
                    // height is scaled.
                    out.AddWorldText(list.chars(t), t.worldPoint, t.pixelHeight * s, t.color, t.outline);
                } else {
                    out.AddText(list.chars(t), t.min * s, t.max * s, t.pixelHeight * s, t.color, t.align, t.valign,
                                t.outline);
                }
            }
        });
}

}  // namespace app
