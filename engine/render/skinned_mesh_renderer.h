#pragma once
// SkinnedMeshRenderer: draws its own mesh, posed procedurally. There are no skeletons: the pose
// is one local matrix applied to the mesh before the object's placement (the animator's state
// drives it through `SetPose`: walk swing, throw lean, caught squash).

#include "engine/core/component.h"
#include "engine/render/mesh.h"

#include <glm/mat4x4.hpp>

namespace engine::render {

class SkinnedMeshRenderer : public Component {
  public:
    MeshPtr sharedMesh;     // the mesh drawn; replaced by recolouring with a private copy
    glm::vec4 color{1.0f};  // linear RGBA tint
    bool transparent = false;

    // Local pose in the object's space; identity is the rest pose.
    const glm::mat4& pose() const { return pose_; }
    void SetPose(const glm::mat4& pose) { pose_ = pose; }

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    glm::mat4 pose_{1.0f};
};

}  // namespace engine::render
