// Windows cursor files (.cur): an ICONDIR of type 2 and one image per entry, each with its hot
// spot. Written as monochrome pointers are stored (a 1-bit colour bitmap and a 1-bit AND mask,
// rows from the bottom); read in every form writers use: 1, 4, 8, 24 and 32 bits a pixel, and
// PNG-compressed entries.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/CursorImage.h"
#include "platform/support/SupportDefs.h"

class WinCursorCodec
{
public:
    // The entries of a .cur file as the images of one frame, in the file's order. Counts,
    // offsets and dimensions are checked against the file before anything is allocated.
    // budget, where given, is what the images may still take of CursorImage::kMaxPixelBytes
    // (an .ani's frames share one); it is lessened by what this file's images take.
    static status_t Read(const void* bytes, size_t length, CursorFrame& frame, std::string& error,
                         uint64_t* budget = nullptr);
    // The .cur file of the frame's images, one entry per image (sides up to 256).
    static status_t Encode(const CursorFrame& frame, std::vector<uint8>& out, std::string& error);
};
