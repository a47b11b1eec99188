// The application icon item: its icon, read from the executable, drawn over the bar.
#include "kit/IconMenu.h"

#include "platform/app/BApplication.h"
#include "platform/interface/BBitmap.h"
#include "platform/interface/BMenu.h"
#include "platform/storage/BAppFileInfo.h"
#include "platform/storage/BFile.h"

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

BBitmap* IconMenu::ReadMiniIcon(const entry_ref& executable)
{
    BFile file(&executable, B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return nullptr;
    BAppFileInfo appFile(&file);
    BBitmap* icon = new BBitmap(BRect(0, 0, 15, 15), B_CMAP8);
    if (appFile.GetIcon(icon, B_MINI_ICON) != B_OK) {
        delete icon;
        return nullptr;
    }
    return icon;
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
