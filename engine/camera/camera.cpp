/*
 * Finds the main camera by a fresh search on each call, caching nothing.
 */
#include "engine/camera/camera.h"

#include "engine/core/world.h"

namespace engine {

Camera* Camera::Main(const World& world) {
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

}  // namespace engine
