// The libraries an executable asks the dynamic loader for, read from its ELF file: what the
// command-line tools' tests check they do without.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <elf.h>

#include "../document/TempFolder.h"

// The libraries an executable asks the dynamic loader for (its DT_NEEDED entries); empty when
// it is no 64-bit ELF file.
inline std::vector<std::string> NeededLibraries(const std::string& path)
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

// Those of the needed libraries whose names hold any of the parts, case aside ("sdl", "x11").
inline std::vector<std::string> NeededAmong(const std::vector<std::string>& needed,
                                            const std::vector<std::string>& parts)
{
    std::vector<std::string> found;
    for (const std::string& library : needed) {
        std::string lower = library;
        for (char& c : lower)
            c = char(tolower(static_cast<unsigned char>(c)));
        for (const std::string& part : parts) {
            if (lower.find(part) != std::string::npos) {
                found.push_back(library);
                break;
            }
        }
    }
    return found;
}
