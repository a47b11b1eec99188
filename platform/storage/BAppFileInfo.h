// An application file's resources: its signature, flags, supported types, version and icons.
#pragma once

#include <memory>

#include "platform/storage/BFile.h"
#include "platform/support/SupportDefs.h"

class AppResources;
class BBitmap;
class BMessage;

// Which of a file's two version records is meant.
enum version_kind : uint32
{
    B_APP_VERSION_KIND = 0,
    B_SYSTEM_VERSION_KIND = 1,
};

// The varieties of a version record, from the first development build to the final release.
enum : uint32
{
    B_VERSION_DEVELOPMENT = 0,
    B_VERSION_ALPHA = 1,
    B_VERSION_BETA = 2,
    B_VERSION_GAMMA = 3,
    B_VERSION_GOLDEN_MASTER = 4,
    B_VERSION_FINAL = 5,
};

// An icon's size, which is also its width and height in pixels.
enum icon_size : int32
{
    B_MINI_ICON = 16,
    B_LARGE_ICON = 32,
};

struct version_info
{
    uint32 major;
    uint32 middle;
    uint32 minor;
    uint32 variety;
    uint32 internal;
    char short_info[64];
    char long_info[256];
};

// The resources are read from the program's resource section (AppIdentity.h) of an ELF executable
// (64-bit or 32-bit, little-endian), found through its section headers; any other file, or an
// executable without the section, simply has none. A version record set later lives in an extended
// attribute of the file ("user.app_version", "user.system_version") and is read in preference
// to the one the executable was built with. Nothing else is ever written: the bytes of a
// running executable cannot be (Linux refuses with ETXTBSY), so the file may be open read-only.
class BAppFileInfo
{
public:
    BAppFileInfo();
    // The file stays the caller's and must outlive this object.
    explicit BAppFileInfo(BFile* file);
    ~BAppFileInfo();

    BAppFileInfo(const BAppFileInfo&) = delete;
    BAppFileInfo& operator=(const BAppFileInfo&) = delete;

    // B_OK for an open file, with or without resources; B_BAD_VALUE for none.
    status_t SetTo(BFile* file);
    status_t InitCheck() const { return fStatus; }

    // Each getter gives B_NO_INIT before a successful SetTo, B_BAD_VALUE for a null argument
    // and B_ENTRY_NOT_FOUND when the file does not hold what is asked.

    // The buffer holds B_MIME_TYPE_LENGTH characters.
    status_t GetSignature(char* signature) const;
    status_t GetAppFlags(uint32* flags) const;
    // Adds every supported type as a string "types", in the order of the resources.
    status_t GetSupportedTypes(BMessage* types) const;

    status_t GetVersionInfo(version_info* info, version_kind kind) const;
    // Writes the record to the file's attribute; the executable's own record stays as built.
    status_t SetVersionInfo(const version_info* info, version_kind kind);

    // The application's icon, or the icon it carries for a document type, into a B_CMAP8 bitmap
    // of exactly the size asked (16 x 16 or 32 x 32); B_BAD_VALUE for another bitmap. Built
    // with the interface kit (BAppFileInfoIcons.cpp), whose bitmaps they fill.
    status_t GetIcon(BBitmap* icon, icon_size size) const;
    status_t GetIconForType(const char* type, BBitmap* icon, icon_size size) const;

private:
    status_t CopyIcon(const char* owner, BBitmap* icon, icon_size size) const;

    BFile* fFile;
    status_t fStatus;
    std::unique_ptr<AppResources> fResources;
};
