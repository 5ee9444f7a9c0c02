#pragma once
// VertexStreamsRecolorable: gives every sub-mesh of a static mesh its own base colour (vertex
// colours) and specular colour (texture-coordinate channel 2) without touching the mesh: it
// hands the renderer an additional vertex-stream mesh carrying positions, colours and channel 2,
// which override those streams of the filter's mesh when drawn.
//
// The creation step runs when the component is created and builds a new stream mesh each time.
// A stored `colors` list is used as it stands (no fitting); it needs one entry per sub-mesh.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/meshutility/named_handle.h"
#include "game/meshutility/sub_mesh_painting.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::data {
class Registry;
}

namespace Corvel::Runtime::MeshUtility {

class VertexStreamsRecolorable : public engine::Component {
  public:
    struct Colors {
        std::string name;                             // label of the sub-mesh for designers; nothing reads it
        engine::Color baseColor = kDefaultBaseColor;  // default: a colour list made by the component
        engine::Color specularColor = kDefaultSpecularColor;
    };

    // Names of the lit material's colour properties (the lit pass reads the streams instead).
    static constexpr std::string_view baseColorName = "_BaseColor";
    static constexpr std::string_view specularColorName = "_SpecColor";

    NamedHandle<engine::render::MeshFilter> filter;      // designer field: holds the static mesh
    NamedHandle<engine::render::MeshRenderer> renderer;  // designer field: gets the stream mesh
    std::optional<std::vector<Colors>> colors;           // stored data, one entry per sub-mesh
    std::vector<std::vector<int>> subMeshVerticies;      // per sub-mesh, its distinct vertices
    engine::render::MeshPtr vertexStreamsMesh;           // the additional vertex-stream mesh

    // The stored colours of one sub-mesh; `subMesh` must lie in 0 .. entries - 1 (asserted).
    Colors& operator[](int subMesh);
    // Sub-meshes of the filter's mesh, or 0 without a filter (or mesh).
    int SubMeshCount() const;

    // Paints the stored colours again (after a change of `colors`): a new stream mesh.
    void Repaint() { Create(); }

    static std::vector<std::vector<int>> OneVertexArrPerSubmesh(const engine::render::Mesh& m, bool sort);

    static void RegisterType(engine::data::Registry& registry);

  protected:
    void OnCreated() override { Create(); }

  private:
    void Create();
};

}  // namespace Corvel::Runtime::MeshUtility
