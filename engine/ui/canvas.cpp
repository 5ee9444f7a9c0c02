#include "engine/ui/canvas.h"

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

#include <cassert>

namespace engine::ui {

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    ApplyLayout();
}

void Canvas::SetScaleFactor(float scaleFactor) {
    assert(scaleFactor > 0.0f);
    scaleFactor_ = scaleFactor;
    ApplyLayout();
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
    const UiSystem* ui = world().FindSystem<UiSystem>();
    const glm::vec2 screen = ui ? ui->screenSize() : glm::vec2(1080.0f, 1920.0f);
    return screen / scaleFactor_;
}

void Canvas::ApplyOwnLayout() {
    if (parentRect()) {
        UiRect::ApplyOwnLayout();
        return;
    }
    const UiSystem* ui = world().FindSystem<UiSystem>();
    const glm::vec2 screen = ui ? ui->screenSize() : glm::vec2(1080.0f, 1920.0f);
    pivot_ = glm::vec2(0.5f);
    if (const UiCamera* camera = conversionCamera()) {
        camera->PlaceCanvas(placement(), screen, scaleFactor_);
        return;
    }
    placement().SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    placement().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    placement().SetLocalScale({scaleFactor_, scaleFactor_, 1.0f});
}

void Canvas::OnCreated() {
    world().System<UiSystem>().AddCanvas(*this);
    ApplyLayout();
}

void Canvas::OnDestroyed() {
    if (auto* ui = world().FindSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

void Canvas::RegisterType(data::Registry& r) {
    auto b = r.Component<Canvas>("Canvas");
    RegisterRectFields(b);
    b.Field("renderMode", &Canvas::renderMode_)
        .Field("scaleFactor", &Canvas::scaleFactor_)
        .Field("sortingOrder", &Canvas::sortingOrder_)
        .Check([](const Canvas& c, data::Checker& check) {
            if (!(c.scaleFactor_ > 0.0f)) check.Fail("/scaleFactor", "a scale factor above 0");
        });
}

}  // namespace engine::ui
