#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

#include <algorithm>

namespace engine::ui {

UiRect* Graphic::rect() const { return object().GetComponent<UiRect>(); }

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::RegisterType(data::Registry& r) {
    r.Component<Image>("Image")
        .Field("color", &Image::color_)
        .Field("raycastTarget", &Image::raycastTarget_)
        .Field("sprite", &Image::sprite_)
        .Field("cornerRadius", &Image::cornerRadius_)
        .Field("imageType", &Image::type_)  // "type" names the component
        .Field("fillAmount", &Image::fillAmount_)
        .Check([](const Image& i, data::Checker& c) {
            if (!(i.fillAmount_ >= 0.0f && i.fillAmount_ <= 1.0f)) c.Fail("/fillAmount", "a fill amount from 0 to 1");
            if (!(i.cornerRadius_ >= 0.0f)) c.Fail("/cornerRadius", "a corner radius of 0 or more");
        });
}

void Label::OnEnabled() { world().System<UiSystem>().AddLabel(*this); }

void Label::OnDisabled() {
    if (auto* ui = world().FindSystem<UiSystem>()) ui->RemoveLabel(*this);
}

void Label::OnDestroyed() {
    if (auto* ui = world().FindSystem<UiSystem>()) ui->RemoveLabel(*this);
}

void Label::RegisterType(data::Registry& r) {
    r.Component<Label>("Label")
        .Field("color", &Label::color_)
        .Field("raycastTarget", &Label::raycastTarget_)
        .Field("text", &Label::text_)
        .Field("fontSize", &Label::fontSize_)
        .Field("alignment", &Label::alignment_)
        .Field("outline", &Label::outline_)
        .Check([](const Label& l, data::Checker& c) {
            if (!(l.fontSize_ > 0.0f)) c.Fail("/fontSize", "a font size above 0");
        });
}

}  // namespace engine::ui
