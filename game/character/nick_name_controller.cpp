/*
 * Turns the label's object towards the main camera, whose object is looked up once at start and
 * kept as a handle, so once that handle is empty the object keeps its last rotation.
 */
#include "game/character/nick_name_controller.h"

#include "engine/camera/look_rotation.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

void NickNameController::SetNickName(std::string value) {
    if (NickNameText* label = NickNameLabel.get()) label->SetText(std::move(value));
}

void NickNameController::OnStart() {
    engine::render::Camera* camera = engine::render::Camera::Main(world());
    mainCamera = camera ? camera->object().handle() : engine::Handle<engine::SceneObject>();
}

void NickNameController::OnLateFrame() {
    engine::SceneObject* camera = mainCamera.get();
    if (!camera) return;
    engine::Placement& p = placement();
    const glm::vec3 toCamera = camera->placement().position() - p.position();
    // The comparison is exact: a zero offset is skipped, while a very short one still gives a
    // rotation.
    if (toCamera == glm::vec3(0.0f)) return;  // no direction to face
    p.SetRotation(engine::LookRotation(toCamera));
}
