#pragma once
// What both recolouring components share: the distinct vertices of each sub-mesh, and painting
// one colour per sub-mesh into a per-vertex stream.

#include "engine/core/color.h"
#include "engine/render/mesh.h"

#include <glm/vec4.hpp>

#include <functional>
#include <vector>

namespace Corvel::Runtime::MeshUtility {

// One array per sub-mesh of `m`, in sub-mesh order: the sub-mesh's index list with repeats
// dropped (the first occurrence of each index kept, in list order), sorted ascending when `sort`.
std::vector<std::vector<int>> OneVertexArrPerSubmesh(const engine::render::Mesh& m, bool sort);

// A fresh stream of `vertexCount` entries, all zero, then for each sub-mesh i in ascending order
// every vertex of `subMeshVertices[i]` set to `colorOf(i)`: a vertex shared by several sub-meshes
// ends with the highest one's colour, a vertex of no sub-mesh stays (0, 0, 0, 0). Indices at or
// beyond `vertexCount` are skipped.
std::vector<glm::vec4> PaintSubMeshes(int vertexCount, const std::vector<std::vector<int>>& subMeshVertices,
                                      const std::function<engine::Color(int subMesh)>& colorOf);

// The colours an entry gets when a component creates its colour list itself.
inline constexpr engine::Color kDefaultBaseColor{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kDefaultSpecularColor{0.5f, 0.5f, 0.5f, 0.5f};

// `colorOf` for PaintSubMeshes from a list of colour entries (anything with `baseColor` and
// `specularColor`): sub-meshes past the list's end get the defaults instead of reading beyond it.
// The list must outlive the returned function.
template <class Entry>
auto BaseColorOf(const std::vector<Entry>& list) {
    return [&list](int s) { return std::size_t(s) < list.size() ? list[std::size_t(s)].baseColor : kDefaultBaseColor; };
}
template <class Entry>
auto SpecularColorOf(const std::vector<Entry>& list) {
    return [&list](int s) {
        return std::size_t(s) < list.size() ? list[std::size_t(s)].specularColor : kDefaultSpecularColor;
    };
}

}  // namespace Corvel::Runtime::MeshUtility
