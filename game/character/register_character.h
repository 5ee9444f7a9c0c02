#pragma once
// Registers the parts every character carries (the prop follower, the nick-name label) with the
// field registry.

#include "engine/data/registry.h"

void RegisterCharacterTypes(engine::data::Registry& registry);
