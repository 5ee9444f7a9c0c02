#pragma once
#include "engine/data/registry.h"

// Registers the advertising controller, its dialog and its settings asset.
void RegisterAdsTypes(engine::data::Registry& r);
