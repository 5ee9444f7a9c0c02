#include "engine/physics/physics_settings.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

void PhysicsSettings::OnEnabled() {
    world().System<PhysicsWorld>().SetGravity(gravity);  // back to the default when the scene unloads
}

}  // namespace engine
