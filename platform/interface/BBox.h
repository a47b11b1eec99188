// A box that groups views on a panel: a border (engraved, plain or none) with an optional
// label set into its top edge.
#pragma once

#include <string>

#include "platform/interface/BView.h"
#include "platform/interface/BorderStyle.h"

class BBox : public BView
{
public:
    BBox(BRect frame, const char* name = nullptr,
         uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
         uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
         border_style border = B_FANCY_BORDER);
    ~BBox() override;

    // Takes the colour of the view it sits on.
    void AttachedToWindow() override;
    void Draw(BRect update) override;
    void FrameResized(float width, float height) override;

    // The label is drawn in the box's font (bold unless set otherwise).
    void SetLabel(const char* label);
    const char* Label() const { return fLabel.empty() ? nullptr : fLabel.c_str(); }
    void SetBorder(border_style border);
    border_style Border() const { return fBorder; }

private:
    std::string fLabel;
    border_style fBorder;
};
