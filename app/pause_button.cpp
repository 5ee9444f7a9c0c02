/*
 * Follows at most one press, by the id of the pointer that began it, and draws the button. Hit
 * tests and drawing both take their geometry from BoxFor, so the visible button matches the
 * pressable one as long as callers pass the same screen and insets to both.
 */
#include "pause_button.h"

#include <algorithm>

namespace app {
namespace {

constexpr float kSideOfShorter = 0.085f;  // of the screen's shorter side
constexpr float kMinSide = 44.0f;         // pixels: still a target for a finger
constexpr glm::vec4 kBack{0.1f, 0.1f, 0.15f, 0.6f}, kBars{1.0f, 1.0f, 1.0f, 0.95f};

}  // namespace

PauseOverlay::Box PauseButton::BoxFor(glm::vec2 screen, const engine::ui::SafeInsets& insets) {
    // On a 1920 x 1080 screen the side is 91.8 pixels; with a shorter side of 400 the share would
    // be 34, so the minimum of 44 applies.
    const float side = std::max(kMinSide, std::min(screen.x, screen.y) * kSideOfShorter);
    const float margin = side * 0.3f;
    const engine::ui::Rect safe = engine::ui::SafeRect(screen, insets);
    const glm::vec2 min{safe.center().x - side * 0.5f, safe.max().y - margin - side};
    return {min, min + glm::vec2(side)};
}

PauseButton::Outcome PauseButton::HandlePointer(const engine::PointerInput& e, glm::vec2 screen,
                                                const engine::ui::SafeInsets& insets) {
    using Phase = engine::PointerPhase;
    if (e.phase == Phase::Down) {
        // While one pointer holds the button, another one's press goes to the game, even over the
        // button.
        if (pressPointer_ || !BoxFor(screen, insets).Contains(e.position)) return Outcome::NotMine;
        pressPointer_ = e.pointerId;
        return Outcome::Taken;
    }
    // With no press held the optional is empty and equals no id.
    if (pressPointer_ != e.pointerId) return Outcome::NotMine;
    // Moves stay with the button even after sliding off it, so the game never sees part of this
    // press.
    if (e.phase != Phase::Up) return Outcome::Taken;
    pressPointer_.reset();
    return BoxFor(screen, insets).Contains(e.position) ? Outcome::Clicked : Outcome::Taken;
}

void PauseButton::Append(engine::render::UiDrawList& out, glm::vec2 screen,
                         const engine::ui::SafeInsets& insets) const {
    const PauseOverlay::Box b = BoxFor(screen, insets);
    const float side = b.max.x - b.min.x;
    engine::render::UiQuad back;
    back.min = b.min;
    back.max = b.max;
    back.color = kBack;
    back.shape = engine::render::UiShape::RoundedRectangle;
    back.cornerRadius = side * 0.25f;
    out.AddQuad(back);
    // Two upright bars.
    const glm::vec2 barSize{side * 0.14f, side * 0.5f};
    const float gap = side * 0.12f;
    const glm::vec2 centre = b.center();
    for (float sign : {-1.0f, 1.0f}) {
        engine::render::UiQuad bar;
        // For a side of 100 the bars are 14 wide with 12 between them, centred 13 either side of
        // the middle.
        const float x = centre.x + sign * (gap * 0.5f + barSize.x * 0.5f);
        bar.min = {x - barSize.x * 0.5f, centre.y - barSize.y * 0.5f};
        bar.max = {x + barSize.x * 0.5f, centre.y + barSize.y * 0.5f};
        bar.color = kBars;
        bar.shape = engine::render::UiShape::RoundedRectangle;
        bar.cornerRadius = barSize.x * 0.3f;
        out.AddQuad(bar);
    }
}

}  // namespace app
