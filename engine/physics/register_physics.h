#pragma once
// Registers the physics components (colliders, character mover, scene physics settings) with the
// field registry.

#include "engine/data/registry.h"

namespace engine {

void RegisterPhysicsTypes(data::Registry& registry);

}  // namespace engine
