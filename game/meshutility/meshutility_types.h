#pragma once
// Designer fields of the recolouring components.

namespace engine::data {
class Registry;
}

void RegisterMeshUtilityTypes(engine::data::Registry& registry);
