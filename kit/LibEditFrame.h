// The frame around an entry: a sunken bevel, a focus ring that turns to the keyboard-focus
// colour while the entry has the focus, and a bold label with a colon in front of it.
#pragma once

#include "platform/interface/BView.h"
#include "platform/interface/BorderStyle.h"

class BStringView;
class LibEditEntry;

class LibEditFrame : public BView
{
public:
    // The frame takes the entry as its child and takes its place: callers add the frame. The
    // label (may be null) takes labelWidth units in front of the entry; the border style is
    // not used.
    LibEditFrame(LibEditEntry* entry, const char* name, const char* label, const float& labelWidth,
                 border_style style);
    ~LibEditFrame() override;

    void Draw(BRect update) override;
    void FrameResized(float width, float height) override;

    // Draws the focus ring and returns its rectangle.
    BRect DrawFocus();
    // Colours the ring for the entry's focus and draws it at once.
    void FocusChange(const bool& focused);

private:
    BStringView* fPrefix;
    BStringView* fColon;
    rgb_color fShadowColor;
    rgb_color fHighlightColor;
    rgb_color fFocusColor;
    // The frame's bounds to the right of the label.
    BRect fFocusRect;
};
