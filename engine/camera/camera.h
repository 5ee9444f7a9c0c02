#pragma once
// Camera: a perspective view from its object's placement, looking along the object's forward
// axis (+Z) with +Y up. The world's main camera is the first enabled camera on an active object;
// labels turn to face it.
//
// This is the camera as the headless layers need it (a placement to face). The renderer's camera
// component, which draws through the main camera, follows the same rule; the two are meant to be
// one component once both layers are in the same build, which is why this one is not registered
// for designer data.

#include "engine/core/component.h"

namespace engine {

class World;

class Camera : public Component {
  public:
    float verticalFovDegrees = 60.0f;
    float nearPlane = 0.1f;   // world units
    float farPlane = 200.0f;  // world units

    // The main camera of the world, or null when it has none.
    static Camera* Main(const World& world);
};

}  // namespace engine
