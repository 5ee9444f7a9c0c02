#include "engine/render/camera_view.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine::render {

glm::mat4 CameraView::View() const {
    // World -> the camera's own axes (x right, y up, z forward), then z negated: the GL clip
    // space looks along -z. The z flip is the mirror that makes the view left-handed.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

float CameraView::VerticalFovFor(float aspect) const {
    if (!(minHorizontalFovDegrees > 0.0f) || !(aspect > 0.0f)) return verticalFovDegrees;
    const float kept = 2.0f * std::atan(std::tan(glm::radians(minHorizontalFovDegrees) * 0.5f) / aspect);
    return std::min(std::max(verticalFovDegrees, glm::degrees(kept)), 170.0f);
}

glm::mat4 CameraView::Projection(float aspect) const {
    return glm::perspective(glm::radians(VerticalFovFor(aspect)), aspect, nearPlane, farPlane);
}

glm::vec3 CameraView::WorldToScreen(const glm::vec3& world, const glm::vec2& screenSize) const {
    return WorldToScreen(Projection(screenSize.x / screenSize.y) * View(), world, screenSize);
}

glm::vec3 CameraView::WorldToScreen(const glm::mat4& viewProjection, const glm::vec3& world,
                                    const glm::vec2& screenSize) {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    if (clip.w <= 0.0f) return {0.0f, 0.0f, clip.w};
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, clip.w};
}

CameraView CameraView::LookAt(const glm::vec3& eye, const glm::vec3& target, float fov) {
    CameraView v;
    v.position = eye;
    v.verticalFovDegrees = fov;
    const glm::vec3 f = glm::normalize(target - eye);
    // quatLookAt looks along -Z; our cameras look along +Z, so look away from the target.
    v.rotation = glm::quatLookAtRH(-f, glm::vec3(0, 1, 0));
    return v;
}

}  // namespace engine::render
