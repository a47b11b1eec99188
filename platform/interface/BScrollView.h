// A frame around a view with scroll bars that scroll it.
#pragma once

#include "platform/interface/BView.h"
#include "platform/interface/BorderStyle.h"
#include "platform/interface/Orientation.h"

class BScrollBar;

// The scroll view takes the place of its target: its frame is the target's frame grown by the
// border and the bars, and the target becomes its child, inside the border, with the vertical
// bar at its right and the horizontal bar under it. The bars follow the scroll view's size.
class BScrollView : public BView
{
public:
    BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                uint32 flags = 0, bool horizontal = false, bool vertical = false,
                border_style border = B_FANCY_BORDER);
    ~BScrollView() override;

    BScrollBar* ScrollBar(orientation axis) const;
    BView* Target() const { return fTarget; }
    border_style Border() const { return fBorder; }

    void Draw(BRect update) override;

private:
    static float BorderSize(border_style border);
    static BRect FrameFor(BView* target, bool horizontal, bool vertical, border_style border);

    BView* fTarget;
    BScrollBar* fHorizontal;
    BScrollBar* fVertical;
    border_style fBorder;
};
