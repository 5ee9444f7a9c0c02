/*
 * Turns measured width and font metrics into a pen position in three steps: settle the size, align
 * in the box, then push the line inside the screen. The alignment needs the final size and width,
 * so the shrink must come first.
 */
#include "engine/render/text_layout.h"

#include <algorithm>

namespace engine::render {

TextPlacement PlaceText(const FontAtlas& font, const UiText& text, std::string_view chars, glm::vec2 min, glm::vec2 max,
                        glm::vec2 screen) {
    TextPlacement p;
    float size = text.pixelHeight;
    float width = font.MeasureWidth(chars, size);
    const float boxWidth = max.x - min.x;
    const float floor = text.designPixelHeight > 0.0f ? text.designPixelHeight : size;
    if (boxWidth > 0.0f && width > boxWidth && size > floor) {
        size = std::max(floor, size * boxWidth / width);
        width = font.MeasureWidth(chars, size);
    }
    const float scale = size / font.bakePixelHeight();
    p.pixelHeight = size;
    p.width = width;
    p.ascent = font.ascent() * scale;
    p.descent = font.descent() * scale;
    float x = min.x;
    if (text.align == TextAlign::Center) x = (min.x + max.x - width) * 0.5f;
    if (text.align == TextAlign::Right) x = max.x - width;
    float baseline = min.y + p.descent;
    // Centres the span from descent to ascent: in a box from 0 to 40 with ascent 16 and descent 4,
    // the baseline is 14 and the line covers 10 to 30.
    if (text.valign == TextVAlign::Middle) baseline = (min.y + max.y) * 0.5f - (p.ascent - p.descent) * 0.5f;
    if (text.valign == TextVAlign::Top) baseline = max.y - p.ascent;
    if (boxWidth > 0.0f && screen.x > 0.0f && screen.y > 0.0f) {
        // Inside the screen where it fits; a line wider or taller than the screen keeps its start.
        x = std::max(0.0f, std::min(x, screen.x - width));
        baseline = std::max(p.descent, std::min(baseline, screen.y - p.ascent));
    }
    p.origin = {x, baseline};
    return p;
}

}  // namespace engine::render
