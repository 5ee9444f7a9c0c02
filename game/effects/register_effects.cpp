/*
 * Passes the registry on to TimedDeactivation, which describes its own field.
 */
#include "game/effects/register_effects.h"

#include "game/effects/timed_deactivation.h"

void RegisterEffectsTypes(engine::data::Registry& r) { TimedDeactivation::RegisterType(r); }
