#pragma once
// The text label that shows a nick name: the user interface's text label. Until that layer is
// part of the build it is the placeholder label (same text interface: text(), SetText), so
// that swapping in the real label is this one alias.

#include "game/ui_placeholders/placeholder_widgets.h"

using NickNameText = PlaceholderLabel;
