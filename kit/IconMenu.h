// The item at the left end of a window's menu bar: the application's small icon, which opens
// the application's menu.
#pragma once

#include "platform/interface/BMenuItem.h"
#include "platform/support/BRect.h"

class BBitmap;
class BMenu;
struct entry_ref;

class IconMenu : public BMenuItem
{
public:
    // Wraps the menu (the "#" menu) and loads the application's mini icon; without one the
    // item shows its label, "#".
    explicit IconMenu(BMenu* menu);
    // Shows the given 16 x 16 B_CMAP8 icon (taken, may be null) instead of the application's.
    IconMenu(BMenu* menu, BBitmap* icon);
    ~IconMenu() override;

protected:
    void GetContentSize(float* width, float* height) override;
    void DrawContent() override;

private:
    // The mini icon of the executable at the ref, or null.
    static BBitmap* ReadMiniIcon(const entry_ref& executable);

    BBitmap* fIcon;
    BRect fIconRect;
};
