/*
 * Runs one frame in order: pick the view, gather the interface, take the light, draw, then
 * present; without an attached renderer nothing happens.
 */
#include "engine/render/render_system.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_scene.h"

namespace engine::render {

void RenderSystem::RenderFrame() {
    if (!renderer_) return;
    if (!cameraSource || !cameraSource(camera))
        if (const Camera* main = Camera::Main(world_)) camera = main->View();
    ui_.Clear();
    const glm::vec2 size = renderer_->targetSize();
    for (auto& source : uiSources) source(ui_, size);
    const RenderScene* scene = world_.FindSystem<RenderScene>();
    // With no light enabled, `light` keeps the settings it last held.
    if (scene && !scene->lights().empty()) light = scene->lights().front()->settings();
    lastFrame_ = renderer_->Render(scene, camera, light, &ui_);
    if (present_) present_();
}

}  // namespace engine::render
