// The storage of one named field of a message, shared by the message's accessors and its byte
// form.
#pragma once

#include <string>
#include <vector>

#include "platform/app/BMessage.h"

// Entries are stored contiguously per field, so reading the n-th entry costs the same for every
// n: fixed-size entries side by side in one byte array, others one byte array each, nested
// messages as message objects.
struct BMessage::Field
{
    enum Kind : uint8
    {
        kFixed = 0,
        kVariable = 1,
        kMessage = 2
    };

    std::string name;
    type_code type = 0;
    Kind kind = kFixed;
    size_t itemSize = 0;
    std::vector<uint8> fixed;
    std::vector<std::vector<uint8>> items;
    std::vector<BMessage> messages;

    int32 Count() const
    {
        switch (kind) {
        case kFixed:
            return int32(fixed.size() / itemSize);
        case kVariable:
            return int32(items.size());
        case kMessage:
            return int32(messages.size());
        }
        return 0;
    }
};

// The size of an entry of the types whose entries have one, 0 for the others.
size_t message_fixed_size(type_code type);
// How the entries of a type are stored when the adder does not say.
BMessage::Field::Kind message_kind(type_code type, bool isFixedSize);

// The byte form of an entry_ref entry: device and directory as int64, then the name with its
// terminating zero (nothing for a reference without a name).
std::vector<uint8> message_ref_bytes(const entry_ref& ref);
bool message_ref_from_bytes(const std::vector<uint8>& bytes, entry_ref* ref);
