#include "engine/physics/physics_settings.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

void PhysicsSettings::OnEnabled() {
    world().System<PhysicsWorld>();  // resets the gravity when the scene unloads
    PhysicsWorld::SetGravity(gravity);
}

}  // namespace engine
