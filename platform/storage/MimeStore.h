// This user's store of MIME type facts: one small text file per type.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/storage/MimeSniffer.h"
#include "platform/support/SupportDefs.h"

// One type's facts. An empty record is no record: writing it removes the type's file.
struct MimeRecord
{
    std::string preferredApp;
    std::string snifferRule;
    std::vector<std::string> globs;

    bool Empty() const { return preferredApp.empty() && snifferRule.empty() && globs.empty(); }
};

class MimeStore
{
public:
    // $XDG_DATA_HOME/<folder>/mime (else ~/.local/share/<folder>/mime); made on the first write.
    static std::string Folder();
    // B_ENTRY_NOT_FOUND when the store knows nothing of the type. The type must be valid
    // (BMimeType::IsValid): it names a file of the store.
    static status_t Read(const std::string& type, MimeRecord* record);
    // Replaces the type's file as a whole, crash-safe; an empty record removes it.
    static status_t Write(const std::string& type, const MimeRecord& record);

    struct Entry
    {
        std::string type;
        MimeRecord record;
        // The record's content rule, parsed once as the listing is read (empty when the rule
        // is missing or does not parse).
        std::vector<MimeSniffer::Clause> clauses;
    };
    // Every type of the store, read again once this process has written to it or the folder has
    // changed (a listing made just after a change is read again until the change is older than
    // the coarsest clock tick).
    static std::shared_ptr<const std::vector<Entry>> All();
};
