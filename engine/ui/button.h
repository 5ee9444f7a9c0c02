#pragma once
// Button: a control on a UI rectangle that is clicked by a pointer going down on it and coming
// up again over it (a pointer that slides off before lifting cancels the click). Clicks raise
// `onClick`; the components that own an operation bound to the button subscribe to it.
//
// Scene data may bind a click to an operation of a component by name, checked when the scene
// is loaded (the type must register the operation, and the object must carry the component):
//   { "type": "Button",
//     "onClick": [ { "object": "GameRoot", "component": "GameRoot", "operation": "GoRetry" } ] }
// Bound operations run after onClick's listeners, in the order written; one whose component is
// gone by then is skipped.
//
// The button takes pointer events itself, so its rectangle needs no image to be hit, and a
// button inside another pointer handler's rectangle gets the press first (it lies on top).

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/registry.h"
#include "engine/ui/pointer.h"

#include <vector>

namespace engine::ui {

// A click bound to an operation of a component (see above).
struct ClickBinding {
    Handle<Component> target;
    const data::ComponentOperation* operation = nullptr;  // owned by the registry
};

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

    const std::vector<ClickBinding>& bindings() const { return bindings_; }

  private:
    bool interactable_ = true;
    std::vector<ClickBinding> bindings_;
};

}  // namespace engine::ui
