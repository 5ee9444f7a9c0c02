#pragma once
// Registers every component, settings-asset and struct type of the engine and the game with
// the field registry. Each library contributes one call.

#include "engine/data/registry.h"

void RegisterAllTypes(engine::data::Registry& registry);
