// The application's version: the text of an application file's version record, and stamping
// the running executable's record.
#include "foundation/LibFiles.h"

#include <cstdio>
#include <cstring>

#include "platform/app/BApplication.h"
#include "platform/storage/BAppFileInfo.h"
#include "platform/storage/BFile.h"

namespace {

// The text appended to the numbers for each variety; the final release has none, nor has a
// variety this program does not know.
const char* VarietySuffix(uint32 variety)
{
    switch (variety) {
    case B_VERSION_DEVELOPMENT:
        return " Dev";
    case B_VERSION_ALPHA:
        return " Alpha";
    case B_VERSION_BETA:
        return " Beta";
    case B_VERSION_GAMMA:
        return " Gamma";
    case B_VERSION_GOLDEN_MASTER:
        return " Gold";
    default:
        return "";
    }
}

// Opens the running application's executable read-only: only its attributes are ever
// written, so it needs no write access (which Linux refuses for a running executable).
status_t OpenOwnExecutable(BFile* file)
{
    app_info info;
    if (be_app == nullptr || be_app->GetAppInfo(&info) != B_OK)
        return B_NO_INIT;
    return file->SetTo(&info.ref, B_READ_ONLY);
}

void CopyCut(char* field, size_t size, const char* text)
{
    memset(field, 0, size);
    if (text != nullptr)
        memcpy(field, text, strnlen(text, size - 1));
}

} // namespace

LibString LibGetAppVersion(const char* path)
{
    BFile file;
    const status_t status =
        path != nullptr ? file.SetTo(path, B_READ_ONLY) : OpenOwnExecutable(&file);
    if (status != B_OK)
        return LibString("");
    BAppFileInfo appFile(&file);
    version_info info;
    if (appFile.GetVersionInfo(&info, B_APP_VERSION_KIND) != B_OK) {
        file.Unset();
        return LibString("");
    }
    char text[64];
    snprintf(text, sizeof(text), "%u.%u.%u%s", unsigned(info.major), unsigned(info.middle),
             unsigned(info.minor), VarietySuffix(info.variety));
    file.Unset();
    return LibString(text);
}

void LibSetAppVersion(const unsigned long& major, const unsigned long& middle,
                      const unsigned long& minor, const char* shortInfo, const char* longInfo,
                      const unsigned long& variety, const unsigned long& internal)
{
    BFile file;
    if (OpenOwnExecutable(&file) != B_OK)
        return;
    BAppFileInfo appFile(&file);
    version_info info;
    info.major = uint32(major);
    info.middle = uint32(middle);
    info.minor = uint32(minor);
    info.variety = uint32(variety);
    info.internal = uint32(internal);
    CopyCut(info.short_info, sizeof(info.short_info), shortInfo);
    CopyCut(info.long_info, sizeof(info.long_info), longInfo);
    appFile.SetVersionInfo(&info, B_APP_VERSION_KIND);
}
