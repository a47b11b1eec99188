// The pictures at the left of an alert, one for each alert type, painted in code.
#pragma once

#include "platform/interface/BAlert.h"
#include "platform/support/rgb_color.h"

class BBitmap;

class AlertIcon
{
public:
    // The pictures are square, this many pixels wide and high.
    static constexpr int32 kSize = 32;

    // A B_RGB32 bitmap of the type's picture over the background colour (smooth edges are
    // blended into it), or null for B_EMPTY_ALERT. The caller owns it.
    static BBitmap* Make(alert_type type, const rgb_color& background);
};
