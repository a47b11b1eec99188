// The borders that boxes and scroll views draw around themselves.
#pragma once

enum border_style
{
    B_PLAIN_BORDER,
    B_FANCY_BORDER,
    B_NO_BORDER,
};
