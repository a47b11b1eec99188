// A cursor as it comes from a file or goes to one: its name and its 68-byte block, and what a
// whole file gives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/CursorFormat.h"
#include "model/CursorBlock.h"

struct FileCursor
{
    // A document's cursor keeps its own name; an image's is the file's base name (see
    // CursorReader). At most 30 bytes.
    std::string name;
    CursorBlock block;
    // Milliseconds the frame shows in an animation; 0 for a cursor that is no frame.
    uint32 delay = 0;
};

struct CursorFileContents
{
    CursorFormat format = CursorFormat::kUnknown;
    // A document's cursors in order, one cursor of an image, the frames of an animation.
    std::vector<FileCursor> cursors;
    // Whether the cursors are the frames of one animation (an .ani, an Xcursor file of several
    // frames).
    bool animated = false;
    // What the reader noticed but took (a hot spot outside the image brought inside it, an
    // XBM without a mask file), one sentence each.
    std::vector<std::string> warnings;
};
