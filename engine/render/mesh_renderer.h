#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on its object, with the object's placement.
// Base colour per vertex comes from the mesh's vertex-colour stream times `color` (just `color`
// when the mesh has no colours); specular from texture-coordinate channel 2.
//
// Additional vertex streams: a mesh with the same vertex count whose positions, colours and
// channel 2 replace those of the filter's mesh when drawn (the filter's mesh is left as it is).

#include "engine/core/component.h"
#include "engine/render/mesh.h"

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

  protected:
    friend class RenderScene;
    bool expected_ = false;  // counted by the render scene
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
};

}  // namespace engine::render
