#pragma once
// Opacity: fades everything drawn at and below its object: every graphic's alpha is multiplied by
// `alpha` (nested ones multiply). A panel turns translucent this way as a whole, whatever colours
// its own parts set on themselves. It changes only how things are drawn: pointer routing is not
// affected.

#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace engine::ui {

class Opacity : public Component {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);  // clamped to 0..1

    static void RegisterType(data::Registry& r);

  private:
    float alpha_ = 1.0f;
};

}  // namespace engine::ui
