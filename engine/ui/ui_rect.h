#pragma once
// UiRect: a rectangle of the user interface, laid out inside its parent rectangle.
//
// Layout (all in the parent's local units, which are canvas units under a canvas):
//   the parent's rectangle spans [-parentPivot * parentSize, (1 - parentPivot) * parentSize];
//   the anchors are fractions of it: anchorMin and anchorMax give two reference points;
//   size = parentSize * (anchorMax - anchorMin) + sizeDelta;
//   the pivot (a fraction of this rectangle) sits at
//     lerp(anchorMinPoint, anchorMaxPoint, pivot) + anchoredPosition,
//   and that point is the local position of the object's placement (x and y; z is kept).
// A rectangle without a parent rectangle has size = sizeDelta and sits at anchoredPosition.
// A rectangle `insideSafeArea` takes as its parent's rectangle only the part of it inside the
// screen's safe area (safe_area.h), so a HUD panel anchored at a corner keeps clear of a notch
// (on overlay canvases, where world positions are screen pixels).
//
// The placement follows from the layout: every setter re-lays this rectangle and the
// rectangles below it, and a canvas lays out its whole tree (inactive parts included) when it
// is created and when the screen size or scale factor changes. Scale and rotation are the
// placement's own and are not touched by the layout.

#include "engine/core/component.h"
#include "engine/data/registry.h"
#include "engine/ui/rect.h"

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::ui {

class Canvas;

class UiRect : public Component {
  public:
    const glm::vec2& anchorMin() const { return anchorMin_; }
    const glm::vec2& anchorMax() const { return anchorMax_; }
    const glm::vec2& pivot() const { return pivot_; }
    const glm::vec2& sizeDelta() const { return sizeDelta_; }
    const glm::vec2& anchoredPosition() const { return anchoredPosition_; }
    void SetAnchorMin(const glm::vec2& v);
    void SetAnchorMax(const glm::vec2& v);
    void SetPivot(const glm::vec2& v);
    void SetSizeDelta(const glm::vec2& v);
    void SetAnchoredPosition(const glm::vec2& v);
    bool insideSafeArea() const { return insideSafeArea_; }
    void SetInsideSafeArea(bool inside);
    // Width and height set directly: sizeDelta becomes what gives this size.
    void SetSize(const glm::vec2& size);

    // Width and height in local units.
    virtual glm::vec2 size() const;
    // The rectangle in its own local space (the pivot at the origin).
    Rect rect() const { return {-pivot_ * size(), size()}; }

    // The enclosing canvas (on this object or an ancestor), or null.
    Canvas* canvas() const;
    // The parent object's rectangle, or null.
    UiRect* parentRect() const;

    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> WorldCorners() const;
    // The same corners in screen pixels, through the canvas's camera (none: overlay).
    std::array<glm::vec2, 4> ScreenCorners() const;
    // The screen-space bounding box of the corners: what a renderer draws and what is hit.
    Rect screenRect() const;

    // Writes this rectangle's placement from its layout, then that of every rectangle below it
    // (inactive objects included).
    void ApplyLayout();

    static void RegisterType(data::Registry& r);

  protected:
    void OnCreated() override { ApplyLayout(); }
    // The parent's rectangle in its local units as this rectangle is laid out in: all of it, or
    // the part inside the safe area.
    Rect ParentArea(const UiRect& parent) const;
    virtual void ApplyOwnLayout();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    glm::vec2 anchoredPosition_{0.0f};
    bool insideSafeArea_ = false;

    // The parent's rectangle as last found (layout asks for it at every step): valid while the
    // parent object and its number of components are the ones it was found on.
    mutable Handle<SceneObject> parentSeen_;
    mutable std::size_t parentComponents_ = 0;
    mutable Handle<UiRect> parentRect_;
    mutable bool parentHadRect_ = false;

    template <class T>
    friend void RegisterRectFields(data::TypeBuilder<T, data::ComponentTypeInfo>& b);
};

// Registers the rectangle's designer fields on a type derived from it.
template <class T>
void RegisterRectFields(data::TypeBuilder<T, data::ComponentTypeInfo>& b) {
    // Anchors and pivots are fractions of a rectangle (a little outside it is allowed); sizes
    // and positions are canvas units.
    constexpr data::Range kFraction{-10, 10, "a fraction of the rectangle"};
    constexpr data::Range kCanvasUnits{-100000, 100000, "a length", "px"};
    b.Field("anchorMin", &UiRect::anchorMin_, kFraction)
        .Field("anchorMax", &UiRect::anchorMax_, kFraction)
        .Field("pivot", &UiRect::pivot_, kFraction)
        .Field("sizeDelta", &UiRect::sizeDelta_, kCanvasUnits)
        .Field("anchoredPosition", &UiRect::anchoredPosition_, kCanvasUnits)
        .Field("insideSafeArea", &UiRect::insideSafeArea_);
}

}  // namespace engine::ui
