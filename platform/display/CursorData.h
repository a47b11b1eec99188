// The display's own copy of a cursor data block: size 16, depth 1, hot spot row and column, 32
// bytes of image bits and 32 of mask bits. The platform reads the format itself, since nothing
// in it may depend on the application's cursor model.
#pragma once

#include <array>
#include <cstddef>

#include "platform/support/SupportDefs.h"

constexpr size_t kCursorDataSize = 68;
typedef std::array<uint8, kCursorDataSize> CursorData;
