#pragma once
// RenderScene: the list of what is drawable in a world (mesh renderers, skinned-mesh renderers,
// line renderers), kept by the components themselves while they are enabled on active objects.
// The lists of mesh and line renderers are kept as long as the renderers in existence, so that
// enabling one (an effect that plays, a character that respawns) allocates nothing.
// It holds no graphics state and exists headless too; only a RenderSystem with a renderer
// attached ever draws it.

#include "engine/core/world_system.h"

#include <algorithm>
#include <vector>

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace engine::render {

class MeshRenderer;
class SkinnedMeshRenderer;
class LineRenderer;
class Camera;
class DirectionalLight;

class RenderScene : public WorldSystem {
  public:
    explicit RenderScene(World&) {}

    const std::vector<MeshRenderer*>& meshes() const { return meshes_; }
    const std::vector<SkinnedMeshRenderer*>& skinnedMeshes() const { return skinned_; }
    const std::vector<LineRenderer*>& lines() const { return lines_; }
    // Enabled cameras in the order they were enabled; the first is the main camera.
    const std::vector<Camera*>& cameras() const { return cameras_; }

    // A mesh or line renderer that may be enabled from now on (its creation, or PrepareDrawing
    // for one on an object not yet active), or that never will again (its destruction). Each
    // renderer is counted once.
    void Expect(MeshRenderer* r);
    void Forget(MeshRenderer* r);
    void Expect(LineRenderer* r);
    void Forget(LineRenderer* r);

    void Add(MeshRenderer* r) { meshes_.push_back(r); }
    void Add(SkinnedMeshRenderer* r) { skinned_.push_back(r); }
    void Add(LineRenderer* r) { lines_.push_back(r); }
    void Add(Camera* c) { cameras_.push_back(c); }
    void Add(DirectionalLight* l) { lights_.push_back(l); }
    void Remove(MeshRenderer* r) { Erase(meshes_, r); }
    void Remove(SkinnedMeshRenderer* r) { Erase(skinned_, r); }
    void Remove(LineRenderer* r) { Erase(lines_, r); }
    void Remove(Camera* c) { Erase(cameras_, c); }
    void Remove(DirectionalLight* l) { Erase(lights_, l); }
    // Enabled lights in the order they were enabled; the first lights the scene.
    const std::vector<DirectionalLight*>& lights() const { return lights_; }

  private:
    // Room for `count`, growing geometrically as the vector itself would.
    template <class T>
    static void Fit(std::vector<T*>& v, std::size_t count) {
        if (v.capacity() < count) v.reserve(std::max(count, 2 * v.capacity()));
    }
    // Keeps the order of registration, so frames come out the same every time.
    template <class T>
    static void Erase(std::vector<T*>& v, T* r) {
        v.erase(std::remove(v.begin(), v.end(), r), v.end());
    }
    std::vector<MeshRenderer*> meshes_;
    std::vector<SkinnedMeshRenderer*> skinned_;
    std::vector<LineRenderer*> lines_;
    std::vector<Camera*> cameras_;
    std::vector<DirectionalLight*> lights_;
    std::size_t meshCount_ = 0, lineCount_ = 0;  // in existence
};

// Makes every part of `root`'s hierarchy ready to be shown, active or not: each mesh filter's
// mesh built (shared meshes are made once per thread), each renderer counted by the render
// scene. Showing any of it later (a crown, a hook, a respawned body) then allocates nothing.
void PrepareDrawing(SceneObject& root);

}  // namespace engine::render
