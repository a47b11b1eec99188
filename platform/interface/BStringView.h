// A line of text on a panel, in the view's high colour and font, placed left, right or centred.
#pragma once

#include <string>

#include "platform/interface/Alignment.h"
#include "platform/interface/BView.h"

class BStringView : public BView
{
public:
    BStringView(BRect frame, const char* name, const char* text,
                uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
    ~BStringView() override;

    // Takes the colours of the view it sits on.
    void AttachedToWindow() override;
    void Draw(BRect update) override;

    void SetText(const char* text);
    const char* Text() const { return fText.c_str(); }
    void SetAlignment(alignment flag);
    alignment Alignment() const { return fAlignment; }

private:
    std::string fText;
    alignment fAlignment;
};
