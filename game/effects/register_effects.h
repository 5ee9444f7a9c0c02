#pragma once
// Registers the effects' components with the field registry.

#include "engine/data/registry.h"

void RegisterEffectsTypes(engine::data::Registry& registry);
