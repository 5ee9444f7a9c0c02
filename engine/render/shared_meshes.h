#pragma once
// Designer-built meshes, built once per thread and shared: every MeshFilter or
// SkinnedMeshRenderer that asks for the same primitive or the same list of parts on a thread gets
// the same mesh. Effects cloned on every catch therefore cost no mesh building after the first.
//
// Contract: a shared mesh is never changed in place. Code that wants to change the mesh of a
// filter or renderer puts a private copy in its place first (Mesh::Copy), as the recolouring
// components do. A mesh is never handed to another thread (each world runs on its own thread,
// and these caches are per thread), so no locking is needed; the caches live as long as the thread.

#include "engine/render/mesh_part.h"

#include <span>

namespace engine::render {

// The thread's mesh for BuildPrimitive(kind, size) (null for PrimitiveKind::None).
MeshPtr SharedPrimitive(PrimitiveKind kind, const glm::vec3& size);
// The thread's mesh for BuildParts(parts) (null when no part builds anything).
MeshPtr SharedParts(std::span<const MeshPart> parts);

}  // namespace engine::render
