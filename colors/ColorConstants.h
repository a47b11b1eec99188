// The named colours that every window and view of the program uses, and the nearest colours of
// the screen. The colours are plain values (library tallis_colors, which needs only the platform's
// support kit); the nearest colour asks the screen (library tallis_screen_colors).
#pragma once

#include "platform/support/rgb_color.h"

extern const rgb_color black_color;
extern const rgb_color red_color;
extern const rgb_color green_color;
extern const rgb_color blue_color;
extern const rgb_color dark_green_color;
extern const rgb_color light_green_color;
extern const rgb_color light_blue_color;
extern const rgb_color medium_blue_color;
extern const rgb_color dark_blue_color;
extern const rgb_color dark_grey_color;
extern const rgb_color grey160_color;
extern const rgb_color shadow_color;
extern const rgb_color dark_shadow_color;
extern const rgb_color light_shadow_color;
extern const rgb_color grey_color;
extern const rgb_color light_grey_color;
extern const rgb_color white_color;

// The colour of the main screen's palette that the screen would show for the given one. Every
// view takes its fixed colours through this, so they look the same on every screen.
rgb_color lib_nearest_system_color(const rgb_color& color);
rgb_color lib_nearest_system_color(unsigned char red, unsigned char green, unsigned char blue,
                                   unsigned char alpha);
