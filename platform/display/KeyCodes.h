// The key codes that B_KEY_DOWN carries in "key", and the bytes of the keys that print nothing.
#pragma once

#include <string>

#include "platform/support/SupportDefs.h"

// Key codes name physical keys. F1 is 2, as programs written for the platform expect; the others
// are this layer's own. A key that prints a character has the code kKeyPrintable plus the
// character the key gives without Shift ('a', '1', '/', ' '), so codes stay stable across
// keyboard layouts and Shift.
enum : int32
{
    kKeyEscape = 0x01,
    kKeyF1 = 0x02,
    kKeyF12 = 0x0d,
    kKeyBackspace = 0x0e,
    kKeyTab = 0x0f,
    kKeyEnter = 0x10,
    kKeyDelete = 0x11,
    kKeyHome = 0x12,
    kKeyEnd = 0x13,
    kKeyPageUp = 0x14,
    kKeyPageDown = 0x15,
    kKeyLeft = 0x16,
    kKeyRight = 0x17,
    kKeyUp = 0x18,
    kKeyDown = 0x19,
    kKeyInsert = 0x1a,
    kKeyPrintable = 0x100,
};

// The bytes that a non-printing key sends in "bytes" (B_ENTER for Enter, B_FUNCTION_KEY for the
// function keys); empty for codes that send none.
std::string bytes_for_key(int32 key);
