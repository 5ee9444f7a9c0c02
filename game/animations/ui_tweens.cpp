/*
 * Lets the tween system animate an anchored position or a colour through pairs of read and write
 * callbacks. Values travel as a vec4; a position fills x and y and leaves the rest zero.
 */
#include "game/animations/ui_tweens.h"

namespace ui_tweens {
namespace {

glm::vec4 ReadAnchored(void* target) {
    const glm::vec2 p = static_cast<engine::ui::UiRect*>(target)->anchoredPosition();
    return {p.x, p.y, 0.0f, 0.0f};
}
void WriteAnchored(void* target, const glm::vec4& v) {
    static_cast<engine::ui::UiRect*>(target)->SetAnchoredPosition({v.x, v.y});
}
glm::vec4 ReadColor(void* target) { return engine::ToVec4(static_cast<engine::ui::Graphic*>(target)->color()); }
void WriteColor(void* target, const glm::vec4& v) {
    static_cast<engine::ui::Graphic*>(target)->SetColor(engine::ToColor(v));
}

const engine::tween::CustomProperty kAnchored{&ReadAnchored, &WriteAnchored};
const engine::tween::CustomProperty kColor{&ReadColor, &WriteColor};

}  // namespace

engine::tween::Tween AnchoredMove(engine::tween::TweenSystem& tweens, engine::ui::UiRect& rect, glm::vec2 end,
                                  float duration) {
    return tweens.To(kAnchored, &rect, rect.anchor(), &rect.object(), {end.x, end.y, 0.0f, 0.0f}, duration);
}

engine::tween::Tween ColorTo(engine::tween::TweenSystem& tweens, engine::ui::Graphic& graphic, const engine::Color& end,
                             float duration) {
    // The target must be passed as a Graphic pointer, since ReadColor and WriteColor cast the void
    // pointer straight back to that type; the reference parameter has already converted an Image.
    return tweens.To(kColor, &graphic, graphic.anchor(), &graphic, engine::ToVec4(end), duration);
}

}  // namespace ui_tweens
