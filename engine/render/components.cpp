// Registration of the drawable components with their world's RenderScene.
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/skinned_mesh_renderer.h"

#include <cassert>

namespace engine::render {

MeshFilter* MeshRenderer::filter() const { return GetComponent<MeshFilter>(); }
void MeshRenderer::OnEnabled() { world().System<RenderScene>().Add(this); }
void MeshRenderer::OnDisabled() { world().System<RenderScene>().Remove(this); }

void SkinnedMeshRenderer::OnEnabled() { world().System<RenderScene>().Add(this); }
void SkinnedMeshRenderer::OnDisabled() { world().System<RenderScene>().Remove(this); }

void Camera::OnEnabled() { world().System<RenderScene>().Add(this); }
void Camera::OnDisabled() { world().System<RenderScene>().Remove(this); }

Camera* Camera::Main(World& world) {
    const RenderScene* scene = world.FindSystem<RenderScene>();
    return scene && !scene->cameras().empty() ? scene->cameras().front() : nullptr;
}

CameraView Camera::View() const {
    CameraView v;
    v.position = placement().position();
    v.rotation = placement().rotation();
    v.verticalFovDegrees = verticalFovDegrees;
    v.minHorizontalFovDegrees = minHorizontalFovDegrees;
    v.nearPlane = nearPlane;
    v.farPlane = farPlane;
    v.clearColor = clearColor;
    return v;
}

void DirectionalLight::OnEnabled() { world().System<RenderScene>().Add(this); }
void DirectionalLight::OnDisabled() { world().System<RenderScene>().Remove(this); }

void LineRenderer::OnEnabled() { world().System<RenderScene>().Add(this); }
void LineRenderer::OnDisabled() { world().System<RenderScene>().Remove(this); }

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    assert(index >= 0 && index < positionCount());
    points_[static_cast<std::size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    assert(index >= 0 && index < positionCount());
    return points_[static_cast<std::size_t>(index)];
}

}  // namespace engine::render
