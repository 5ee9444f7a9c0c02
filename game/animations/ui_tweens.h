#pragma once
// Tweens of user-interface properties: a rectangle's anchored position and a graphic's colour.
// They live here, beside their user, because the engine's tween facility and user interface
// do not know each other. Like every tween they start from the value at their start.
//
// Kill-by-target keys: an anchored-position tween has its rectangle's scene object as its key
// (so TweenSystem::Kill(placement) stops it together with the object's scale and rotation
// tweens); a colour tween has the graphic as its key.

#include "engine/core/color.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

#include <glm/vec2.hpp>

namespace ui_tweens {

engine::tween::Tween AnchoredMove(engine::tween::TweenSystem& tweens, engine::ui::UiRect& rect, glm::vec2 end,
                                  float duration);
engine::tween::Tween ColorTo(engine::tween::TweenSystem& tweens, engine::ui::Graphic& graphic, const engine::Color& end,
                             float duration);

}  // namespace ui_tweens
