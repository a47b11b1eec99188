// Whether a strip of controls or a scroll bar runs across or down.
#pragma once

enum orientation
{
    B_HORIZONTAL,
    B_VERTICAL,
};
