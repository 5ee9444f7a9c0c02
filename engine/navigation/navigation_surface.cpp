/*
 * Requests the world's navigation system purely for the effect, discarding the result.
 */
#include "engine/navigation/navigation_surface.h"

#include "engine/core/world.h"
#include "engine/navigation/navigation_world.h"

namespace engine {

void NavigationSurface::OnCreated() { world().System<NavigationWorld>(); }

}  // namespace engine
