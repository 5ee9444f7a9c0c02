#pragma once
// ButtonFocus: the keyboard's focus among the buttons of the topmost screen, the button Return
// and Space press.
//
// Focusable: an enabled, interactable button of an active object whose centre the pointer
// routing would give to it, so that nothing covers it (a panel over a screen hides that screen's
// buttons from the keyboard as it does from the mouse). They are taken in reading order: top to
// bottom by their centres' whole-pixel heights, then left to right; ties keep creation order.
//
// The focus stays on its button while the button stays focusable. When buttons become focusable
// that were not at the last look (a panel opened, or closed and so uncovered the screen below),
// the first of them takes the focus; when the focused button is no longer focusable (something
// covers it, or it went away), the first focusable button does. Changes are noticed when the
// focus is looked at (Current, Move): the desktop program looks every frame while it rings the
// focus, and at each key that uses it; what came and went between two looks is not seen.

#include "engine/core/handle.h"

#include <vector>

namespace engine {
class World;
}
namespace engine::ui {
class Button;
}

namespace app {

class ButtonFocus {
  public:
    // `world` must outlive this object.
    explicit ButtonFocus(engine::World& world) : world_(world) {}

    // The focused button under the rules above; null when nothing is focusable.
    engine::ui::Button* Current();
    // Moves the focus `steps` buttons on in reading order (negative: back), wrapping round.
    void Move(int steps);

    // The focusable buttons of `world`, in reading order.
    static std::vector<engine::ui::Button*> Focusable(engine::World& world);

  private:
    // Applies the rules to the buttons focusable now; returns the focused one's index in `now`.
    std::size_t Update(const std::vector<engine::ui::Button*>& now);

    engine::World& world_;
    engine::Handle<engine::ui::Button> focused_;
    std::vector<engine::Handle<engine::ui::Button>> seen_;  // focusable at the last look
};

}  // namespace app
