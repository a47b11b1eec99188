// The pointer a reorderable list shows while an item is dragged up or down.
#pragma once

#include "model/CursorBlock.h"

// A cursor block: an upward arrowhead, a stem, a hollow box, a stem and a downward
// arrowhead down column 8, hot spot (8, 8), every drawn pixel black and opaque.
extern const CursorBlock SlideArrow;
