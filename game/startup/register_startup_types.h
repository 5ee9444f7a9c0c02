#pragma once
#include "engine/data/registry.h"

// Registers the loading screen and the restart control; the start-up scene must hold a
// loading screen.
void RegisterStartupTypes(engine::data::Registry& r);
