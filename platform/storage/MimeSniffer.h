// Guesses a file's MIME type from its name and its first bytes, for files that carry no type.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/support/SupportDefs.h"

class MimeSniffer
{
public:
    // How many leading bytes of a file the content rules may look at.
    static const size_t kHeadLength = 64;

    // Content rules come first, then name patterns (matched regardless of case). The type buffer
    // holds B_MIME_TYPE_LENGTH characters. B_ENTRY_NOT_FOUND when no rule matches.
    static status_t Sniff(const char* leafName, const void* head, size_t headLength, char* type);

    // Sniffs the regular file that the descriptor (O_PATH or open) names, reading its head
    // without blocking; any other kind of node only by its name.
    static status_t SniffNode(int fd, char* type);

    // One clause of a content rule: these bytes at this offset.
    struct Clause
    {
        size_t offset;
        std::string bytes;
    };
    // Parses a content rule (see BMimeType::SetSnifferRule). Every clause must lie within the
    // head; on failure the error says why.
    static status_t ParseRule(const char* rule, std::vector<Clause>* clauses, std::string* error);
};
