// How views follow their parent's size, and the flags that say what a view takes part in.
#pragma once

#include "platform/support/SupportDefs.h"

// A view's resizing mode: which of its edges keep their distance to the same edge of the parent
// when the parent changes size. Left and top is what a view does by default.
enum : uint32
{
    B_FOLLOW_NONE = 0,
    B_FOLLOW_LEFT = 0x0001,
    B_FOLLOW_RIGHT = 0x0002,
    B_FOLLOW_LEFT_RIGHT = B_FOLLOW_LEFT | B_FOLLOW_RIGHT,
    B_FOLLOW_H_CENTER = 0x0004,
    B_FOLLOW_TOP = 0x0010,
    B_FOLLOW_BOTTOM = 0x0020,
    B_FOLLOW_TOP_BOTTOM = B_FOLLOW_TOP | B_FOLLOW_BOTTOM,
    B_FOLLOW_V_CENTER = 0x0040,
    B_FOLLOW_ALL = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM,
};

// View flags.
enum : uint32
{
    B_WILL_DRAW = 0x00010000,
    B_PULSE_NEEDED = 0x00020000,
    B_NAVIGABLE = 0x00040000,
    B_NAVIGABLE_JUMP = 0x00080000,
    B_FRAME_EVENTS = 0x00100000,
    B_FULL_UPDATE_ON_RESIZE = 0x00200000,
};
