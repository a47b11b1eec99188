// The main screen: the display's, or 1024 x 768 at 32 bits while no display runs.
#include "platform/interface/BScreen.h"

#include "platform/display/DisplayServer.h"

// Answers for the main screen by asking the running display server, with fixed values when none
// runs; any other id gives an invalid frame and no colour space. The palette lookups use the
// system colours and do not depend on the id.
BScreen::BScreen(screen_id id) : fValid(id.id == B_MAIN_SCREEN_ID.id) {}

BRect BScreen::Frame() const
{
    if (!fValid)
        return BRect();
    // Get is called only once Running has shown that there is a server.
    if (DisplayServer::Running() != nullptr)
        return DisplayServer::Get().ScreenFrame();
    return BRect(0, 0, 1023, 767);
}

color_space BScreen::ColorSpace() const
{
    if (!fValid)
        return B_NO_COLOR_SPACE;
    if (DisplayServer::Running() != nullptr)
        return color_space_for_depth(DisplayServer::Get().ScreenDepth());
    return B_RGB32;
}

uint8 BScreen::IndexForColor(const rgb_color& color) const
{
    return IndexForColor(color.red, color.green, color.blue, color.alpha);
}

uint8 BScreen::IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha) const
{
    // Only alpha 0 counts as transparent; any other alpha is ignored.
    if (alpha == 0)
        return B_TRANSPARENT_MAGIC_CMAP8;
    const rgb_color* list = system_colors()->color_list;
    int best = 0;
    int32 bestDistance = INT32_MAX;
    // An exact match ends the search, and the strict comparison below keeps the lowest index among
    // equals.
    for (int index = 0; index < 256 && bestDistance > 0; index++) {
        if (index == B_TRANSPARENT_MAGIC_CMAP8)
            continue;
        const int32 dr = int32(list[index].red) - red;
        const int32 dg = int32(list[index].green) - green;
        const int32 db = int32(list[index].blue) - blue;
        const int32 distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return uint8(best);
}

rgb_color BScreen::ColorForIndex(uint8 index) const
{
    return system_colors()->color_list[index];
}
