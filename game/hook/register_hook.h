#pragma once
// Registers the hook head with the field registry.

#include "engine/data/registry.h"

void RegisterHookTypes(engine::data::Registry& registry);
