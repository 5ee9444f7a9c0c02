#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on its object, with the object's placement.
// Base colour per vertex comes from the mesh's vertex-colour stream times `color` (just `color`
// when the mesh has no colours); specular from texture-coordinate channel 2.
//
// Additional vertex streams: a mesh with the same vertex count whose positions, colours and
// channel 2 replace those of the filter's mesh when drawn (the filter's mesh is left as it is).
//
// Rigid-part rigs: when the filter's mesh is rigged (Mesh::joints) and a poser has set joint
// matrices, each vertex is moved by its joint's matrix (in the mesh's space) before the object's
// placement. The body stays one entry of the frame's batch however many joints it has.

#include "engine/core/component.h"
#include "engine/render/mesh.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <span>

namespace engine::render {

class MeshFilter;

class MeshRenderer : public Component {
  public:
    glm::vec4 color{1.0f};     // designer field: linear RGBA tint
    bool transparent = false;  // designer field: drawn in the blended pass, back to front

    // Streams that override those of the filter's mesh; null for none. A stream mesh whose
    // vertex count differs from the filter's mesh is ignored when drawing.
    MeshPtr additionalVertexStreams;

    MeshFilter* filter() const;

    // One matrix per joint of the filter's mesh, in its jointNames() order (at most kMaxJoints;
    // the rest stay identity). Until the first call the mesh is drawn at rest.
    void SetJointMatrices(std::span<const glm::mat4> matrices);
    // The matrices, or empty when nothing has posed the renderer.
    std::span<const glm::mat4> jointMatrices() const {
        return posed_ ? std::span<const glm::mat4>(joints_) : std::span<const glm::mat4>();
    }

  protected:
    friend class RenderScene;
    bool expected_ = false;  // counted by the render scene
    bool posed_ = false;
    std::array<glm::mat4, kMaxJoints> joints_;
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
};

}  // namespace engine::render
