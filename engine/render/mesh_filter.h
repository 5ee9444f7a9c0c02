#pragma once
// MeshFilter: holds the static mesh of its scene object; a MeshRenderer on the same object draws
// it. Code gives a mesh directly; designers pick a procedural primitive or a list of parts
// (one sub-mesh each), built when the filter is created or first asked for its mesh. A designer's
// mesh is shared by every filter of that shape on the thread (engine/render/shared_meshes.h): to
// change it, put a private copy in `sharedMesh` first.

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_part.h"

#include <vector>

namespace engine::render {

class MeshFilter : public Component {
  public:
    // The mesh drawn by the sibling MeshRenderer (shared: several filters may hold one mesh).
    MeshPtr sharedMesh;

    // Designer fields, used when `sharedMesh` is empty: `parts` when it is not empty, otherwise
    // `primitive` (none by default) with `primitiveSize` (see MeshPart::size).
    PrimitiveKind primitive = PrimitiveKind::None;
    glm::vec3 primitiveSize{1.0f};
    std::vector<MeshPart> parts;

    // Builds the designer's mesh now if it is still empty (components that read the mesh
    // before the filter's own creation call this); returns `sharedMesh`.
    const MeshPtr& EnsureMesh();

  protected:
    void OnCreated() override { EnsureMesh(); }
};

}  // namespace engine::render
