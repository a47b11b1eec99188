// Where a text sits along its line.
#pragma once

enum alignment
{
    B_ALIGN_LEFT,
    B_ALIGN_RIGHT,
    B_ALIGN_CENTER,
};
