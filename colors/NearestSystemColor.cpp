// The colours of the screen's palette nearest to those the program asks for.
#include "colors/ColorConstants.h"

#include "platform/interface/BScreen.h"
#include "platform/interface/GraphicsDefs.h"

rgb_color lib_nearest_system_color(const rgb_color& color)
{
    return lib_nearest_system_color(color.red, color.green, color.blue, color.alpha);
}

rgb_color lib_nearest_system_color(unsigned char red, unsigned char green, unsigned char blue,
                                   unsigned char alpha)
{
    const BScreen screen(B_MAIN_SCREEN_ID);
    const uint8 index = screen.IndexForColor(red, green, blue, alpha);
    return system_colors()->color_list[index];
}
