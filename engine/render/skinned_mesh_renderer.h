#pragma once
// SkinnedMeshRenderer: draws its own mesh, posed procedurally. There are no skeletons: the pose
// is one local matrix applied to the mesh before the object's placement (the animator's state
// drives it through `SetPose`: walk swing, throw lean, caught squash).

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_part.h"
#include "engine/render/shared_meshes.h"

#include <glm/mat4x4.hpp>

#include <vector>

namespace engine::render {

class SkinnedMeshRenderer : public Component {
  public:
    MeshPtr sharedMesh;     // the mesh drawn; replaced by recolouring with a private copy
    glm::vec4 color{1.0f};  // designer field: linear RGBA tint
    bool transparent = false;
    // Designer field: the mesh as a list of parts (one sub-mesh each), built when `sharedMesh`
    // is empty on creation or when first asked for. The built mesh is shared by every renderer
    // with the same parts on the thread (engine/render/shared_meshes.h).
    std::vector<MeshPart> parts;

    // Builds the parts now if the mesh is still empty; returns `sharedMesh`.
    const MeshPtr& EnsureMesh() {
        if (!sharedMesh && !parts.empty()) sharedMesh = SharedParts(parts);
        return sharedMesh;
    }

    // Local pose in the object's space; identity is the rest pose.
    const glm::mat4& pose() const { return pose_; }
    void SetPose(const glm::mat4& pose) { pose_ = pose; }

  protected:
    void OnCreated() override { EnsureMesh(); }
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    glm::mat4 pose_{1.0f};
};

}  // namespace engine::render
