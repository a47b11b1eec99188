// Formatted entries: the entry with the format that number entries show their value in.
#include "kit/LibEditFormattedEntry.h"

LibEditFormattedEntry::LibEditFormattedEntry(const BPoint& where, const float& width,
                                             const char* name, unsigned long mode)
    : LibEditEntry(where, width, name, mode), fFormat("")
{
}

LibEditFormattedEntry::~LibEditFormattedEntry() {}

bool LibEditFormattedEntry::CheckChar(char&)
{
    return true;
}

void LibEditFormattedEntry::SetFormat(const char* format)
{
    fFormat = format;
}
