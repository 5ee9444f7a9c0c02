#pragma once
// Registration of the body's presentation components (BodyPoser, KnockoutTumble).

#include "engine/data/registry.h"

void RegisterBodyPoseTypes(engine::data::Registry& r);
