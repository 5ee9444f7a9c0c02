#pragma once
// Registers the follow-camera rig with the field registry.

#include "engine/data/registry.h"

namespace engine {

void RegisterCameraTypes(data::Registry& registry);

}  // namespace engine
