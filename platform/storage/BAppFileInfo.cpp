// An application file's resources, read from its ELF section, and its later version records.
#include "platform/storage/BAppFileInfo.h"

#include <cstring>

#include "platform/app/BMessage.h"
#include "platform/storage/AppResources.h"
#include "platform/storage/AppResourcesElf.h"
#include "platform/support/AppIdentity.h"

namespace {

// Answers questions about an application file from two sources: a block of resources parsed once
// when the file is set, and attributes of the file that are read or written afresh at each call.
// SetTo must succeed first, since the getters and SetVersionInfo test fStatus before they touch
// fFile or fResources. Even then the parsed block may be absent, which a getter treats like a
// missing entry. SetVersionInfo writes only the attribute, and GetVersionInfo tries that before
// the block, so a new record is seen without another SetTo.
const type_code kVersionAttrType = 'APPV';

const char* VersionName(version_kind kind)
{
    return kind == B_SYSTEM_VERSION_KIND ? "system" : "app";
}

// The attribute (BNode adds the "user." namespace) that holds a version record set later.
const char* VersionAttrName(version_kind kind)
{
    return kind == B_SYSTEM_VERSION_KIND ? "system_version" : "app_version";
}

// A version_kind can hold any uint32, and the two name functions take every value but the system
// kind for the app kind, so callers must check the kind here first.
bool KnownKind(version_kind kind)
{
    return kind == B_APP_VERSION_KIND || kind == B_SYSTEM_VERSION_KIND;
}

} // namespace

BAppFileInfo::BAppFileInfo() : fFile(nullptr), fStatus(B_NO_INIT) {}

BAppFileInfo::BAppFileInfo(BFile* file) : fFile(nullptr), fStatus(B_NO_INIT)
{
    SetTo(file);
}

BAppFileInfo::~BAppFileInfo() = default;

status_t BAppFileInfo::SetTo(BFile* file)
{
    // What was held before is dropped first, so that a refused file does not leave its
    // predecessor's resources behind.
    fFile = nullptr;
    fResources.reset();
    if (file == nullptr || file->InitCheck() != B_OK)
        return fStatus = B_BAD_VALUE;
    fFile = file;
    // A file that is not an executable, or whose resources are damaged, has none; it is still
    // a file whose version record can be set.
    std::string section;
    if (read_elf_section(file, app_identity().resourceSection.c_str(), &section) == B_OK) {
        // Parsed into a separate object and kept only on success, so fResources is either null or
        // a block that parsed completely.
        std::unique_ptr<AppResources> resources(new AppResources);
        if (resources->Unflatten(section.data(), section.size()) == B_OK)
            fResources = std::move(resources);
    }
    return fStatus = B_OK;
}

status_t BAppFileInfo::GetSignature(char* signature) const
{
    if (fStatus != B_OK)
        return fStatus;
    if (signature == nullptr)
        return B_BAD_VALUE;
    const AppResources::Entry* entry =
        fResources ? fResources->FindKind(AppResources::kSignature, 0) : nullptr;
    // The size must stay below the buffer's length to leave room for the terminator copied along
    // with it. An inner zero byte would end the caller's string early, so such an entry counts as
    // missing.
    if (entry == nullptr || entry->data.empty() || entry->data.size() >= B_MIME_TYPE_LENGTH ||
        entry->data.find('\0') != std::string::npos)
        return B_ENTRY_NOT_FOUND;
    memcpy(signature, entry->data.c_str(), entry->data.size() + 1);
    return B_OK;
}

status_t BAppFileInfo::GetAppFlags(uint32* flags) const
{
    if (fStatus != B_OK)
        return fStatus;
    if (flags == nullptr)
        return B_BAD_VALUE;
    const AppResources::Entry* entry =
        fResources ? fResources->FindKind(AppResources::kAppFlags, 0) : nullptr;
    if (entry == nullptr || entry->data.size() != 4)
        return B_ENTRY_NOT_FOUND;
    // The lowest byte comes first whatever the host's order: 01 02 00 00 gives 0x201, which is
    // 513. Each byte is widened to an unsigned value before its shift, so a high last byte cannot
    // run into a sign bit.
    const uint8* bytes = reinterpret_cast<const uint8*>(entry->data.data());
    *flags =
        uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16 | uint32(bytes[3]) << 24;
    return B_OK;
}

status_t BAppFileInfo::GetSupportedTypes(BMessage* types) const
{
    if (fStatus != B_OK)
        return fStatus;
    if (types == nullptr)
        return B_BAD_VALUE;
    int32 found = 0;
    // The index rises until FindKind has no more entries; without resources the loop does not run
    // at all. Unusable entries are skipped and not counted: one bad entry among three still adds
    // two strings and gives B_OK.
    for (int32 i = 0; fResources; i++) {
        const AppResources::Entry* entry = fResources->FindKind(AppResources::kSupportedType, i);
        if (entry == nullptr)
            break;
        if (entry->data.empty() || entry->data.size() >= B_MIME_TYPE_LENGTH ||
            entry->data.find('\0') != std::string::npos)
            continue;
        types->AddString("types", entry->data.c_str());
        found++;
    }
    return found > 0 ? B_OK : B_ENTRY_NOT_FOUND;
}

status_t BAppFileInfo::GetVersionInfo(version_info* info, version_kind kind) const
{
    if (fStatus != B_OK)
        return fStatus;
    if (info == nullptr || !KnownKind(kind))
        return B_BAD_VALUE;
    // The record set later wins over the one the executable was built with.
    attr_info attr;
    // An attribute of another type or size, or one that fails to read or parse, is no error:
    // control falls through to the built-in record.
    if (fFile->GetAttrInfo(VersionAttrName(kind), &attr) == B_OK && attr.type == kVersionAttrType &&
        attr.size == off_t(AppResources::kVersionSize)) {
        std::string value(AppResources::kVersionSize, '\0');
        const ssize_t got =
            fFile->ReadAttr(VersionAttrName(kind), kVersionAttrType, 0, &value[0], value.size());
        if (got == ssize_t(value.size()) && AppResources::UnflattenVersion(value, info))
            return B_OK;
    }
    const AppResources::Entry* entry =
        fResources ? fResources->Find(AppResources::kVersion, VersionName(kind)) : nullptr;
    if (entry == nullptr || !AppResources::UnflattenVersion(entry->data, info))
        return B_ENTRY_NOT_FOUND;
    return B_OK;
}

status_t BAppFileInfo::SetVersionInfo(const version_info* info, version_kind kind)
{
    if (fStatus != B_OK)
        return fStatus;
    if (info == nullptr || !KnownKind(kind))
        return B_BAD_VALUE;
    const std::string value = AppResources::FlattenVersion(*info);
    const ssize_t written =
        fFile->WriteAttr(VersionAttrName(kind), kVersionAttrType, 0, value.data(), value.size());
    // A negative count is itself the status. A short write carries no status of its own, hence the
    // plain B_ERROR.
    if (written < 0)
        return status_t(written);
    return written == ssize_t(value.size()) ? B_OK : B_ERROR;
}
