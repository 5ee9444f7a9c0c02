#pragma once
// The text label that shows a nick name: the user interface's text label.

#include "engine/ui/graphic.h"

using NickNameText = engine::ui::Label;
