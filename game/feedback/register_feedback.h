#pragma once
// Registration of the catch feedback components.

#include "engine/data/registry.h"

void RegisterFeedbackTypes(engine::data::Registry& r);
