#pragma once
// Designer fields of the drawable components (MeshFilter, MeshRenderer, SkinnedMeshRenderer,
// LineRenderer) and of MeshPart, for templates and scenes.

namespace engine::data {
class Registry;
}

namespace engine::render {

void RegisterRenderTypes(engine::data::Registry& registry);

}  // namespace engine::render
