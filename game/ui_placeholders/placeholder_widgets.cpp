/*
 * Keeps an image's fill amount within 0 to 1, clamping what code sets and checking the registered
 * field, and registers both widgets under their type names.
 */
#include "game/ui_placeholders/placeholder_widgets.h"

#include <algorithm>

void PlaceholderImage::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void PlaceholderLabel::RegisterType(engine::data::Registry& r) {
    r.Component<PlaceholderLabel>("PlaceholderLabel").Field("text", &PlaceholderLabel::text_);
}

void PlaceholderImage::RegisterType(engine::data::Registry& r) {
    r.Component<PlaceholderImage>("PlaceholderImage")
        .Field("color", &PlaceholderImage::color_)
        .Field("fillAmount", &PlaceholderImage::fillAmount_)
        .Check([](const PlaceholderImage& i, engine::data::Checker& c) {
            // The field binds straight to fillAmount_, past the clamp: 1.5 becomes 1 through
            // SetFillAmount but fails here.
            if (i.fillAmount_ < 0.0f || i.fillAmount_ > 1.0f) c.Fail("/fillAmount", "a fill amount from 0 to 1");
        });
}

void RegisterUiPlaceholderTypes(engine::data::Registry& r) {
    PlaceholderLabel::RegisterType(r);
    PlaceholderImage::RegisterType(r);
}
