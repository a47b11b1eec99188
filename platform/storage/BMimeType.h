// A MIME type and what the desktop knows of it: its preferred application and the rules that
// recognise its files by content and by name.
#pragma once

#include <string>

#include "platform/storage/StorageDefs.h"

class BMessage;

// The facts live in a small store of this user's ($XDG_DATA_HOME/<folder>/mime, one file per
// type), read by MimeSniffer when a file carries no type attribute. The store is ours: the
// desktop's own database is described by the installed shared-mime-info file.
class BMimeType
{
public:
    BMimeType();
    explicit BMimeType(const char* type);
    ~BMimeType() = default;

    // B_BAD_VALUE for a text that is not a type: "super" or "super/sub", each of letters, digits
    // and ! # $ & ^ _ . + -, shorter than B_MIME_TYPE_LENGTH.
    status_t SetTo(const char* type);
    void Unset();
    status_t InitCheck() const { return fStatus; }
    const char* Type() const { return fStatus == B_OK ? fType.c_str() : nullptr; }
    bool IsValid() const { return fStatus == B_OK; }
    static bool IsValid(const char* type);

    // Whether the store knows anything of the type; Delete forgets all of it.
    bool IsInstalled() const;
    status_t Delete();

    // A null signature removes the preferred application. The signature buffer holds
    // B_MIME_TYPE_LENGTH characters; B_ENTRY_NOT_FOUND when none is set.
    status_t SetPreferredApp(const char* signature, app_verb verb = B_OPEN);
    status_t GetPreferredApp(char* signature, app_verb verb = B_OPEN) const;

    // A content rule: one or more clauses `offset "bytes"` joined by `|`, any of which
    // recognises a file; the bytes know the escapes \\ \" \0 \n \t and \xHH. For example
    // `0 "1.0.0\0"`. A rule that does not parse is refused with B_BAD_VALUE. A null or empty
    // rule removes it.
    status_t SetSnifferRule(const char* rule);
    status_t GetSnifferRule(std::string* rule) const;
    // Checks a rule's form; the error says what is wrong with it.
    static status_t CheckSnifferRule(const char* rule, std::string* error);

    // Name patterns (shell globs, matched regardless of case) under the string field "globs";
    // a null message or one without patterns removes them.
    status_t SetGlobs(const BMessage* globs);
    status_t GetGlobs(BMessage* globs) const;

private:
    std::string fType;
    status_t fStatus;
};
