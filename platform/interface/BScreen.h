// A display screen: its frame, its depth and the system palette's nearest colours.
#pragma once

#include "platform/interface/GraphicsDefs.h"
#include "platform/support/BRect.h"
#include "platform/support/rgb_color.h"

struct screen_id
{
    int32 id;
};

const screen_id B_MAIN_SCREEN_ID = {0};

class BScreen
{
public:
    explicit BScreen(screen_id id = B_MAIN_SCREEN_ID);

    // Only the main screen exists.
    bool IsValid() const { return fValid; }
    status_t InitCheck() const { return fValid ? B_OK : B_ERROR; }

    BRect Frame() const;
    // What the display shows: B_RGB32 for the usual display of 24 bits of colour, B_RGB16 for
    // high colour, and so on (color_space_for_depth).
    color_space ColorSpace() const;

    // The index of the palette entry nearest to the colour (the least squared distance over
    // red, green and blue, the lowest index among equals); a colour of alpha 0 gives
    // B_TRANSPARENT_MAGIC_CMAP8. The transparent index is never chosen for an opaque colour.
    uint8 IndexForColor(const rgb_color& color) const;
    uint8 IndexForColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255) const;
    rgb_color ColorForIndex(uint8 index) const;
    const color_map* ColorMap() const { return system_colors(); }

private:
    bool fValid;
};
