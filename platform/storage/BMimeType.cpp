// MIME types over this user's store (MimeStore).
#include "platform/storage/BMimeType.h"

#include <cstdio>
#include <cstring>

#include "platform/app/BMessage.h"
#include "platform/storage/MimeSniffer.h"
#include "platform/storage/MimeStore.h"

namespace {

// Checks the form of MIME type names and reads or changes what MimeStore holds for one type. SetTo
// accepts only text that passes the static IsValid, and the methods that use the store go on only
// while fStatus is B_OK. The setters load the type's record, replace one field and write the
// record back, while the getters load it afresh and copy one field out. No part of the record is
// kept in the object between calls.
bool token_char(char c)
{
    // strchr also finds the terminator of its string, so '\0' would count as a token character;
    // the loop in IsValid stops before it passes one.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           strchr("!#$&^_.+-", c) != nullptr;
}

} // namespace

BMimeType::BMimeType() : fStatus(B_NO_INIT) {}

BMimeType::BMimeType(const char* type) : fStatus(B_NO_INIT)
{
    SetTo(type);
}

bool BMimeType::IsValid(const char* type)
{
    // The length limit is strict so that a valid type still fits a B_MIME_TYPE_LENGTH buffer
    // together with its terminator.
    if (type == nullptr || type[0] == '\0' || strlen(type) >= B_MIME_TYPE_LENGTH)
        return false;
    // "text" passes with no slash and "text/plain" with one; "/plain", "text/" and "a/b/c" fail at
    // a slash.
    int slashes = 0;
    for (const char* p = type; *p != '\0'; p++) {
        if (*p == '/') {
            // Neither part may be empty.
            if (++slashes > 1 || p == type || p[1] == '\0')
                return false;
        } else if (!token_char(*p)) {
            return false;
        }
    }
    return true;
}

status_t BMimeType::SetTo(const char* type)
{
    if (!IsValid(type)) {
        // Unset has to come first, since it sets fStatus to B_NO_INIT and would hide the
        // B_BAD_VALUE given next.
        Unset();
        fStatus = B_BAD_VALUE;
        return fStatus;
    }
    fType = type;
    fStatus = B_OK;
    return B_OK;
}

void BMimeType::Unset()
{
    fType.clear();
    fStatus = B_NO_INIT;
}

bool BMimeType::IsInstalled() const
{
    MimeRecord record;
    return fStatus == B_OK && MimeStore::Read(fType, &record) == B_OK;
}

status_t BMimeType::Delete()
{
    if (fStatus != B_OK)
        return fStatus;
    // Writes a default record in place of the stored one; the object itself keeps its type and
    // stays usable.
    return MimeStore::Write(fType, MimeRecord());
}

status_t BMimeType::SetPreferredApp(const char* signature, app_verb verb)
{
    if (fStatus != B_OK)
        return fStatus;
    // Signatures have the form of MIME types, so the same test applies. An empty signature skips
    // it and removes the application, as null does.
    if (verb != B_OPEN || (signature != nullptr && signature[0] != '\0' && !IsValid(signature)))
        return B_BAD_VALUE;
    MimeRecord record;
    // Write takes a whole record, so the stored one is loaded first to carry its sniffer rule and
    // globs along.
    MimeStore::Read(fType, &record);
    record.preferredApp = signature != nullptr ? signature : "";
    return MimeStore::Write(fType, record);
}

status_t BMimeType::GetPreferredApp(char* signature, app_verb verb) const
{
    if (fStatus != B_OK)
        return fStatus;
    if (signature == nullptr || verb != B_OPEN)
        return B_BAD_VALUE;
    MimeRecord record;
    const status_t status = MimeStore::Read(fType, &record);
    if (status != B_OK)
        return status;
    if (record.preferredApp.empty())
        return B_ENTRY_NOT_FOUND;
    snprintf(signature, B_MIME_TYPE_LENGTH, "%s", record.preferredApp.c_str());
    return B_OK;
}

status_t BMimeType::CheckSnifferRule(const char* rule, std::string* error)
{
    // The parsed clauses are dropped; only the status and the error text matter here.
    std::vector<MimeSniffer::Clause> clauses;
    return MimeSniffer::ParseRule(rule, &clauses, error);
}

status_t BMimeType::SetSnifferRule(const char* rule)
{
    if (fStatus != B_OK)
        return fStatus;
    const bool removing = rule == nullptr || rule[0] == '\0';
    if (!removing && CheckSnifferRule(rule, nullptr) != B_OK)
        return B_BAD_VALUE;
    MimeRecord record;
    MimeStore::Read(fType, &record);
    record.snifferRule = removing ? "" : rule;
    return MimeStore::Write(fType, record);
}

status_t BMimeType::GetSnifferRule(std::string* rule) const
{
    if (fStatus != B_OK)
        return fStatus;
    if (rule == nullptr)
        return B_BAD_VALUE;
    MimeRecord record;
    const status_t status = MimeStore::Read(fType, &record);
    if (status != B_OK)
        return status;
    if (record.snifferRule.empty())
        return B_ENTRY_NOT_FOUND;
    *rule = record.snifferRule;
    return B_OK;
}

status_t BMimeType::SetGlobs(const BMessage* globs)
{
    if (fStatus != B_OK)
        return fStatus;
    MimeRecord record;
    MimeStore::Read(fType, &record);
    record.globs.clear();
    const char* glob = nullptr;
    for (int32 i = 0; globs != nullptr && globs->FindString("globs", i, &glob) == B_OK; i++) {
        // An empty pattern ends the call before the write, so the stored globs stay as they were,
        // even if earlier patterns were good.
        if (glob[0] == '\0')
            return B_BAD_VALUE;
        record.globs.push_back(glob);
    }
    return MimeStore::Write(fType, record);
}

status_t BMimeType::GetGlobs(BMessage* globs) const
{
    if (fStatus != B_OK)
        return fStatus;
    if (globs == nullptr)
        return B_BAD_VALUE;
    MimeRecord record;
    const status_t status = MimeStore::Read(fType, &record);
    if (status != B_OK)
        return status;
    // Clears old patterns so that a reused message does not collect them. A record without globs
    // gives B_OK and no field, unlike the other getters.
    globs->RemoveName("globs");
    for (const std::string& glob : record.globs)
        globs->AddString("globs", glob.c_str());
    return B_OK;
}
