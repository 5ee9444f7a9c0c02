/*
 * Turns each label's measured inputs into a text height, an opacity and a box, walking an index
 * list sorted by distance so the labels themselves keep the caller's order. Sizing and placing
 * happen in one pass: a label is tested only against those handled before it, so the nearer name
 * keeps its spot.
 */
#include "name_label_layout.h"

#include <glm/common.hpp>

#include <algorithm>
#include <numeric>

namespace app {
namespace {

// More than half a pixel of one over the other (boxes stacked edge to edge do not count).
bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max(), b.max());
    return hi.x - lo.x > 0.5f && hi.y - lo.y > 0.5f;
}

// Moves `box` the least way into `safe` (a box larger than it keeps its lower-left corner in).
engine::ui::Rect KeptInside(engine::ui::Rect box, const engine::ui::Rect& safe) {
    box.min = glm::max(safe.min, glm::min(box.min, safe.max() - box.size));
    return box;
}

}  // namespace

void LayOutNameLabels(std::span<NameLabel> labels, const NameLabelStyle& style, const engine::ui::Rect& safe,
                      std::vector<std::size_t>& order) {
    order.resize(labels.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so names at equal distance keep the caller's order and do not swap places from frame
    // to frame.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return labels[a].distanceRatio < labels[b].distanceRatio; });
    const float least = style.minPixels * style.textScale, most = style.maxPixels * style.textScale;
    for (std::size_t n = 0; n < order.size(); ++n) {
        NameLabel& label = labels[order[n]];
        // The inner max keeps the clamp's bounds in order, which std::clamp requires. With the
        // default style at text size 1.5 the bounds are 21 and 51, and a 100-pixel character gets
        // 45.
        label.pixels =
            std::clamp(label.characterPixels * style.heightShare * style.textScale, least, std::max(least, most));
        const float span = style.fadeTo - style.fadeFrom;
        // An empty fade span becomes a step instead of a division by zero. By default a ratio of
        // 1.625 gives t = 0.5 and alpha 0.725.
        const float t = span > 0.0f ? std::clamp((label.distanceRatio - style.fadeFrom) / span, 0.0f, 1.0f)
                                    : (label.distanceRatio > style.fadeFrom ? 1.0f : 0.0f);
        label.alpha = 1.0f + (style.fadedAlpha - 1.0f) * t;
        const glm::vec2 size{label.widthPerPixel * label.pixels + label.pixels * 0.3f,
                             label.pixels * style.lineSpacing};
        label.shown = false;
        // Lift 0 is the unlifted spot, so maxLifts = 2 means three tries.
        for (int lift = 0; lift <= std::max(0, style.maxLifts) && !label.shown; ++lift) {
            const glm::vec2 bottomCentre = label.anchor + glm::vec2(0.0f, size.y * float(lift));
            const engine::ui::Rect box = KeptInside({bottomCentre - glm::vec2(size.x * 0.5f, 0.0f), size}, safe);
            bool clear = true;
            for (std::size_t m = 0; m < n && clear; ++m) {
                const NameLabel& placed = labels[order[m]];
                clear = !placed.shown || !Overlap(box, placed.box);
            }
            if (clear) {
                label.box = box;
                label.shown = true;
            }
        }
    }
}

}  // namespace app
