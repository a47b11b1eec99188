// The small note that names a tool button and its key while the pointer rests on the button.
#pragma once

#include <string>

#include "platform/interface/BView.h"

// One for the whole edit window, added over every other view and hidden until a button asks
// for it. It sizes itself to its text and stays inside its parent.
class ToolTipView : public BView
{
public:
    ToolTipView();
    ~ToolTipView() override;

    void Draw(BRect update) override;

    // Shows the text below the rectangle (in the parent's coordinates), moved left as far as
    // it must to stay inside the parent.
    void ShowTip(const char* text, BRect below);
    void HideTip();
    const std::string& Text() const { return fText; }

private:
    std::string fText;
};
