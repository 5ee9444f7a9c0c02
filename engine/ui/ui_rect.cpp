#include "engine/ui/ui_rect.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/conversions.h"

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

void UiRect::SetSize(const glm::vec2& size) {
    const UiRect* parent = parentRect();
    const glm::vec2 spanned = parent ? parent->size() * (anchorMax_ - anchorMin_) : glm::vec2(0.0f);
    SetSizeDelta(size - spanned);
}

UiRect* UiRect::parentRect() const {
    const Placement* parent = placement().parent();
    if (!parent) return nullptr;
    SceneObject& o = parent->object();
    if (parentSeen_.get() != &o || o.components().size() != parentComponents_ || (parentHadRect_ && !parentRect_)) {
        parentSeen_ = o.handle();
        parentComponents_ = o.components().size();
        parentRect_ = HandleTo(o.GetComponent<UiRect>());
        parentHadRect_ = parentRect_.get() != nullptr;
    }
    return parentRect_.get();
}

Canvas* UiRect::canvas() const { return object().GetComponentInParent<Canvas>(); }

glm::vec2 UiRect::size() const {
    const UiRect* parent = parentRect();
    if (!parent) return sizeDelta_;
    return parent->size() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

void UiRect::ApplyOwnLayout() {
    const UiRect* parent = parentRect();
    glm::vec2 at = anchoredPosition_;
    if (parent) {
        const glm::vec2 parentSize = parent->size();
        const glm::vec2 parentMin = -parent->pivot() * parentSize;
        const glm::vec2 lo = parentMin + parentSize * anchorMin_;
        const glm::vec2 hi = parentMin + parentSize * anchorMax_;
        at += lo + (hi - lo) * pivot_;
    }
    const float z = placement().localPosition().z;
    placement().SetLocalPosition({at.x, at.y, z});
}

void UiRect::ApplyLayout() {
    ApplyOwnLayout();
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
