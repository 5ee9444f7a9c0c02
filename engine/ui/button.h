#pragma once
// Button: a control on a UI rectangle that is clicked by a pointer going down on it and coming
// up again over it (a pointer that slides off before lifting cancels the click). Clicks raise
// `onClick`; the components that own an operation bound to the button subscribe to it.
//
// The button takes pointer events itself, so its rectangle needs no image to be hit, and a
// button inside another pointer handler's rectangle gets the press first (it lies on top).

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/registry.h"
#include "engine/ui/pointer.h"

namespace engine::ui {

class Button : public Component, public PointerHandler {
  public:
    Event<> onClick;

    // A button that is not interactable takes presses (blocking what lies below) but never
    // clicks.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Raises onClick as a click would (for code and tests).
    void Click();

    void OnPointerUp(const PointerEvent& e) override;

    static void RegisterType(data::Registry& r);

  private:
    bool interactable_ = true;
};

}  // namespace engine::ui
