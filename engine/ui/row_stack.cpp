/*
 * Stacks rows downwards, scaled by the text size. OnStart records the designed heights, and
 * OnLateFrame calls Lay only when the scale or a row's visibility differs from the last layout.
 */
#include "engine/ui/row_stack.h"

#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

void RowStack::OnStart() {
    heights_.clear();
    // Lay overwrites the rows' heights, so scaling must start from these saved ones or it would
    // compound.
    for (const Handle<UiRect>& row : Rows) heights_.push_back(row ? row->sizeDelta().y : 0.0f);
    shown_.assign(Rows.size(), false);
    // No normal text scale equals 0, so the first late frame lays the rows out.
    laidScale_ = 0.0f;
}

// With Top 10, Gap 4, heights 30 and 20 and scale 1.5, the rows start at -10 and -61, and the
// fitted height is 91.
void RowStack::Lay(float textScale) {
    float y = -Top;
    bool any = false;
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        UiRect* row = Rows[i].get();
        shown_[i] = row && row->object().activeSelf();
        if (!shown_[i]) continue;
        if (any) y -= Gap * textScale;
        row->SetSizeDelta({row->sizeDelta().x, heights_[i] * textScale});
        row->SetAnchoredPosition({row->anchoredPosition().x, y});
        y -= heights_[i] * textScale;
        any = true;
    }
    if (UiRect* own = GetComponent<UiRect>(); FitHeight && own && any) own->SetSizeDelta({own->sizeDelta().x, -y});
    laidScale_ = textScale;
}

void RowStack::OnLateFrame() {
    const auto* ui = world().FindSystem<UiSystem>();
    const float textScale = ui ? ui->textScale() : 1.0f;
    bool changed = textScale != laidScale_;
    for (std::size_t i = 0; i < Rows.size() && !changed; ++i) {
        const UiRect* row = Rows[i].get();
        changed = (row && row->object().activeSelf()) != shown_[i];
    }
    if (changed) Lay(textScale);
}

void RowStack::RegisterType(data::Registry& r) {
    constexpr data::Range kUnits{0, 100000, "a length", "canvas units"};
    r.Component<RowStack>("RowStack")
        .Field("Rows", &RowStack::Rows)
        .Field("Top", &RowStack::Top, kUnits)
        .Field("Gap", &RowStack::Gap, kUnits)
        .Field("FitHeight", &RowStack::FitHeight);
}

}  // namespace engine::ui
