// File utilities of the in-house kit.
#include "foundation/LibFiles.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "TallisConfig.h"
#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/interface/BAlert.h"
#include "platform/storage/BEntry.h"
#include "platform/storage/BNode.h"
#include "platform/storage/BNodeInfo.h"
#include "platform/storage/entry_paths.h"

namespace {

// Independent helpers over the platform's storage and alert classes; those with a result report
// failure as an empty, zero or false one instead of an error code. The two private functions work
// on UTF-8 by recognising continuation bytes (10xxxxxx): one trims what LibError shows, the other
// measures the name in LibGetFilePath. LibSetFileType and LibGetWorkingDirectory ask be_app about
// the running program and have a fallback when it cannot answer.
const size_t kErrorBufferSize = 512;

// Cuts a UTF-8 text back to the start of the character that the cut fell into, so that a
// text too long for its buffer never ends in half a character.
void cut_to_whole_character(char* text)
{
    // Text ending in E2 82, the first two bytes of a three-byte character, steps back over 82 to
    // the lead E2, which needs 3 bytes but has 2, so the end moves onto E2. With the third byte
    // present nothing is cut.
    size_t length = strlen(text);
    size_t start = length;
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
        start--;
    if (start == 0)
        return;
    const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
    if (lead < 0x80)
        return;
    const size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length - (start - 1) < needed)
        text[start - 1] = '\0';
}

// Counts every byte that is not a continuation byte, so C3 A9 counts as one character.
int32 character_count(const char* text)
{
    int32 count = 0;
    for (const char* p = text; *p != '\0'; p++) {
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80)
            count++;
    }
    return count;
}

} // namespace

void LibError(const char* format, ...)
{
    char text[kErrorBufferSize];
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf returns the length the whole text would have had, so a result of 512 or more means
    // that it was cut.
    const int length = vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    if (length < 0)
        text[0] = '\0';
    else if (size_t(length) >= sizeof(text))
        cut_to_whole_character(text);

    // The alert deletes itself when Go returns, so there is no delete here.
    BAlert* alert = new BAlert("", text, "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
    alert->SetShortcut(0, 'O');
    alert->Go();
}

void LibSetFileType(const char* path, const char* mimeType, const char* preferredApp)
{
    BNode node(path);
    BNodeInfo info(&node);
    info.SetType(mimeType);
    if (preferredApp != nullptr) {
        info.SetPreferredApp(preferredApp, B_OPEN);
        return;
    }
    app_info own;
    if (be_app != nullptr && be_app->GetAppInfo(&own) == B_OK && own.signature[0] != '\0')
        info.SetPreferredApp(own.signature, B_OPEN);
    else
        info.SetPreferredApp(TALLIS_APP_SIGNATURE, B_OPEN);
}

entry_ref LibGetParentRef(const entry_ref& ref)
{
    // Passing false leaves a symbolic link unresolved, so the result is the folder holding the
    // link, not its target's.
    BEntry entry(&ref, false);
    if (entry.InitCheck() != B_OK)
        return entry_ref();
    BPath path;
    BPath parent;
    entry_ref result;
    if (entry.GetPath(&path) != B_OK || path.GetParent(&parent) != B_OK ||
        get_ref_for_path(parent.Path(), &result) != B_OK)
        return entry_ref();
    return result;
}

int32 LibGetFilePath(const BMessage* message, BPath& path)
{
    if (message == nullptr)
        return 0;
    entry_ref directory;
    // The folder is set before the name is looked at, so a return of 0 can still leave the path
    // changed.
    if (message->FindRef("directory", &directory) == B_OK)
        path.SetTo(&directory);
    const char* name = nullptr;
    if (message->FindString("name", &name) != B_OK)
        return 0;
    LibString cleaned(name);
    cleaned.StripSpaces(LibString::Leading);
    cleaned.StripSpaces(LibString::Trailing);
    const int32 length = character_count(cleaned.String());
    if (length > 0)
        path.Append(cleaned.String(), false);
    return length;
}

void LibGetWorkingDirectory(BPath& path)
{
    app_info info;
    if (be_app == nullptr || be_app->GetAppInfo(&info) != B_OK) {
        path.Unset();
        return;
    }
    BPath executable(&info.ref);
    if (executable.InitCheck() != B_OK || executable.GetParent(&path) != B_OK)
        path.Unset();
}

bool LibExists(const char* path)
{
    // access follows symbolic links, so a link whose target is gone counts as absent.
    return path != nullptr && access(path, F_OK) == 0;
}
