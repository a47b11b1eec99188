// The command line of tallis-convert: its inputs, its output and the options that shape the
// output, read and checked before any file is touched.
#pragma once

#include <string>
#include <vector>

#include "formats/CursorFormat.h"
#include "platform/support/SupportDefs.h"

struct ConvertCommandLine
{
    static const char* const kUsage;

    std::vector<std::string> inputs;
    std::string output;
    // From --format, else from the output's extension.
    CursorFormat format = CursorFormat::kUnknown;
    // --cursor: the one cursor that is written.
    std::string cursor;
    bool cursorGiven = false;
    // --sizes, checked against the format; empty for the format's own.
    std::vector<uint32> sizes;
    bool animate = false;
    uint32 delay = 100;
    bool delayGiven = false;
    std::string theme;
    bool help = false;

    // Reads the arguments after the program's name. False, with the reason in one sentence,
    // for a command line that asks for nothing that can be done; help stops the reading.
    bool Parse(int argc, const char* const* argv, std::string& error);
};
