// Reading an ELF file's section headers by hand, every offset checked against the file's size.
#include "platform/storage/AppResourcesElf.h"

#include <cstddef>
#include <cstring>
#include <elf.h>

#include "platform/storage/AppResources.h"
#include "platform/storage/BFile.h"

namespace {

// The largest section header table read; real executables have a few dozen sections.
const uint64 kMaxTableSize = 4 * 1024 * 1024;

// Starts at the highest byte and works down, so the bytes 34 12 with width 2 give 0x1234. The
// width may be at most 8.
uint64 GetLittle(const uint8* bytes, size_t width)
{
    uint64 value = 0;
    for (size_t i = width; i-- > 0;)
        value = value << 8 | bytes[i];
    return value;
}

// Where the fields that matter lie in each class of ELF file, and how wide they are.
struct Layout
{
    size_t headerSize;
    size_t shoff, shoffWidth;
    size_t shentsize, shnum, shstrndx;
    size_t sectionSize;
    // addressWidth applies to offset and size only; name, type and link take four bytes in both
    // classes.
    size_t name, type, offset, size, link, addressWidth;
};

// The values are matched to Layout's fields by position, so a field added or moved there must be
// changed in both tables.
const Layout k64 = {sizeof(Elf64_Ehdr),
                    offsetof(Elf64_Ehdr, e_shoff),
                    8,
                    offsetof(Elf64_Ehdr, e_shentsize),
                    offsetof(Elf64_Ehdr, e_shnum),
                    offsetof(Elf64_Ehdr, e_shstrndx),
                    sizeof(Elf64_Shdr),
                    offsetof(Elf64_Shdr, sh_name),
                    offsetof(Elf64_Shdr, sh_type),
                    offsetof(Elf64_Shdr, sh_offset),
                    offsetof(Elf64_Shdr, sh_size),
                    offsetof(Elf64_Shdr, sh_link),
                    8};

const Layout k32 = {sizeof(Elf32_Ehdr),
                    offsetof(Elf32_Ehdr, e_shoff),
                    4,
                    offsetof(Elf32_Ehdr, e_shentsize),
                    offsetof(Elf32_Ehdr, e_shnum),
                    offsetof(Elf32_Ehdr, e_shstrndx),
                    sizeof(Elf32_Shdr),
                    offsetof(Elf32_Shdr, sh_name),
                    offsetof(Elf32_Shdr, sh_type),
                    offsetof(Elf32_Shdr, sh_offset),
                    offsetof(Elf32_Shdr, sh_size),
                    offsetof(Elf32_Shdr, sh_link),
                    4};

// A section header in one form for both classes, with 32-bit offsets and sizes widened to 64 bits.
struct Section
{
    uint32 name;
    uint32 type;
    uint64 offset;
    uint64 size;
    uint32 link;
};

// Reads exactly size bytes at the position; false for anything less.
bool ReadExactly(BFile* file, uint64 position, void* buffer, size_t size)
{
    uint8* bytes = static_cast<uint8*>(buffer);
    while (size > 0) {
        // A read may deliver fewer bytes than asked for, so the loop goes on from where it
        // stopped. End of file and errors both end it, perhaps with the buffer partly filled.
        const ssize_t got = file->ReadAt(off_t(position), bytes, size);
        if (got <= 0)
            return false;
        bytes += got;
        position += uint64(got);
        size -= size_t(got);
    }
    return true;
}

// Subtracting avoids a sum that could wrap: an offset of 2^64 - 8 plus a size of 16 would come out
// as 8 and seem to fit.
bool Inside(uint64 offset, uint64 size, uint64 fileSize)
{
    return offset <= fileSize && size <= fileSize - offset;
}

// Steps by the entry size the file states, which may exceed the layout's. Nothing is checked here:
// the caller ensures that the entry lies inside the table.
Section SectionAt(const std::string& table, const Layout& layout, size_t entrySize, uint64 index)
{
    const uint8* entry = reinterpret_cast<const uint8*>(table.data()) + index * entrySize;
    return {uint32(GetLittle(entry + layout.name, 4)), uint32(GetLittle(entry + layout.type, 4)),
            GetLittle(entry + layout.offset, layout.addressWidth),
            GetLittle(entry + layout.size, layout.addressWidth),
            uint32(GetLittle(entry + layout.link, 4))};
}

} // namespace

// Works from the header to the section table, then to the table of names, and last to the wanted
// section. Contents are filled only on B_OK. A file without that section gives B_ENTRY_NOT_FOUND,
// an oversized section B_BAD_DATA, and bad arguments, malformed structure or failed reads
// B_BAD_VALUE.
status_t read_elf_section(BFile* file, const char* name, std::string* contents)
{
    if (file == nullptr || name == nullptr || contents == nullptr || file->InitCheck() != B_OK)
        return B_BAD_VALUE;
    contents->clear();
    off_t signedSize = 0;
    if (file->GetSize(&signedSize) != B_OK || signedSize < 0)
        return B_BAD_VALUE;
    const uint64 fileSize = uint64(signedSize);

    // Sized for the 64-bit header, the larger of the two, so either class fits.
    uint8 header[sizeof(Elf64_Ehdr)] = {};
    // The identification bytes are read alone first, because they tell the class and with it the
    // size of the full header.
    if (fileSize < EI_NIDENT || !ReadExactly(file, 0, header, EI_NIDENT))
        return B_BAD_VALUE;
    if (memcmp(header, ELFMAG, SELFMAG) != 0 || header[EI_DATA] != ELFDATA2LSB)
        return B_BAD_VALUE;
    const Layout* layout = header[EI_CLASS] == ELFCLASS64   ? &k64
                           : header[EI_CLASS] == ELFCLASS32 ? &k32
                                                            : nullptr;
    if (layout == nullptr || fileSize < layout->headerSize ||
        !ReadExactly(file, 0, header, layout->headerSize))
        return B_BAD_VALUE;

    const uint64 tableOffset = GetLittle(header + layout->shoff, layout->shoffWidth);
    const size_t entrySize = size_t(GetLittle(header + layout->shentsize, 2));
    uint64 count = GetLittle(header + layout->shnum, 2);
    uint64 namesIndex = GetLittle(header + layout->shstrndx, 2);
    // An ELF file may lawfully have no section table, so this counts as not found rather than as
    // damage.
    if (tableOffset == 0)
        return B_ENTRY_NOT_FOUND;
    // Besides making every field readable, this keeps entrySize above zero for the division below.
    if (entrySize < layout->sectionSize || !Inside(tableOffset, entrySize, fileSize))
        return B_BAD_VALUE;

    // With many sections the real count and the index of the names live in the first entry.
    std::string table(entrySize, '\0');
    if (!ReadExactly(file, tableOffset, &table[0], entrySize))
        return B_BAD_VALUE;
    const Section first = SectionAt(table, *layout, entrySize, 0);
    if (count == 0)
        count = first.size;
    if (namesIndex == SHN_XINDEX)
        namesIndex = first.link;
    // The count is limited by division before it is multiplied, so the product cannot wrap. With
    // 64-byte entries the limit is 65536 sections.
    if (count == 0 || count > kMaxTableSize / entrySize ||
        !Inside(tableOffset, count * entrySize, fileSize) || namesIndex >= count)
        return B_BAD_VALUE;
    table.resize(count * entrySize);
    if (!ReadExactly(file, tableOffset, &table[0], table.size()))
        return B_BAD_VALUE;

    const Section names = SectionAt(table, *layout, entrySize, namesIndex);
    // The size is capped before the allocation, so a false claim cannot demand huge memory.
    if (names.type != SHT_STRTAB || names.size > AppResources::kMaxSize ||
        !Inside(names.offset, names.size, fileSize))
        return B_BAD_VALUE;
    std::string nameTable(size_t(names.size), '\0');
    if (!nameTable.empty() && !ReadExactly(file, names.offset, &nameTable[0], nameTable.size()))
        return B_BAD_VALUE;

    // The comparison below takes in the terminating zero, so ".text" does not match ".text.hot".
    // The first section with the name decides the result.
    const size_t nameLength = strlen(name);
    for (uint64 index = 0; index < count; index++) {
        const Section section = SectionAt(table, *layout, entrySize, index);
        // The name must end inside the table, at its terminating zero.
        if (section.name >= nameTable.size() || nameTable.size() - section.name <= nameLength ||
            nameTable.compare(section.name, nameLength + 1, std::string(name, nameLength + 1)) != 0)
            continue;
        // Such a section occupies no bytes in the file, so its offset and size describe nothing
        // that could be read.
        if (section.type == SHT_NOBITS)
            return B_ENTRY_NOT_FOUND;
        if (!Inside(section.offset, section.size, fileSize))
            return B_BAD_VALUE;
        if (section.size > AppResources::kMaxSize)
            return B_BAD_DATA;
        contents->resize(size_t(section.size));
        // An empty section is a success with empty contents and needs no read.
        if (!contents->empty() &&
            !ReadExactly(file, section.offset, &(*contents)[0], contents->size())) {
            // A failed read may have stored some bytes already; they must not reach the caller.
            contents->clear();
            return B_BAD_VALUE;
        }
        return B_OK;
    }
    return B_ENTRY_NOT_FOUND;
}
