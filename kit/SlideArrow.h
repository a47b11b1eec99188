// The pointer a reorderable list shows while an item is dragged up or down.
#pragma once

// A 68-byte cursor block: an upward arrowhead, a stem, a hollow box, a stem and a downward
// arrowhead down column 8, hot spot (8, 8), every drawn pixel black and opaque.
extern const unsigned char SlideArrow[68];
