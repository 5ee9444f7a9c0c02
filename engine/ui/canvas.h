#pragma once
// Canvas: the root of a user-interface tree. It is itself the tree's outermost rectangle and
// covers the screen: its size is the screen size divided by `scaleFactor`, in canvas units.
//
// Scale: a canvas with a `referenceSize` (the screen its layout was designed for, in pixels)
// follows the screen: its scale factor is (screenW / refW)^(1 - matchHeight) * (screenH /
// refH)^matchHeight, so 0 keeps the reference width, 1 the reference height, and 0.5 (the
// default) the geometric mean, which keeps widgets of a portrait phone layout at a sensible size
// in a landscape desktop window. `minScaleFactor` (0: none) keeps it from falling below a floor,
// so text designed at a readable size stays readable in a small window. Without a reference size,
// `scaleFactor` is used as it is.
//
// Overlay canvases are drawn over the scene: their root placement sits at the centre of the
// screen with scale `scaleFactor`, so world positions of their rectangles are screen pixels
// (z 0). Camera-space canvases are drawn through a camera (set from code, see SetWorldCamera):
// the camera places the root in its view; without a camera the canvas behaves as an overlay.
//
// Canvases are drawn and hit in ascending `sortingOrder` (later ones on top), then in creation
// order.

#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_rect.h"

#include <cstdint>
#include <memory>

namespace engine::ui {

enum class RenderMode : std::int32_t {
    ScreenSpaceOverlay = 0,
    ScreenSpaceCamera = 1,
};

class Canvas : public UiRect {
  public:
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    // The scale in force: from the screen size when a reference size is set, else the constant.
    float scaleFactor() const;
    void SetScaleFactor(float scaleFactor);  // above 0; used while no reference size is set
    const glm::vec2& referenceSize() const { return referenceSize_; }
    // (0, 0) turns screen-following off. `matchHeight` in 0..1.
    void SetReferenceSize(const glm::vec2& pixels, float matchHeight = 0.5f);
    float minScaleFactor() const { return minScaleFactor_; }
    void SetMinScaleFactor(float floor);  // 0 (none) or above
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The camera of a camera-space canvas; shared with whoever owns the camera.
    void SetWorldCamera(std::shared_ptr<const UiCamera> camera);
    // The camera used for screen conversions: the world camera of a camera-space canvas, null
    // for an overlay (and for a camera-space canvas without a camera).
    const UiCamera* conversionCamera() const;

    glm::vec2 size() const override;

    static void RegisterType(data::Registry& r);

  protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void ApplyOwnLayout() override;

  private:
    glm::vec2 screenSize() const;

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    float scaleFactor_ = 1.0f;
    glm::vec2 referenceSize_{0.0f};
    float matchHeight_ = 0.5f;
    float minScaleFactor_ = 0.0f;
    int sortingOrder_ = 0;
    std::shared_ptr<const UiCamera> camera_;
};

}  // namespace engine::ui
