// Registration of the drawable components with their world's RenderScene.
#include "engine/core/assert.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/skinned_mesh_renderer.h"

#include <algorithm>
#include <utility>

namespace engine::render {

MeshFilter* MeshRenderer::filter() const { return GetComponent<MeshFilter>(); }
void MeshRenderer::SetJointMatrices(std::span<const glm::mat4> matrices) {
    // Surplus matrices are dropped and joints without one are reset to identity, so no joint keeps
    // an earlier pose: 3 matrices for 5 joints leave joints 3 and 4 at identity.
    const std::size_t n = std::min(matrices.size(), joints_.size());
    std::copy_n(matrices.begin(), n, joints_.begin());
    std::fill(joints_.begin() + std::ptrdiff_t(n), joints_.end(), glm::mat4(1.0f));
    posed_ = true;
}
// The flag on the renderer makes this idempotent: one already counted by PrepareDrawing is not
// counted again when its OnCreated runs. Fit receives the total that already includes `r`.
void RenderScene::Expect(MeshRenderer* r) {
    if (std::exchange(r->expected_, true)) return;
    Fit(meshes_, ++meshCount_);
}
void RenderScene::Forget(MeshRenderer* r) {
    // Only a renderer that was counted lowers the total, so a repeated call, or one without an
    // earlier Expect, leaves it unchanged.
    if (std::exchange(r->expected_, false)) --meshCount_;
}
void RenderScene::Expect(LineRenderer* r) {
    if (std::exchange(r->expected_, true)) return;
    Fit(lines_, ++lineCount_);
}
void RenderScene::Forget(LineRenderer* r) {
    if (std::exchange(r->expected_, false)) --lineCount_;
}

// Walks the object and all its descendants depth first, building meshes and counting renderers
// ahead of their own callbacks. The casts are tested independently because the components come in
// no assumed order or kind.
void PrepareDrawing(SceneObject& root) {
    auto& scene = root.world().System<RenderScene>();
    for (const auto& c : root.components()) {
        if (auto* filter = dynamic_cast<MeshFilter*>(c.get())) filter->EnsureMesh();
        if (auto* mesh = dynamic_cast<MeshRenderer*>(c.get())) scene.Expect(mesh);
        if (auto* line = dynamic_cast<LineRenderer*>(c.get())) scene.Expect(line);
    }
    for (const Placement* child : root.placement().children()) PrepareDrawing(child->object());
}

// The expected count spans creation to destruction, while Add and Remove follow the enabled state,
// so a disabled renderer still counts towards the expected total.
void MeshRenderer::OnCreated() { world().System<RenderScene>().Expect(this); }
void MeshRenderer::OnDestroyed() { world().System<RenderScene>().Forget(this); }
void MeshRenderer::OnEnabled() { world().System<RenderScene>().Add(this); }
void MeshRenderer::OnDisabled() { world().System<RenderScene>().Remove(this); }

void SkinnedMeshRenderer::OnEnabled() { world().System<RenderScene>().Add(this); }
void SkinnedMeshRenderer::OnDisabled() { world().System<RenderScene>().Remove(this); }

void Camera::OnEnabled() { world().System<RenderScene>().Add(this); }
void Camera::OnDisabled() { world().System<RenderScene>().Remove(this); }

Camera* Camera::Main(World& world) {
    // FindSystem is used with a null check, so a world that has no RenderScene simply has no main
    // camera; an empty camera list gives null as well.
    const RenderScene* scene = world.FindSystem<RenderScene>();
    return scene && !scene->cameras().empty() ? scene->cameras().front() : nullptr;
}

// Copies the placement and designer fields by value, so later changes to the object do not reach a
// view already taken; call it again after the camera moves.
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

void LineRenderer::OnCreated() { world().System<RenderScene>().Expect(this); }
void LineRenderer::OnDestroyed() { world().System<RenderScene>().Forget(this); }
void LineRenderer::OnEnabled() { world().System<RenderScene>().Add(this); }
void LineRenderer::OnDisabled() { world().System<RenderScene>().Remove(this); }

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    // The index must already exist: setting a position never adds a point to the line.
    GA_ASSERT(index >= 0 && index < positionCount(), "line point index out of range");
    points_[static_cast<std::size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    GA_ASSERT(index >= 0 && index < positionCount(), "line point index out of range");
    return points_[static_cast<std::size_t>(index)];
}

}  // namespace engine::render
