#pragma once
// Registers the hook subsystem's components with the field registry.

#include "engine/data/registry.h"

void RegisterHookTypes(engine::data::Registry& registry);
