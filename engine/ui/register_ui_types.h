#pragma once
// Registers the user interface's component types (UiRect, Canvas, Image, Label).

#include "engine/data/registry.h"

namespace engine::ui {

void RegisterUiTypes(data::Registry& r);

}  // namespace engine::ui
