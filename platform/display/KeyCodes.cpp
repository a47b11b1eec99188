// The bytes of the non-printing keys.
#include "platform/display/KeyCodes.h"

#include "platform/support/InputDefs.h"

// Gives each non-printing key the one control byte an application reads for it. Function keys are
// settled first as a range and share one byte, the named keys go through the switch, and printable
// codes give back the character they were built from.
std::string bytes_for_key(int32 key)
{
    if (key >= kKeyF1 && key <= kKeyF12)
        return std::string(1, char(B_FUNCTION_KEY));
    switch (key) {
    case kKeyEscape:
        return std::string(1, char(B_ESCAPE));
    case kKeyBackspace:
        return std::string(1, char(B_BACKSPACE));
    case kKeyTab:
        return std::string(1, char(B_TAB));
    case kKeyEnter:
        return std::string(1, char(B_ENTER));
    case kKeyDelete:
        return std::string(1, char(B_DELETE));
    case kKeyHome:
        return std::string(1, char(B_HOME));
    case kKeyEnd:
        return std::string(1, char(B_END));
    case kKeyPageUp:
        return std::string(1, char(B_PAGE_UP));
    case kKeyPageDown:
        return std::string(1, char(B_PAGE_DOWN));
    case kKeyLeft:
        return std::string(1, char(B_LEFT_ARROW));
    case kKeyRight:
        return std::string(1, char(B_RIGHT_ARROW));
    case kKeyUp:
        return std::string(1, char(B_UP_ARROW));
    case kKeyDown:
        return std::string(1, char(B_DOWN_ARROW));
    case kKeyInsert:
        return std::string(1, char(B_INSERT));
    default:
        // Code 0x161 is kKeyPrintable plus 0x61 and gives "a". Both bounds are strict:
        // kKeyPrintable alone would give a zero byte, and from 0x180 up one byte would no longer
        // be ASCII, so these give an empty string.
        if (key > kKeyPrintable && key < kKeyPrintable + 0x80)
            return std::string(1, char(key - kKeyPrintable));
        return std::string();
    }
}
