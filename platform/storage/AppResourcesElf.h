// Finding a named section of an ELF file, the place where an executable keeps its resources.
#pragma once

#include <string>

#include "platform/support/SupportDefs.h"

class BFile;

// Reads the bytes of the section with that name through the file's section headers (64-bit or
// 32-bit little-endian ELF), with nothing but reads at positions inside the file. B_BAD_VALUE
// for a file that is not such an ELF file or whose headers point outside it,
// B_ENTRY_NOT_FOUND when it has no section of that name (or one without bytes in the file),
// B_BAD_DATA for a section larger than any block of resources.
status_t read_elf_section(BFile* file, const char* name, std::string* contents);
