// The application icon item: its icon, read from the executable, drawn over the bar.
#include "kit/IconMenu.h"

#include "platform/app/BApplication.h"
#include "platform/interface/BBitmap.h"
#include "platform/interface/BMenu.h"

IconMenu::IconMenu(BMenu* menu) : BMenuItem(menu), fIcon(nullptr), fIconRect(0, 0, 15, 15)
{
    app_info info;
    if (be_app != nullptr && be_app->GetAppInfo(&info) == B_OK)
        fIcon = ReadMiniIcon(info.ref);
}

IconMenu::IconMenu(BMenu* menu, BBitmap* icon)
    : BMenuItem(menu), fIcon(icon), fIconRect(0, 0, 15, 15)
{
}

IconMenu::~IconMenu()
{
    delete fIcon;
}

BBitmap* IconMenu::ReadMiniIcon(const entry_ref&)
{
    // The icon lives in the executable's resources: open the file at the ref read-only, make a
    // BAppFileInfo on it and GetIcon(bitmap, B_MINI_ICON) into a B_CMAP8 bitmap of fIconRect.
    // The platform has no BAppFileInfo yet, so there is no icon to read.
    return nullptr;
}

void IconMenu::GetContentSize(float* width, float* height)
{
    *width = 15;
    *height = 15;
}

void IconMenu::DrawContent()
{
    if (fIcon == nullptr) {
        BMenuItem::DrawContent();
        return;
    }
    // The icon item is always the bar's first: its place is the bar's, whatever its frame.
    BMenu* bar = Menu();
    bar->SetDrawingMode(B_OP_OVER);
    float width, height;
    bar->GetPreferredSize(&width, &height);
    bar->DrawBitmap(fIcon, fIconRect, fIconRect.OffsetByCopy(8, ((height - 15) * 0.5f) - 1));
}
