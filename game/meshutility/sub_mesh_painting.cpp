/*
 * Works in two stages: one function reduces each sub-mesh's index list to distinct vertices, the
 * other spreads one colour per sub-mesh over them. The lists depend only on the mesh's indices, so
 * a recolouring can reuse them.
 */
#include "game/meshutility/sub_mesh_painting.h"

#include <algorithm>
#include <unordered_set>

namespace Corvel::Runtime::MeshUtility {

std::vector<std::vector<int>> OneVertexArrPerSubmesh(const engine::render::Mesh& m, bool sort) {
    std::vector<std::vector<int>> result;
    result.reserve(static_cast<std::size_t>(m.subMeshCount()));
    std::unordered_set<std::uint32_t> seen;
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& indices = m.GetIndices(s);
        std::vector<int> distinct;
        // The set is shared by all sub-meshes; without emptying it, a vertex already used by an
        // earlier sub-mesh would be missing from this one's list.
        seen.clear();
        for (std::uint32_t i : indices)
            if (seen.insert(i).second) distinct.push_back(static_cast<int>(i));
        if (sort) std::sort(distinct.begin(), distinct.end());
        result.push_back(std::move(distinct));
    }
    return result;
}

std::vector<glm::vec4> PaintSubMeshes(int vertexCount, const std::vector<std::vector<int>>& subMeshVertices,
                                      const std::function<engine::Color(int subMesh)>& colorOf) {
    std::vector<glm::vec4> stream(static_cast<std::size_t>(std::max(0, vertexCount)), glm::vec4(0.0f));
    for (std::size_t s = 0; s < subMeshVertices.size(); ++s) {
        const glm::vec4 c = engine::ToVec4(colorOf(static_cast<int>(s)));
        for (int v : subMeshVertices[s])
            if (v >= 0 && v < vertexCount) stream[static_cast<std::size_t>(v)] = c;
    }
    return stream;
}

}  // namespace Corvel::Runtime::MeshUtility
