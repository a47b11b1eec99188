// One cursor of a hot-spot comparison: its name and block as the document had them, the
// colour it is drawn in, and whether it is shown.
#pragma once

#include <string>

#include "model/CursorBlock.h"
#include "platform/support/rgb_color.h"

struct ComparedCursor
{
    std::string name;
    CursorBlock block;
    rgb_color color;
    bool shown;
};
