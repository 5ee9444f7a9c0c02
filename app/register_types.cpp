#include "register_types.h"

#include "engine/render/render_types.h"
#include "game/meshutility/meshutility_types.h"

void RegisterAllTypes(engine::data::Registry& registry) {
    // each subsystem adds its registration call here
    engine::render::RegisterRenderTypes(registry);
    RegisterMeshUtilityTypes(registry);
}
