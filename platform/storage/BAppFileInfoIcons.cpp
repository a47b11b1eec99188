// An application file's icons, copied into bitmaps: the part of BAppFileInfo that is built
// with the interface kit, whose bitmaps it fills.
#include "platform/storage/BAppFileInfo.h"

#include <cstring>

#include "platform/interface/BBitmap.h"
#include "platform/storage/AppResources.h"

// Both public getters hand over to CopyIcon, which looks up the raw pixels by size and owner in
// the parsed resources and copies them row by row into the caller's bitmap.
status_t BAppFileInfo::GetIcon(BBitmap* icon, icon_size size) const
{
    return CopyIcon("", icon, size);
}

status_t BAppFileInfo::GetIconForType(const char* type, BBitmap* icon, icon_size size) const
{
    // The type is checked only on an object that is set; an unset one goes on to CopyIcon, which
    // returns its status before using the owner.
    if (fStatus == B_OK && (type == nullptr || type[0] == '\0'))
        return B_BAD_VALUE;
    return CopyIcon(type, icon, size);
}

status_t BAppFileInfo::CopyIcon(const char* owner, BBitmap* icon, icon_size size) const
{
    if (fStatus != B_OK)
        return fStatus;
    if (icon == nullptr || (size != B_MINI_ICON && size != B_LARGE_ICON))
        return B_BAD_VALUE;
    const int32 side = int32(size);
    const BRect bounds = icon->Bounds();
    if (icon->InitCheck() != B_OK || icon->ColorSpace() != B_CMAP8 ||
        bounds.IntegerWidth() + 1 != side || bounds.IntegerHeight() + 1 != side)
        return B_BAD_VALUE;
    const type_code kind =
        size == B_LARGE_ICON ? AppResources::kLargeIcon : AppResources::kMiniIcon;
    const AppResources::Entry* entry = fResources ? fResources->Find(kind, owner) : nullptr;
    if (entry == nullptr || entry->data.size() != size_t(side * side))
        return B_ENTRY_NOT_FOUND;
    uint8* bits = static_cast<uint8*>(icon->Bits());
    // Bitmap rows may be padded while the resource's rows are not: row 2 of a 16-pixel icon starts
    // at byte 32 of the data, but at twice BytesPerRow in the bitmap.
    for (int32 row = 0; row < side; row++)
        memcpy(bits + row * icon->BytesPerRow(), entry->data.data() + row * side, size_t(side));
    return B_OK;
}
