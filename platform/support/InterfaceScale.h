// How large the program draws on the screen: one whole interface scale, chosen once at start
// from the user's settings, the desktop's and the X resources' dots per inch.
#pragma once

#include <string>

#include "platform/support/SupportDefs.h"

// The largest scale the program draws at.
constexpr int32 kMaxInterfaceScale = 4;

// What the choice is made from; a null setting is one that is not set.
struct InterfaceScaleSources
{
    // The program's own setting (<PREFIX>_SCALE): a whole number from 1 to kMaxInterfaceScale.
    const char* programScale = nullptr;
    // The desktop's GDK_SCALE, a whole number of at least 1 (above kMaxInterfaceScale the
    // largest scale is taken).
    const char* desktopScale = nullptr;
    // The dots per inch of the X resources' Xft.dpi: 0 when it is not set, negative when it is
    // set to something that is not a positive number.
    double resourceDpi = 0;
};

// The scale for the dots per inch of a screen: below 144 gives 1, below 240 gives 2, below 336
// gives 3, else 4; a value that is not positive gives 1.
int32 scale_for_dpi(double dpi);

// Whether the program's or the desktop's setting holds a valid value, so that the dots per inch
// need not be looked up.
bool settings_decide_scale(const InterfaceScaleSources& sources);

// The first setting that holds a valid value decides: the program's, then the desktop's, then
// the resources' dots per inch; with none the scale is 1. A setting that is set to something
// invalid is passed over, with a line about it added to warnings (each ending in a new line).
int32 choose_interface_scale(const InterfaceScaleSources& sources, std::string* warnings);

// The value of Xft.dpi in the text of the X resource database (its RESOURCE_MANAGER property:
// lines of "name:\tvalue"): 0 when it holds none, -1 when its value is not a positive number.
double xft_dpi_in_resources(const char* resources);
