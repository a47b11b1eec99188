// A small button that shows a picture instead of a label: the edit window's tool buttons, which
// stay pressed while their tool or option is on, and its Make Mask button.
#pragma once

#include <string>

#include "platform/interface/BControl.h"

class ToolPicture;

// Its value is on while its tool is the chosen one (or its option is on), and it then shows
// pressed; a click sends its message, and the window decides what is on. While the pointer is
// over it, the window's note ("tooltip", a ToolTipView) shows its tip.
class ToolButton : public BControl
{
public:
    ToolButton(BRect frame, const char* name, const ToolPicture& picture, const char* tip,
               BMessage* message);
    ~ToolButton() override;

    void Draw(BRect update) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void DetachedFromWindow() override;

    const char* Tip() const { return fTip.c_str(); }

protected:
    void Clicked() override;

private:
    void ShowTip(bool show);

    const ToolPicture& fPicture;
    std::string fTip;
};
