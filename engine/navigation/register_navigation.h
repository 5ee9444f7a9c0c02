#pragma once
// Registers the navigation components (the scene's NavigationSurface, NavigationAgent) with the
// field registry, and the scene check that refuses a scene whose navigation mesh cannot be built.

#include "engine/data/registry.h"

namespace engine {

void RegisterNavigationTypes(data::Registry& registry);

}  // namespace engine
