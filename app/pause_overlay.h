#pragma once
// PauseOverlay: what the desktop program shows over a paused game: the screen dimmed, the
// title "Paused" and its buttons, "Resume", "Settings" (where the program has a settings screen)
// and "Quit", one of them focused for the keyboard.
// It belongs to the program, not to a scene: it is laid out from the screen size alone, drawn
// on top of the user interface and hit by the pointer events the program hands it while it is
// shown (the game's user interface gets none meanwhile).
//
// Screen space: drawable pixels, origin bottom-left, y up. A button is chosen as a button is
// clicked: a pointer goes down on it and comes up over it.

#include "engine/render/pointer_event.h"
#include "engine/render/ui_draw_list.h"

#include <glm/vec2.hpp>

#include <optional>

namespace app {

class PauseOverlay {
  public:
    enum class Choice { Resume, Settings, Quit };

    struct Box {
        glm::vec2 min{0.0f}, max{0.0f};
        bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
        glm::vec2 center() const { return (min + max) * 0.5f; }
    };

    // Whether "Settings" is offered (the program has a settings screen); not unless told.
    void OfferSettings(bool offered) { settingsOffered_ = offered; }
    bool shown() const { return shown_; }
    // Showing focuses Resume and forgets any press.
    void Show();
    void Hide();

    // A pointer event while shown; returns the button it chose, if any.
    std::optional<Choice> HandlePointer(const engine::PointerInput& e, glm::vec2 screenSize);
    Choice focused() const { return focused_; }
    // Moves the focus by `steps` buttons down (negative: up), wrapping round.
    void MoveFocus(int steps);
    void Focus(Choice choice) { focused_ = choice; }

    // Where a button is on a screen of this size (from the top: Resume, Settings if offered, Quit).
    Box ButtonBox(Choice choice, glm::vec2 screenSize) const;
    // Appends the overlay (nothing while hidden).
    void Append(engine::render::UiDrawList& out, glm::vec2 screenSize) const;

  private:
    // The buttons shown, from the top.
    int ButtonCount() const { return settingsOffered_ ? 3 : 2; }
    Choice ButtonAt(int row) const;
    int RowOf(Choice choice) const;

    bool shown_ = false;
    bool settingsOffered_ = false;
    Choice focused_ = Choice::Resume;
    std::optional<int> pressPointer_;
    std::optional<Choice> pressed_;
};

}  // namespace app
