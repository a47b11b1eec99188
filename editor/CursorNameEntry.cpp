// The edit window's name entry.
#include "editor/CursorNameEntry.h"

CursorNameEntry::CursorNameEntry(const BPoint& where, const float& width, const char* name,
                                 unsigned long mode)
    : LibEditEntry(where, width, name, mode)
{
}

void CursorNameEntry::MakeFocus(bool focused)
{
    const bool had = IsFocus();
    LibEditEntry::MakeFocus(focused);
    if (!focused && had && fFocusLost)
        fFocusLost();
}
