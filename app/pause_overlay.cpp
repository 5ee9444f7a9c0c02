/*
 * Keeps the pause menu's focus and its one pointer press, and draws the menu while shown. Focus
 * moves, hit tests and drawing all go through ButtonAt and RowOf, so leaving out Settings closes
 * the gap in every one of them. A finished click is only returned; the overlay neither acts on it
 * nor hides itself.
 */
#include "pause_overlay.h"

#include <algorithm>

namespace app {
namespace {

// Sizes for a 720-pixel-high screen (the shorter side), scaled with the screen.
constexpr float kDesignHeight = 720.0f;
constexpr glm::vec2 kButtonSize{360.0f, 80.0f};
constexpr float kButtonGap = 24.0f;
constexpr float kButtonFont = 40.0f, kTitleFont = 72.0f;
constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 kButton{0.22f, 0.24f, 0.3f, 0.95f}, kButtonFocused{1.0f, 0.78f, 0.2f, 1.0f};
constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f}, kTextFocused{0.1f, 0.1f, 0.12f, 1.0f};

// A shorter side of 1080 gives 1.5; the floor of 0.25 takes over below 180 pixels.
float ScaleFor(glm::vec2 screen) { return std::max(0.25f, std::min(screen.x, screen.y) / kDesignHeight); }

constexpr const char* Caption(PauseOverlay::Choice c) {
    switch (c) {
        case PauseOverlay::Choice::Resume:
            return "Resume";
        case PauseOverlay::Choice::Settings:
            return "Settings";
        case PauseOverlay::Choice::Quit:
            break;
    }
    return "Quit";
}

}  // namespace

// Hide leaves the press state as it was, so a press cut off by hiding is dropped here, before it
// can complete in the next showing.
void PauseOverlay::Show() {
    shown_ = true;
    focused_ = Choice::Resume;
    pressPointer_.reset();
    pressed_.reset();
}

void PauseOverlay::Hide() { shown_ = false; }

// Without Settings, row 1 is Quit. Rows are expected to be below ButtonCount().
PauseOverlay::Choice PauseOverlay::ButtonAt(int row) const {
    if (row == 0) return Choice::Resume;
    return row == 1 && settingsOffered_ ? Choice::Settings : Choice::Quit;
}

int PauseOverlay::RowOf(Choice choice) const {
    for (int row = 0; row < ButtonCount(); ++row)
        if (ButtonAt(row) == choice) return row;
    // A choice that has no row, such as Settings when it is not offered, counts as the first row.
    return 0;
}

void PauseOverlay::MoveFocus(int steps) {
    const int n = ButtonCount();
    // C++'s % keeps the sign, hence the second wrap: with three rows, one step back from row 0
    // gives (-1 + 3) % 3 = 2.
    focused_ = ButtonAt(((RowOf(focused_) + steps) % n + n) % n);
}

PauseOverlay::Box PauseOverlay::ButtonBox(Choice choice, glm::vec2 screen) const {
    const float s = ScaleFor(screen);
    // y points up, so later rows subtract. On a 1280 x 720 screen Resume spans 280 to 360 and the
    // next button 176 to 256.
    const glm::vec2 size = kButtonSize * s;
    // Resume just below the middle of the screen, the others under it.
    const float top = screen.y * 0.5f - float(RowOf(choice)) * (size.y + kButtonGap * s);
    const glm::vec2 min{(screen.x - size.x) * 0.5f, top - size.y};
    return {min, min + size};
}

std::optional<PauseOverlay::Choice> PauseOverlay::HandlePointer(const engine::PointerInput& e, glm::vec2 screen) {
    if (!shown_) return std::nullopt;
    const auto hit = [&]() -> std::optional<Choice> {
        for (int row = 0; row < ButtonCount(); ++row)
            if (ButtonBox(ButtonAt(row), screen).Contains(e.position)) return ButtonAt(row);
        return std::nullopt;
    };
    using Phase = engine::PointerPhase;
    if (e.phase == Phase::Down) {
        if (pressPointer_) return std::nullopt;  // one press at a time
        // Recorded even when the press misses every button, so sliding onto one and releasing
        // there chooses nothing.
        pressPointer_ = e.pointerId;
        pressed_ = hit();
        if (pressed_) focused_ = *pressed_;
        return std::nullopt;
    }
    // Moves and other pointers change nothing, so focus stays on the button pressed even while the
    // pointer slides off.
    if (pressPointer_ != e.pointerId || e.phase != Phase::Up) return std::nullopt;
    pressPointer_.reset();
    const std::optional<Choice> over = hit();
    // Down and up must be on the same button. If both missed, the two empty optionals are equal
    // and the result is still none.
    const std::optional<Choice> chosen = over == pressed_ ? pressed_ : std::nullopt;
    pressed_.reset();
    return chosen;
}

void PauseOverlay::Append(engine::render::UiDrawList& out, glm::vec2 screen) const {
    if (!shown_) return;
    const float s = ScaleFor(screen);
    engine::render::UiQuad dim;
    dim.max = screen;
    dim.color = kDim;
    out.AddQuad(dim);
    const Box resume = ButtonBox(Choice::Resume, screen);
    // The title sits two gaps above Resume, so it follows the buttons when the screen's size
    // changes.
    const glm::vec2 titleMin{0.0f, resume.max.y + kButtonGap * 2.0f * s};
    out.AddText("Paused", titleMin, {screen.x, titleMin.y + kTitleFont * 1.4f * s}, kTitleFont * s, kText);
    for (int row = 0; row < ButtonCount(); ++row) {
        const Choice c = ButtonAt(row);
        const Box b = ButtonBox(c, screen);
        engine::render::UiQuad q;
        q.min = b.min;
        q.max = b.max;
        q.color = c == focused_ ? kButtonFocused : kButton;
        q.shape = engine::render::UiShape::RoundedRectangle;
        q.cornerRadius = 16.0f * s;
        out.AddQuad(q);
        out.AddText(Caption(c), b.min, b.max, kButtonFont * s, c == focused_ ? kTextFocused : kText);
    }
}

}  // namespace app
