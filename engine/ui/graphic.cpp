/*
 * Connects images and labels to their rectangle, the scene data and UiSystem. Labels add
 * themselves to the system's list while enabled; images keep no such registration here.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

#include <algorithm>

namespace engine::ui {

// Looked up on each call rather than cached; null when the object has no UiRect.
UiRect* Graphic::rect() const { return object().GetComponent<UiRect>(); }

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::RegisterType(data::Registry& r) {
    // The inherited fields are named through Image because C++ lets a derived class take a
    // protected member's address only through itself.
    r.Component<Image>("Image")
        .Field("color", &Image::color_)
        .Field("raycastTarget", &Image::raycastTarget_)
        .Field("sprite", &Image::sprite_)
        .Field("cornerRadius", &Image::cornerRadius_, data::Range{0, 10000, "a corner radius", "px"})
        .Field("imageType", &Image::type_)  // "type" names the component
        .Field("fillAmount", &Image::fillAmount_, data::Range{0, 1, "a fill amount"});
}

void Label::OnEnabled() { world().System<UiSystem>().AddLabel(*this); }

void Label::OnDisabled() {
    if (auto* ui = world().FindSystem<UiSystem>()) ui->RemoveLabel(*this);
}

// Removal is repeated here, so leaving the system does not depend on OnDisabled having run first.
void Label::OnDestroyed() {
    if (auto* ui = world().FindSystem<UiSystem>()) ui->RemoveLabel(*this);
}

void Label::RegisterType(data::Registry& r) {
    r.Component<Label>("Label")
        .Field("color", &Label::color_)
        .Field("raycastTarget", &Label::raycastTarget_)
        .Field("text", &Label::text_)
        .Field("fontSize", &Label::fontSize_, data::Range{1, 1000, "a font size", "px"})
        .Field("alignment", &Label::alignment_)
        .Field("outline", &Label::outline_);
}

}  // namespace engine::ui
