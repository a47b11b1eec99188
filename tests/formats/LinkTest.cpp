// A program that links the formats library alone asks the loader for libpng (with zlib) and
// libXcursor beside the C and C++ runtimes, and nothing of the display, fonts or sound:
// command-line tools convert cursors without them. (libXcursor brings libX11 as it loads; no
// display is opened.)
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <elf.h>
#include <gtest/gtest.h>

#include "TempFolder.h"

namespace {

// The libraries an executable asks the dynamic loader for (its DT_NEEDED entries); empty when
// it is no 64-bit ELF file.
std::vector<std::string> NeededLibraries(const std::string& path)
{
    const std::string image = TempFolder::ReadFile(path);
    std::vector<std::string> needed;
    Elf64_Ehdr header;
    if (image.size() < sizeof(header))
        return needed;
    memcpy(&header, image.data(), sizeof(header));
    if (memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_shoff + uint64_t(header.e_shnum) * sizeof(Elf64_Shdr) > image.size())
        return needed;
    auto section = [&](size_t index) {
        Elf64_Shdr entry;
        memcpy(&entry, image.data() + header.e_shoff + index * sizeof(Elf64_Shdr), sizeof(entry));
        return entry;
    };
    for (size_t i = 0; i < header.e_shnum; i++) {
        const Elf64_Shdr dynamic = section(i);
        if (dynamic.sh_type != SHT_DYNAMIC || dynamic.sh_link >= header.e_shnum)
            continue;
        const Elf64_Shdr strings = section(dynamic.sh_link);
        for (uint64_t at = 0; at + sizeof(Elf64_Dyn) <= dynamic.sh_size; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            memcpy(&entry, image.data() + dynamic.sh_offset + at, sizeof(entry));
            if (entry.d_tag == DT_NULL)
                break;
            if (entry.d_tag == DT_NEEDED && strings.sh_offset + entry.d_un.d_val < image.size())
                needed.emplace_back(image.c_str() + strings.sh_offset + entry.d_un.d_val);
        }
    }
    return needed;
}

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
