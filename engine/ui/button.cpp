#include "engine/ui/button.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/conversions.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

void Button::Click() {
    if (interactable_) onClick.Invoke();
}

void Button::OnPointerUp(const PointerEvent& e) {
    const UiRect* r = object().GetComponent<UiRect>();
    if (!r) return;
    const Canvas* c = r->canvas();
    if (RectangleContainsScreenPoint(*r, e.position, c ? c->conversionCamera() : nullptr)) Click();
}

void Button::RegisterType(data::Registry& r) {
    r.Component<Button>("Button").Field("interactable", &Button::interactable_);
}

}  // namespace engine::ui
