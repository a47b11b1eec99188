// How views follow their parent's size, and the flags that say what a view takes part in.
#pragma once

#include "platform/support/InputDefs.h"
#include "platform/support/SupportDefs.h"
#include "platform/support/rgb_color.h"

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
    B_FOLLOW_ALL_SIDES = B_FOLLOW_ALL,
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

// How the pointer moved relative to a view, as MouseMoved reports it.
enum : uint32
{
    B_ENTERED_VIEW = 0,
    B_INSIDE_VIEW,
    B_EXITED_VIEW,
    B_OUTSIDE_VIEW,
};

// SetMouseEventMask: a view that asks for B_POINTER_EVENTS in MouseDown receives every mouse
// event of its window until the buttons are released, wherever the pointer goes.
enum : uint32
{
    B_POINTER_EVENTS = 0x00000001,
    B_KEYBOARD_EVENTS = 0x00000002,
};

uint32 modifiers();
rgb_color keyboard_navigation_color();

struct menu_info
{
    float font_size;
    char f_family[64];
    char f_style[64];
    rgb_color background_color;
    int32 separator;
    bool click_to_open;
    bool triggers_always_shown;
};

// The look of menus: their font (DejaVu Sans at 12 pixels unless set) and background.
// set_menu_info changes what menus laid out afterwards use.
status_t get_menu_info(menu_info* info);
status_t set_menu_info(const menu_info* info);
