#pragma once
// Registers the animator and its controller asset with the field registry.

#include "engine/data/registry.h"

namespace engine {

void RegisterAnimationTypes(data::Registry& registry);

}  // namespace engine
