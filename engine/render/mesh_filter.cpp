/*
 * Builds a filter's mesh from its designer fields on first request, with parts going before the
 * primitive.
 */
#include "engine/render/mesh_filter.h"

#include "engine/render/shared_meshes.h"

namespace engine::render {

const MeshPtr& MeshFilter::EnsureMesh() {
    if (!sharedMesh) sharedMesh = parts.empty() ? SharedPrimitive(primitive, primitiveSize) : SharedParts(parts);
    return sharedMesh;
}

}  // namespace engine::render
