#pragma once
// Where the nick names over the characters are drawn, decided on the screen each frame:
//   - size: a share of the character's height on the screen, so a name scales with the
//     character (and with the window, as the HUD does), kept between a reading size and a
//     ceiling, both times the player's text size;
//   - fade: full up to `fadeFrom` times the player's distance from the camera, then down to
//     `fadedAlpha` at `fadeTo` times it (the far side of the arena reads as farther away);
//   - crowding: names are placed nearest first; a name that would cover one already placed is
//     lifted by a line, up to `maxLifts` times, and if it still covers one it is not drawn (the
//     leaderboard still names everyone). A name is kept inside the safe area.
// Screen space: pixels, origin bottom-left, y up.

#include "engine/ui/rect.h"

#include <glm/vec2.hpp>

#include <span>
#include <vector>

namespace app {

struct NameLabelStyle {
    float heightShare = 0.3f;  // of the character's height on the screen
    float minPixels = 14.0f;   // the reading size, at 100% text
    float maxPixels = 34.0f;   // at 100% text
    float textScale = 1.0f;    // the player's text size (1, 1.25, 1.5)
    float fadeFrom = 1.25f;    // distance from the camera over the player's
    float fadeTo = 2.0f;
    float fadedAlpha = 0.45f;
    int maxLifts = 2;
    float lineSpacing = 1.15f;  // a box's height over the text's height
};

struct NameLabel {
    // ---- in ----
    glm::vec2 anchor{0.0f};        // the screen point over the character's head
    float characterPixels = 0.0f;  // the character's height on the screen, seen face on
    float distanceRatio = 1.0f;    // its distance from the camera over the player's
    float widthPerPixel = 0.0f;    // the name's width when drawn 1 pixel high (measured in its font)
    // ---- out ----
    engine::ui::Rect box;  // where the name is drawn (its text centred in it)
    float pixels = 0.0f;   // the text's height
    float alpha = 1.0f;
    bool shown = false;
};

// Lays out every label of one frame. `order` is scratch storage (kept, so a steady frame
// allocates nothing once it has grown).
void LayOutNameLabels(std::span<NameLabel> labels, const NameLabelStyle& style, const engine::ui::Rect& safe,
                      std::vector<std::size_t>& order);

}  // namespace app
