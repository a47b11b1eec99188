// The strip of action buttons at the edge of a dialog: a row along the bottom or a column down
// the side, set off from the dialog's content by an engraved line.
#pragma once

#include "platform/interface/BView.h"
#include "platform/interface/Orientation.h"
#include "platform/support/SupportDefs.h"

class ActionView : public BView
{
public:
    // Frame, view name, the number of buttons the strip will hold, the width of each and
    // whether they run in a row or a column. The count and width keep only their low byte.
    ActionView(BRect frame, const char* name, const short& count, const short& width,
               orientation direction);
    ~ActionView() override;

    void AttachedToWindow() override;
    void Draw(BRect update) override;

    // Adds the button with that index at the place its index gives it; it sends a message
    // with the command as its what to the window.
    void CreateButton(const short& index, const char* name, const char* label,
                      const unsigned long& command);
    // Gives the child button with that view name a new label; anything else is left alone.
    void SetLabel(const char* name, const char* label);
    // Makes the last button (the child at count - 1) the window's default button.
    void MakeDefault();

private:
    int8 fCount;
    orientation fOrientation;
    int8 fButtonWidth;
};
