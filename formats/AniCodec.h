// Windows animated cursors (.ani): RIFF ACON with an anih header, a LIST fram of icon chunks
// (each a whole .cur), and optional rate and seq chunks.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/CursorImage.h"
#include "platform/support/SupportDefs.h"

class AniCodec
{
public:
    // A jiffy is 1/60 s: the unit of the format's rates.
    static uint32 JiffiesOf(uint32 milliseconds);
    static uint32 MillisecondsOf(uint32 jiffies);

    // The frames in the order they show (the seq chunk's, where there is one), each with its
    // delay in milliseconds (the rate chunk's, else the header's). Chunks are walked within
    // their parent's bounds, each step moving forward, so no chunk can loop; counts are
    // checked against the file before anything is allocated.
    static status_t Read(const void* bytes, size_t length, std::vector<CursorFrame>& frames,
                         std::string& error);
    // The file of the frames: each frame's delay turned into jiffies (rounded to the nearest,
    // at least one), one rate for all when every frame has the same one, else a rate chunk.
    static status_t Encode(const std::vector<CursorFrame>& frames, std::vector<uint8>& out,
                           std::string& error);
};
