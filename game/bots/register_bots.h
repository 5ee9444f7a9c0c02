#pragma once
// Registers the bots' components (controller, state components, move-point registry) with the
// field registry.

#include "engine/data/registry.h"

void RegisterBotsTypes(engine::data::Registry& registry);
