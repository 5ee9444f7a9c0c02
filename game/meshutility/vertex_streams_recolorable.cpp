/*
 * Builds a second mesh that holds colours per sub-mesh and gives it to the renderer as extra
 * vertex streams. Creation takes the filter's mesh, makes a default colour list if none is stored,
 * collects the vertices of each sub-mesh and paints two streams from them: base colours as vertex
 * colours, specular colours as UV channel 2. The stored list is the input and the stream mesh the
 * result, so an edit made through the index operator shows only after a repaint, which runs the
 * same build again.
 */
#include "game/meshutility/vertex_streams_recolorable.h"
#include "engine/core/assert.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/data/registry.h"

#include <string>

namespace Corvel::Runtime::MeshUtility {

using engine::render::Mesh;

// The reference points into the stored list, so it dangles once `colors` is replaced or resized.
// Writing through it changes the data but not the painted mesh.
VertexStreamsRecolorable::Colors& VertexStreamsRecolorable::operator[](int subMesh) {
    GA_ASSERT(colors && subMesh >= 0 && subMesh < static_cast<int>(colors->size()), "sub-mesh index out of range");
    return (*colors)[static_cast<std::size_t>(subMesh)];
}

// Looks at the shared mesh as it is now and, unlike Create, does not ask the filter to make one.
int VertexStreamsRecolorable::SubMeshCount() const {
    return filter && filter->sharedMesh ? filter->sharedMesh->subMeshCount() : 0;
}

std::vector<std::vector<int>> VertexStreamsRecolorable::OneVertexArrPerSubmesh(const Mesh& m, bool sort) {
    return MeshUtility::OneVertexArrPerSubmesh(m, sort);
}

void VertexStreamsRecolorable::Create() {
    engine::render::MeshFilter* f = filter.get();
    if (!f) return;
    const engine::render::MeshPtr& mesh = f->EnsureMesh();  // the filter may not be created yet
    if (!mesh) return;

    // Only an absent list is filled in: a mesh with three sub-meshes gets three default entries,
    // which stay in `colors` and are reused by later repaints.
    if (!colors) colors = std::vector<Colors>(static_cast<std::size_t>(mesh->subMeshCount()), Colors{});
    const std::vector<Colors>& list = *colors;
    // A stored list must cover every sub-mesh. One that does not is reported, and the sub-meshes
    // past its end are painted with the default colours.
    if (static_cast<int>(list.size()) < mesh->subMeshCount())
        engine::log::Warn("VertexStreamsRecolorable on '" + object().name() + "': " + std::to_string(list.size()) +
                          " colour entries for " + std::to_string(mesh->subMeshCount()) +
                          " sub-meshes; the rest get the default colours");

    subMeshVerticies = MeshUtility::OneVertexArrPerSubmesh(*mesh, false);
    vertexStreamsMesh = std::make_shared<Mesh>(mesh->name() + " (colour streams)");
    vertexStreamsMesh->SetPositions(mesh->positions());
    const int vertexCount = mesh->vertexCount();
    // Both colour streams use the same vertex lists and the source mesh's vertex count, so they
    // line up with the copied positions.
    vertexStreamsMesh->SetColors(PaintSubMeshes(vertexCount, subMeshVerticies, BaseColorOf(list)));
    vertexStreamsMesh->SetUVs(2, PaintSubMeshes(vertexCount, subMeshVerticies, SpecularColorOf(list)));
    vertexStreamsMesh->UploadMeshData();

    // The build made a new mesh object, so the renderer has to be pointed at it again after each
    // repaint.
    if (renderer) renderer->additionalVertexStreams = vertexStreamsMesh;
}

void VertexStreamsRecolorable::RegisterType(engine::data::Registry& r) {
    r.Struct<Colors>("VertexStreamsRecolorable.Colors")
        .Field("name", &Colors::name)
        .Field("baseColor", &Colors::baseColor)
        .Field("specularColor", &Colors::specularColor);
    r.Component<VertexStreamsRecolorable>("VertexStreamsRecolorable")
        .Field("filter", &VertexStreamsRecolorable::filter)
        .Field("renderer", &VertexStreamsRecolorable::renderer)
        .Field("colors", &VertexStreamsRecolorable::colors)
        .Check([](const VertexStreamsRecolorable& v, engine::data::Checker& c) {
            if (v.filter.named && !v.renderer.named)
                c.Fail("/renderer", "a path to the object whose MeshRenderer gets the colour streams (filter is set)");
            // Every mesh has at least one sub-mesh, so an empty stored list never covers them all.
            if (v.colors && v.colors->empty())
                c.Fail("/colors", "one colour entry per sub-mesh (or null for the defaults)");
        });
}

}  // namespace Corvel::Runtime::MeshUtility
