/*
 * Sizes and places the root rectangle of a user-interface tree from the screen size. The layout
 * setters store a value and call ApplyLayout, while ApplyOwnLayout does the placing. It and size()
 * use the same screenSize() and scaleFactor(), so size times scale matches the screen. A canvas
 * under another rectangle leaves both to UiRect. Creation adds the canvas to UiSystem before its
 * first layout, and destruction removes it.
 */
#include "engine/ui/canvas.h"
#include "engine/core/assert.h"

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace engine::ui {

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    ApplyLayout();
}

void Canvas::SetScaleFactor(float scaleFactor) {
    GA_ASSERT(scaleFactor > 0.0f, "a canvas scale factor must be above 0");
    scaleFactor_ = scaleFactor;
    ApplyLayout();
}

void Canvas::SetReferenceSize(const glm::vec2& pixels, float matchHeight) {
    GA_ASSERT(matchHeight >= 0.0f && matchHeight <= 1.0f, "matchHeight is a blend from 0 (width) to 1 (height)");
    referenceSize_ = pixels;
    matchHeight_ = matchHeight;
    ApplyLayout();
}

void Canvas::SetMinScaleFactor(float floor) {
    GA_ASSERT(floor >= 0.0f, "a canvas's least scale factor is 0 (none) or above");
    minScaleFactor_ = floor;
    ApplyLayout();
}

// Without a UiSystem in the world, a portrait 1080 x 1920 screen is assumed, so layout still has a
// size to work from.
glm::vec2 Canvas::screenSize() const {
    const UiSystem* ui = world().FindSystem<UiSystem>();
    return ui ? ui->screenSize() : glm::vec2(1080.0f, 1920.0f);
}

// Blends the two screen-to-reference ratios in log space, which gives their weighted geometric
// mean. For a 1080 x 1920 reference on a 1920 x 1080 screen the logs are about +0.575 and -0.575;
// matchHeight 0.5 blends them to 0, so the scale is 1. The minimum applies only on this path, not
// to the constant scaleFactor_.
float Canvas::scaleFactor() const {
    if (!(referenceSize_.x > 0.0f && referenceSize_.y > 0.0f)) return scaleFactor_;
    // A screen side of 0 would make the logarithm minus infinity, so each side counts as at least
    // one pixel.
    const glm::vec2 screen = glm::max(screenSize(), glm::vec2(1.0f));
    const float logWidth = std::log(screen.x / referenceSize_.x);
    const float logHeight = std::log(screen.y / referenceSize_.y);
    return std::max(minScaleFactor_, std::exp(logWidth + (logHeight - logWidth) * matchHeight_));
}

void Canvas::SetWorldCamera(std::shared_ptr<const UiCamera> camera) {
    camera_ = std::move(camera);
    ApplyLayout();
}

const UiCamera* Canvas::conversionCamera() const {
    return renderMode_ == RenderMode::ScreenSpaceCamera ? camera_.get() : nullptr;
}

glm::vec2 Canvas::size() const {
    // A canvas inside another canvas is laid out like any rectangle.
    if (parentRect()) return UiRect::size();
    return screenSize() / scaleFactor();
}

void Canvas::ApplyOwnLayout() {
    if (parentRect()) {
        UiRect::ApplyOwnLayout();
        return;
    }
    const glm::vec2 screen = screenSize();
    const float scale = scaleFactor();
    // The root is placed by its centre, so the pivot must be central whatever the scene data gave.
    pivot_ = glm::vec2(0.5f);
    if (const UiCamera* camera = conversionCamera()) {
        camera->PlaceCanvas(placement(), screen, scale);
        return;
    }
    placement().SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    placement().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    placement().SetLocalScale({scale, scale, 1.0f});
}

void Canvas::OnCreated() {
    world().System<UiSystem>().AddCanvas(*this);
    ApplyLayout();
}

void Canvas::OnDestroyed() {
    // FindSystem may return null, in which case there is no list to leave.
    if (auto* ui = world().FindSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

void Canvas::RegisterType(data::Registry& r) {
    auto b = r.Component<Canvas>("Canvas");
    RegisterRectFields(b);
    b.Field("renderMode", &Canvas::renderMode_)
        .Field("scaleFactor", &Canvas::scaleFactor_, data::Range{0.01, 100, "a scale factor"})
        .Field("sortingOrder", &Canvas::sortingOrder_, data::Range{-32768, 32767, "a drawing order"})
        .Field("referenceSize", &Canvas::referenceSize_, data::Range{0, 100000, "a screen size", "px"})
        .Field("matchHeight", &Canvas::matchHeight_, data::Range{0, 1, "a blend of width (0) and height (1)"})
        .Field("minScaleFactor", &Canvas::minScaleFactor_, data::Range{0, 100, "a least scale factor (0: none)"})
        .Check([](const Canvas& c, data::Checker& check) {
            // Both sides must be set or both zero: [1080, 0] is refused, since scaleFactor() would
            // treat it as no reference at all.
            const glm::vec2 ref = c.referenceSize_;
            if (!((ref.x > 0.0f && ref.y > 0.0f) || (ref.x == 0.0f && ref.y == 0.0f)))
                check.Fail("/referenceSize", "a reference screen size of two numbers above 0, or [0, 0] for none");
        });
}

}  // namespace engine::ui
