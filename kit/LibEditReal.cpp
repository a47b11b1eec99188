// Real-number entries: their format, and where a minus sign and a decimal separator may go.
#include "kit/LibEditReal.h"

#include <cstring>

#include "foundation/LibString.h"

LibEditReal::LibEditReal(const BPoint& where, const char* name, const int& count,
                         const int& decimals, unsigned long mode)
    : LibEditNumber<double>(where, name, count, mode)
{
    LibString format;
    SetFormat(format.Formatted("%c.%df", '%', decimals));
    // Many users type a comma as the decimal separator: the entry takes either, once.
    if (decimals > 0) {
        AllowChar('.');
        AllowChar(',');
    }
}

LibEditReal::~LibEditReal() {}

bool LibEditReal::CheckChar(char& character)
{
    // The whole text counts, even the part a typed character would replace.
    if (character == '-') {
        int32 start = 0;
        GetSelection(&start, nullptr);
        return strchr(Text(), '-') == nullptr && start == 0;
    }
    if (character == '.' || character == ',')
        return strpbrk(Text(), ".,") == nullptr;
    return true;
}
