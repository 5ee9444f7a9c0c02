/*
 * Holds a fade factor, clamped to 0..1 when set from code and given the same range for scene data.
 */
#include "engine/ui/opacity.h"

#include <algorithm>

namespace engine::ui {

void Opacity::SetAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

void Opacity::RegisterType(data::Registry& r) {
    r.Component<Opacity>("Opacity").Field("alpha", &Opacity::alpha_, data::Range{0, 1, "an opacity"});
}

}  // namespace engine::ui
