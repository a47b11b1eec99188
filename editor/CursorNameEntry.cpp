// The edit window's name entry.
#include "editor/CursorNameEntry.h"

CursorNameEntry::CursorNameEntry(const BPoint& where, const float& width, const char* name,
                                 unsigned long mode)
    : LibEditEntry(where, width, name, mode)
{
}

void CursorNameEntry::MakeFocus(bool focused)
{
    LibEditEntry::MakeFocus(focused);
    // The window may have moved its focus on already when it tells the entry.
    if (!focused && fFocusLost)
        fFocusLost();
}
