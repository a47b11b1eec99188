// A program that links the formats library alone asks the loader for libpng (with zlib) and
// libXcursor beside the C and C++ runtimes, and nothing of the display, fonts or sound:
// command-line tools convert cursors without them. (libXcursor brings libX11 as it loads; no
// display is opened.)
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/NeededLibraries.h"

namespace {

// The probe is the PNG reader's replay program, which links tallis_formats and nothing else.
TEST(FormatsLibrary, LinksNoDisplayFontOrSoundLibrary)
{
    const std::vector<std::string> needed = NeededLibraries(TALLIS_FORMATS_PROBE);
    ASSERT_NE(std::find(needed.begin(), needed.end(), "libc.so.6"), needed.end())
        << "the probe's dynamic section was not read";
    EXPECT_NE(std::find(needed.begin(), needed.end(), "libXcursor.so.1"), needed.end());
    // libpng's own zlib is named too where the link keeps every library it is given (the
    // sanitizer builds, which also add their runtimes).
    const char* allowed[] = {"libpng16.so", "libz.so",   "libXcursor.so", "libstdc++.so",
                             "libgcc_s.so", "libc.so",   "libm.so",       "libasan.so",
                             "libubsan.so", "libtsan.so"};
    for (const std::string& library : needed) {
        bool known = false;
        for (const char* name : allowed)
            known = known || library.rfind(name, 0) == 0;
        EXPECT_TRUE(known) << library;
    }
}

} // namespace
