#include "game/meshutility/skinned_mesh_recolorable.h"
#include "engine/core/assert.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/registry.h"
#include "game/meshutility/sub_mesh_painting.h"

#include <string>

namespace Corvel::Runtime::MeshUtility {

using engine::render::Mesh;

// A colour list shortened by hand since the last creation step leaves the sub-meshes past its end
// with the default colours (BaseColorOf, SpecularColorOf).

SkinnedMeshRecolorable::Colors& SkinnedMeshRecolorable::operator[](int subMesh) {
    GA_ASSERT(colors && subMesh >= 0 && subMesh < static_cast<int>(colors->size()), "sub-mesh index out of range");
    return (*colors)[static_cast<std::size_t>(subMesh)];
}

int SkinnedMeshRecolorable::SubMeshCount() const { return colorMesh ? colorMesh->subMeshCount() : 0; }

std::vector<std::vector<int>> SkinnedMeshRecolorable::OneVertexArrPerSubmesh(const Mesh& m, bool sort) {
    return MeshUtility::OneVertexArrPerSubmesh(m, sort);
}

void SkinnedMeshRecolorable::Create() {
    engine::render::SkinnedMeshRenderer* r = renderer.get();
    if (!r) return;
    if (!originMesh) originMesh = r->EnsureMesh();
    if (!originMesh) return;  // a renderer with nothing to draw: nothing to copy either
    if (!colorMesh || colorMesh->vertexCount() != originMesh->vertexCount()) colorMesh = originMesh->Copy();

    if (!colors) {
        const int n = r->sharedMesh ? r->sharedMesh->subMeshCount() : 0;
        colors = std::vector<Colors>(static_cast<std::size_t>(n), Colors{});
    }
    // Fit the list to the copy's sub-meshes: extra entries go, new sub-meshes repeat the last
    // stored colours (the defaults when nothing was stored).
    const auto n = static_cast<std::size_t>(colorMesh->subMeshCount());
    std::vector<Colors>& list = *colors;
    if (list.size() > n) {
        list.resize(n);
    } else if (list.size() < n) {
        if (list.empty()) list.push_back(Colors{});
        while (list.size() < n) list.push_back(list.back());
    }

    subMeshVerticies = MeshUtility::OneVertexArrPerSubmesh(*colorMesh, false);
    const int vertexCount = colorMesh->vertexCount();
    colorMesh->SetColors(PaintSubMeshes(vertexCount, subMeshVerticies, BaseColorOf(list)));
    colorMesh->SetUVs(2, PaintSubMeshes(vertexCount, subMeshVerticies, SpecularColorOf(list)));
    colorMesh->UploadMeshData();

    r->sharedMesh = colorMesh;
    instantiated_ = true;
}

bool SkinnedMeshRecolorable::CheckIndex(int index, const char* operation) const {
    const int entries = colors ? static_cast<int>(colors->size()) : 0;
    if (index >= 0 && index < entries) return true;
    engine::log::Warn(std::string("SkinnedMeshRecolorable on '") + object().name() + "': " + operation +
                      " ignored: sub-mesh " + std::to_string(index) + " is outside the " + std::to_string(entries) +
                      " colour entries");
    return false;
}

void SkinnedMeshRecolorable::RuntimeRecolorBase(int index, engine::Color color) {
    if (!renderer || !CheckIndex(index, "RuntimeRecolorBase")) return;
    (*colors)[static_cast<std::size_t>(index)].baseColor = color;
    PaintBase();
}

void SkinnedMeshRecolorable::RuntimeRecolorSpecular(int index, engine::Color color) {
    if (!renderer || !CheckIndex(index, "RuntimeRecolorSpecular")) return;
    (*colors)[static_cast<std::size_t>(index)].specularColor = color;
    PaintSpecular();
}

// The stream is sized to the renderer's mesh, which is the copy unless someone swapped it since;
// a mesh of another size would not fit the copy, so the colour then waits for the next creation.
static bool StreamFits(const engine::render::SkinnedMeshRenderer& r, const engine::render::MeshPtr& colorMesh) {
    return colorMesh && r.sharedMesh && r.sharedMesh->vertexCount() == colorMesh->vertexCount();
}

void SkinnedMeshRecolorable::PaintBase() {
    if (!StreamFits(*renderer, colorMesh)) return;
    const auto& list = *colors;
    colorMesh->SetColors(PaintSubMeshes(renderer->sharedMesh->vertexCount(), subMeshVerticies, BaseColorOf(list)));
    colorMesh->UploadMeshData();
}

void SkinnedMeshRecolorable::PaintSpecular() {
    if (!StreamFits(*renderer, colorMesh)) return;
    const auto& list = *colors;
    colorMesh->SetUVs(2, PaintSubMeshes(renderer->sharedMesh->vertexCount(), subMeshVerticies, SpecularColorOf(list)));
    colorMesh->UploadMeshData();
}

void SkinnedMeshRecolorable::RuntimeResetMesh() {
    originMesh.reset();
    colorMesh.reset();
    Create();
}

void SkinnedMeshRecolorable::RegisterType(engine::data::Registry& r) {
    r.Struct<Colors>("SkinnedMeshRecolorable.Colors")
        .Field("baseColor", &Colors::baseColor)
        .Field("specularColor", &Colors::specularColor);
    r.Component<SkinnedMeshRecolorable>("SkinnedMeshRecolorable")
        .Field("renderer", &SkinnedMeshRecolorable::renderer)
        .Field("colors", &SkinnedMeshRecolorable::colors);
}

}  // namespace Corvel::Runtime::MeshUtility
