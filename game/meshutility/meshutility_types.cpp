#include "game/meshutility/meshutility_types.h"

#include "engine/render/render_types.h"
#include "game/meshutility/skinned_mesh_recolorable.h"
#include "game/meshutility/vertex_streams_recolorable.h"

void RegisterMeshUtilityTypes(engine::data::Registry& registry) {
    // The components refer to the drawable components by path, so those must be known too.
    engine::render::RegisterRenderTypes(registry);
    Corvel::Runtime::MeshUtility::SkinnedMeshRecolorable::RegisterType(registry);
    Corvel::Runtime::MeshUtility::VertexStreamsRecolorable::RegisterType(registry);
}
