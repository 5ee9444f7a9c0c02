#pragma once
// PauseButton: the on-screen pause button for mouse and touch, in the top middle of the screen
// (between the leaderboard and the timer, inside the screen's safe area, so a phone's notch never
// covers it), drawn while a match can be paused. Like the pause
// overlay it belongs to the program: laid out from the screen size alone, drawn over the user
// interface, and it takes the pointer presses that begin on it before the game sees them (a
// press on it never moves the player). A press is a click: down on it and up over it.
//
// Screen space: drawable pixels, origin bottom-left, y up.

#include "engine/render/pointer_event.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/safe_area.h"
#include "pause_overlay.h"

#include <glm/vec2.hpp>

#include <optional>

namespace app {

class PauseButton {
  public:
    enum class Outcome { NotMine, Taken, Clicked };

    // Where the button is on a screen of this size with these safe-area insets.
    static PauseOverlay::Box BoxFor(glm::vec2 screenSize, const engine::ui::SafeInsets& insets = {});

    // A pointer event while the button is shown: NotMine for the game's user interface;
    // Taken when the button keeps it (a press that began on it); Clicked on the up of such a
    // press over the button.
    Outcome HandlePointer(const engine::PointerInput& e, glm::vec2 screenSize,
                          const engine::ui::SafeInsets& insets = {});
    // Forgets a press (the button went away, or the game paused another way).
    void Reset() { pressPointer_.reset(); }

    void Append(engine::render::UiDrawList& out, glm::vec2 screenSize, const engine::ui::SafeInsets& insets = {}) const;

  private:
    std::optional<int> pressPointer_;
};

}  // namespace app
