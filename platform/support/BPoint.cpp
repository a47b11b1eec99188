// Points in view coordinates.
#include "platform/support/BPoint.h"

#include <cstdio>

const BPoint B_ORIGIN(0, 0);

void BPoint::PrintToStream() const
{
    fprintf(stderr, "BPoint(x:%.1f, y:%.1f)\n", x, y);
}
