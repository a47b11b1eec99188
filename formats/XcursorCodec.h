// Xcursor files through libXcursor's file interface: every size of every frame of a cursor,
// with hot spots and delays, read from and written to bytes in memory.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/CursorImage.h"
#include "platform/support/SupportDefs.h"

class XcursorCodec
{
public:
    // The frames of an Xcursor file: its images grouped by nominal size in the order of the
    // table of contents, the nth image of each size making the nth frame (an animation holds
    // a run of images per size; a still cursor one). The table and each image's dimensions are
    // checked against the file's length and CursorImage::kMaxSize before libXcursor reads
    // anything, so a hostile file allocates nothing large.
    static status_t Read(const void* bytes, size_t length, std::vector<CursorFrame>& frames,
                         std::string& error);
    // The file of the frames, each holding the same sizes: every size's images in frame order,
    // sizes in the frames' order, each frame's delay with its images.
    static status_t Encode(const std::vector<CursorFrame>& frames, std::vector<uint8>& out,
                           std::string& error);
};
