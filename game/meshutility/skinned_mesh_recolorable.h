#pragma once
// SkinnedMeshRecolorable: gives every sub-mesh of a skinned (animated) mesh its own base colour
// (the vertex-colour stream) and specular colour (texture-coordinate channel 2), by replacing
// the renderer's mesh with a private copy that carries the colours. One sub-mesh can be
// recoloured at run time; every recolour repaints and uploads the whole stream.
//
// The creation step runs when the component is created. `colors` and `originMesh` survive
// with the component, so a later creation step reuses them instead of the defaults.

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/meshutility/named_handle.h"
#include "game/meshutility/sub_mesh_painting.h"

#include <optional>
#include <vector>

namespace engine::data {
class Registry;
}

namespace Corvel::Runtime::MeshUtility {

class SkinnedMeshRecolorable : public engine::Component {
  public:
    struct Colors {
        engine::Color baseColor = kDefaultBaseColor;  // default: a colour list made by the component
        engine::Color specularColor = kDefaultSpecularColor;
    };

    // Designer field: the renderer whose mesh is recoloured.
    NamedHandle<engine::render::SkinnedMeshRenderer> renderer;
    // Stored data, one entry per sub-mesh; absent until a creation step makes it (or the
    // designer data stores it).
    std::optional<std::vector<Colors>> colors;
    // Per sub-mesh, the distinct vertex indices it uses (computed by each creation step).
    std::vector<std::vector<int>> subMeshVerticies;
    // Stored data: the source mesh the copy is made from (the renderer's mesh when absent).
    engine::render::MeshPtr originMesh;
    // The private copy given to the renderer.
    engine::render::MeshPtr colorMesh;

    // The stored colours of one sub-mesh, to read or change without applying them.
    // `subMesh` must lie in 0 .. colour entries - 1 (asserted).
    Colors& operator[](int subMesh);
    // Sub-meshes of `colorMesh` (0 before creation).
    int SubMeshCount() const;
    // True once a creation step has completed.
    bool Instantiated() const { return instantiated_; }

    static std::vector<std::vector<int>> OneVertexArrPerSubmesh(const engine::render::Mesh& m, bool sort);

    // Set and apply one sub-mesh's base colour (vertex colours only) or specular colour (channel 2
    // only). Without a live renderer they do nothing; an index outside the colour entries is
    // reported in the information log and ignored.
    void RuntimeRecolorBase(int index, engine::Color color);
    void RuntimeRecolorSpecular(int index, engine::Color color);
    // Forgets both meshes and runs the creation step again: the renderer's current mesh becomes
    // the new source.
    void RuntimeResetMesh();

    static void RegisterType(engine::data::Registry& registry);

  protected:
    void OnCreated() override { Create(); }

  private:
    void Create();
    bool CheckIndex(int index, const char* operation) const;
    void PaintBase();
    void PaintSpecular();

    bool instantiated_ = false;
};

}  // namespace Corvel::Runtime::MeshUtility
