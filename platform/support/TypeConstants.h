// Type codes of the typed data that messages and attributes carry.
#pragma once

#include "platform/support/SupportDefs.h"

// Packs four ASCII letters into each 32-bit type code, the first letter in the highest byte, so
// types are told apart by one integer comparison. B_BOOL_TYPE is 0x424F4F4C on a machine of either
// byte order. The letters need not follow the constant's name: B_INT8_TYPE is 'BYTE' and
// B_INT32_TYPE is 'LONG'.
enum : type_code
{
    B_ANY_TYPE = B_FOUR_CHAR('A', 'N', 'Y', 'T'),
    B_BOOL_TYPE = B_FOUR_CHAR('B', 'O', 'O', 'L'),
    B_INT8_TYPE = B_FOUR_CHAR('B', 'Y', 'T', 'E'),
    B_INT16_TYPE = B_FOUR_CHAR('S', 'H', 'R', 'T'),
    B_INT32_TYPE = B_FOUR_CHAR('L', 'O', 'N', 'G'),
    B_INT64_TYPE = B_FOUR_CHAR('L', 'L', 'N', 'G'),
    B_FLOAT_TYPE = B_FOUR_CHAR('F', 'L', 'O', 'T'),
    B_DOUBLE_TYPE = B_FOUR_CHAR('D', 'B', 'L', 'E'),
    B_STRING_TYPE = B_FOUR_CHAR('C', 'S', 'T', 'R'),
    B_MIME_STRING_TYPE = B_FOUR_CHAR('M', 'I', 'M', 'S'),
    B_POINTER_TYPE = B_FOUR_CHAR('P', 'N', 'T', 'R'),
    B_REF_TYPE = B_FOUR_CHAR('R', 'R', 'E', 'F'),
    B_MESSAGE_TYPE = B_FOUR_CHAR('M', 'S', 'G', 'G'),
    B_POINT_TYPE = B_FOUR_CHAR('B', 'P', 'N', 'T'),
    B_RECT_TYPE = B_FOUR_CHAR('R', 'E', 'C', 'T'),
    B_RGB_COLOR_TYPE = B_FOUR_CHAR('R', 'G', 'B', 'C'),
    B_RAW_TYPE = B_FOUR_CHAR('R', 'A', 'W', 'T'),
};
