#pragma once
// Small hand-made meshes for the recolouring tests, and a world to put them in.

#include "engine/render/mesh.h"

#include <test_world.h>

#include <vector>

namespace recolor_fixture {

// Seven vertices, three sub-meshes: vertices 0 and 1 only in sub-mesh 0, vertex 4 only in
// sub-mesh 1, vertex 2 shared by sub-meshes 0 and 2, vertices 3 and 5 shared by 1 and 2,
// vertex 6 in none.
inline engine::render::MeshPtr SharedVertexMesh() {
    auto m = std::make_shared<engine::render::Mesh>("shared");
    std::vector<glm::vec3> p;
    for (int i = 0; i < 7; ++i) p.push_back({float(i), 0.0f, 0.0f});
    m->SetPositions(p);
    m->SetSubMeshCount(3);
    m->SetIndices(0, {0, 1, 2});
    m->SetIndices(1, {3, 4, 5});
    m->SetIndices(2, {2, 3, 5});
    return m;
}

// `subMeshes` separate triangles.
inline engine::render::MeshPtr Triangles(int subMeshes) {
    auto m = std::make_shared<engine::render::Mesh>("triangles");
    std::vector<glm::vec3> p(static_cast<std::size_t>(3 * subMeshes), glm::vec3(0.0f));
    m->SetPositions(p);
    m->SetSubMeshCount(subMeshes);
    for (int s = 0; s < subMeshes; ++s) {
        const auto b = static_cast<std::uint32_t>(3 * s);
        m->SetIndices(s, {b, b + 1, b + 2});
    }
    return m;
}

// An inactive object: add components, set their fields, then activate to run creation.
inline engine::SceneObject& Inactive(testing_support::TestWorld& tw, const char* name) {
    engine::SceneObject& o = tw.Create(name);
    o.SetActive(false);
    return o;
}

}  // namespace recolor_fixture
