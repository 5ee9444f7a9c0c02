#include "engine/render/mesh_filter.h"

namespace engine::render {

const MeshPtr& MeshFilter::EnsureMesh() {
    if (!sharedMesh) sharedMesh = parts.empty() ? BuildPrimitive(primitive, primitiveSize) : BuildParts(parts);
    return sharedMesh;
}

}  // namespace engine::render
