#pragma once
// PlaceText: where one line of a UiText is drawn, as the renderer draws it. The line is aligned
// in its box (UiText::align, valign). Text larger than the size it was designed at (the player's
// text size, UiText::designPixelHeight) shrinks to its box's width, never below that size, so a
// layout that fitted at 100% keeps fitting; and a line is moved, never cut, to stay inside the
// screen. World-anchored text (a zero-width box) keeps its size.

#include "engine/render/font_atlas.h"
#include "engine/render/ui_draw_list.h"

#include <glm/vec2.hpp>

#include <string_view>

namespace engine::render {

struct TextPlacement {
    glm::vec2 origin{0.0f};    // the pen's start on the baseline, pixels
    float pixelHeight = 0.0f;  // the size drawn
    float width = 0.0f;        // pixels
    float ascent = 0.0f;       // above the baseline, pixels at the size drawn
    float descent = 0.0f;      // below it (positive)

    glm::vec2 min() const { return {origin.x, origin.y - descent}; }
    glm::vec2 max() const { return {origin.x + width, origin.y + ascent}; }
};

// `screen`: the drawable's size in pixels; (0, 0) leaves the line where its box puts it.
TextPlacement PlaceText(const FontAtlas& font, const UiText& text, std::string_view chars, glm::vec2 min, glm::vec2 max,
                        glm::vec2 screen);

}  // namespace engine::render
