/*
 * Turns anchors, pivot, size delta and offset into the local position of a rectangle's placement.
 * A setter stores its field and calls ApplyLayout, which places this rectangle first and then its
 * children, because their areas derive from the parent's size and placement. Sizes are not stored:
 * size() works them out again through the chain of parents. The corner functions run the other
 * way, from the placed rectangle to world space and on to screen pixels.
 */
#include "engine/ui/ui_rect.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/conversions.h"
#include "engine/ui/ui_system.h"

#include <algorithm>

namespace engine::ui {

void UiRect::SetAnchorMin(const glm::vec2& v) {
    anchorMin_ = v;
    ApplyLayout();
}
void UiRect::SetAnchorMax(const glm::vec2& v) {
    anchorMax_ = v;
    ApplyLayout();
}
void UiRect::SetPivot(const glm::vec2& v) {
    pivot_ = v;
    ApplyLayout();
}
void UiRect::SetSizeDelta(const glm::vec2& v) {
    sizeDelta_ = v;
    ApplyLayout();
}
void UiRect::SetAnchoredPosition(const glm::vec2& v) {
    anchoredPosition_ = v;
    ApplyLayout();
}

void UiRect::SetInsideSafeArea(bool inside) {
    insideSafeArea_ = inside;
    ApplyLayout();
}

void UiRect::SetSize(const glm::vec2& size) {
    const UiRect* parent = parentRect();
    // Under a parent area 400 wide, anchors at 0 and 1 span 400, so asking for 300 stores a delta
    // of -100.
    const glm::vec2 spanned = parent ? ParentArea(*parent).size * (anchorMax_ - anchorMin_) : glm::vec2(0.0f);
    SetSizeDelta(size - spanned);
}

UiRect* UiRect::parentRect() const {
    const Placement* parent = placement().parent();
    if (!parent) return nullptr;
    SceneObject& o = parent->object();
    // Searches again when the parent object or its component count changed, or when the rectangle
    // found earlier has died. parentHadRect_ tells that last case from a parent that had none when
    // searched, which would otherwise be searched at every call.
    if (parentSeen_.get() != &o || o.components().size() != parentComponents_ || (parentHadRect_ && !parentRect_)) {
        parentSeen_ = o.handle();
        parentComponents_ = o.components().size();
        parentRect_ = HandleTo(o.GetComponent<UiRect>());
        parentHadRect_ = parentRect_.get() != nullptr;
    }
    return parentRect_.get();
}

Canvas* UiRect::canvas() const { return object().GetComponentInParent<Canvas>(); }

Rect UiRect::ParentArea(const UiRect& parent) const {
    const glm::vec2 parentSize = parent.size();
    const Rect whole{-parent.pivot() * parentSize, parentSize};
    if (!insideSafeArea_) return whole;
    const UiSystem* ui = world().FindSystem<UiSystem>();
    if (!ui) return whole;
    // The parent's screen rectangle maps linearly onto its local one (no rotation under a HUD).
    // On an overlay canvas world positions are screen pixels: the corners need no canvas lookup,
    // so laying out looks nothing up in the world.
    const auto corners = parent.WorldCorners();
    glm::vec2 cornerLo(corners[0]), cornerHi(corners[0]);
    for (const glm::vec3& c : corners) {
        cornerLo = glm::min(cornerLo, glm::vec2(c));
        cornerHi = glm::max(cornerHi, glm::vec2(c));
    }
    const Rect screen{cornerLo, cornerHi - cornerLo};
    if (screen.size.x <= 0.0f || screen.size.y <= 0.0f) return whole;
    const Rect safe = ui->safeRect();
    const glm::vec2 lo = glm::clamp(safe.min, screen.min, screen.max());
    // Using lo as the lower bound keeps the size from going negative: a parent wholly outside the
    // safe area gets an empty area at its edge.
    const glm::vec2 hi = glm::clamp(safe.max(), lo, screen.max());
    // A parent 1000 units high shown on 2000 pixels has 0.5 units per pixel, so a safe area
    // starting 100 pixels above its bottom edge raises the area's bottom by 50 units.
    const glm::vec2 unitsPerPixel = parentSize / screen.size;
    return {whole.min + (lo - screen.min) * unitsPerPixel, (hi - lo) * unitsPerPixel};
}

glm::vec2 UiRect::size() const {
    const UiRect* parent = parentRect();
    if (!parent) return sizeDelta_;
    return ParentArea(*parent).size * (anchorMax_ - anchorMin_) + sizeDelta_;
}

void UiRect::ApplyOwnLayout() {
    const UiRect* parent = parentRect();
    glm::vec2 at = anchoredPosition_;
    if (parent) {
        const Rect area = ParentArea(*parent);
        const glm::vec2 lo = area.min + area.size * anchorMin_;
        const glm::vec2 hi = area.min + area.size * anchorMax_;
        // With an area from -200 to 200, anchors at 0.25 and 0.75 and a pivot of 0, the point is
        // -100 plus the offset.
        at += lo + (hi - lo) * pivot_;
    }
    const float z = placement().localPosition().z;
    placement().SetLocalPosition({at.x, at.y, z});
}

void UiRect::ApplyLayout() {
    ApplyOwnLayout();
    // An object without a UiRect ends the descent: parentRect() looks at the direct parent only,
    // so rectangles below such an object do not depend on this one.
    for (Placement* child : placement().children())
        for (auto& c : child->object().components())
            if (c->componentType().Is<UiRect>(*c)) {
                static_cast<UiRect*>(c.get())->ApplyLayout();
                break;
            }
}

std::array<glm::vec3, 4> UiRect::WorldCorners() const {
    const Rect r = rect();
    const glm::vec2 lo = r.min;
    const glm::vec2 hi = r.max();
    const Placement& p = placement();
    return {p.TransformPoint({lo.x, lo.y, 0.0f}), p.TransformPoint({lo.x, hi.y, 0.0f}),
            p.TransformPoint({hi.x, hi.y, 0.0f}), p.TransformPoint({hi.x, lo.y, 0.0f})};
}

std::array<glm::vec2, 4> UiRect::ScreenCorners() const {
    const Canvas* c = canvas();
    const UiCamera* camera = c ? c->conversionCamera() : nullptr;
    const auto world = WorldCorners();
    std::array<glm::vec2, 4> out;
    for (std::size_t i = 0; i < 4; ++i) out[i] = WorldToScreenPoint(camera, world[i]);
    return out;
}

Rect UiRect::screenRect() const {
    const auto corners = ScreenCorners();
    // Starting from a real corner, not from zero, keeps the screen origin out of the box.
    glm::vec2 lo = corners[0];
    glm::vec2 hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return {lo, hi - lo};
}

void UiRect::RegisterType(data::Registry& r) {
    auto b = r.Component<UiRect>("UiRect");
    RegisterRectFields(b);
}

}  // namespace engine::ui
