// The resources of an application as one flat block: what the resource compiler writes into an
// executable and what BAppFileInfo reads back from it.
#pragma once

#include <string>
#include <vector>

#include "platform/storage/BAppFileInfo.h"
#include "platform/support/SupportDefs.h"

// The block, every number little-endian:
//   header  "TRSC", uint32 format version (1), uint32 entry count, uint32 block size
//   entry   uint32 kind, uint32 name length, uint32 data length, the name, the data, then zeros
//           up to a multiple of four bytes
// Names and texts are stored without a terminating zero. The block comes from outside (any
// file may be handed to BAppFileInfo), so reading checks every length against what is left.
class AppResources
{
public:
    // The kinds of entry. An icon's name is the MIME type it stands for, empty for the
    // application itself; a version's is "app" or "system"; the other kinds have no name.
    static constexpr type_code kSignature = 'MSIG';
    static constexpr type_code kAppFlags = 'APPF';
    static constexpr type_code kSupportedType = 'MSUP';
    static constexpr type_code kVersion = 'APPV';
    static constexpr type_code kLargeIcon = 'ICON';
    static constexpr type_code kMiniIcon = 'MICN';

    static constexpr uint32 kFormatVersion = 1;
    static constexpr size_t kHeaderSize = 16;
    // The size of a flattened version record: five numbers and the two texts.
    static constexpr size_t kVersionSize = 5 * 4 + 64 + 256;
    // No block of resources is larger; a bigger claim is damage, not data.
    static constexpr size_t kMaxSize = 16 * 1024 * 1024;

    struct Entry
    {
        type_code kind;
        std::string name;
        std::string data;
    };

    void Add(type_code kind, const std::string& name, const std::string& data);
    std::string Flatten() const;
    // Replaces the entries by those of the block; B_BAD_DATA (and no entries) when the block
    // is damaged anywhere. Bytes after the block's own size are ignored.
    status_t Unflatten(const void* data, size_t size);

    // The index-th entry of that kind and name, or null.
    const Entry* Find(type_code kind, const std::string& name, int32 index = 0) const;
    // The index-th entry of that kind whatever its name, or null.
    const Entry* FindKind(type_code kind, int32 index) const;
    int32 CountEntries() const { return int32(fEntries.size()); }

    static std::string FlattenVersion(const version_info& info);
    // False when the bytes are not a version record; the texts always come back terminated.
    static bool UnflattenVersion(const std::string& data, version_info* info);

private:
    std::vector<Entry> fEntries;
};
