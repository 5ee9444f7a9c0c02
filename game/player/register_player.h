#pragma once
// Registers the player character's components (controller and state components) with the field
// registry. The joystick registers on its own (RegisterJoystickTypes).

#include "engine/data/registry.h"

void RegisterPlayerTypes(engine::data::Registry& registry);
