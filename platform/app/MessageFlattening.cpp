// The byte form of messages, and their printout.
//
// Layout, every number in the machine's byte order:
//   uint32 magic 'TMSG', uint32 what, uint8 dropped, 4 floats drop point and offset,
//   uint32 field count, then per field:
//   uint32 type, uint32 name length, the name's bytes, uint8 kind, uint32 entry count, and
//   - fixed-size entries: uint32 entry size, then the entries' bytes back to back;
//   - other entries: per entry uint32 size and its bytes (a nested message in its byte form).
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/app/BMessage.h"
#include "platform/app/MessageField.h"

namespace {

// Turns messages into bytes and back, and prints them. Writing runs one routine twice: first with
// a writer that has no buffer, to learn the size, then with the caller's buffer, so both passes
// count alike. Reading works on a bounded view of the bytes, checks each length before using it,
// and builds a separate message that replaces the target only when the whole read succeeds. Nested
// messages go through the same routines recursively, and the printout relies on the per-type sizes
// and terminators that reading enforces.
const uint32 kMagic = B_FOUR_CHAR('T', 'M', 'S', 'G');
// Nesting deeper than this is refused when reading, so that hostile bytes cannot exhaust the
// stack.
const int kDeepestNesting = 32;

// Position advances even when nothing is copied, so one class serves for measuring and for
// writing. It never goes back, so after one value fails to fit, later ones are not copied either.
class Writer
{
public:
    Writer(char* buffer, size_t size) : fBuffer(buffer), fSize(size), fPosition(0) {}

    void Bytes(const void* data, size_t size)
    {
        // An empty entry may have no storage at all.
        if (size == 0)
            return;
        if (fBuffer != nullptr && fPosition + size <= fSize)
            memcpy(fBuffer + fPosition, data, size);
        fPosition += size;
    }
    template <typename T> void Value(T value) { Bytes(&value, sizeof(value)); }
    size_t Position() const { return fPosition; }
    bool Fits() const { return fPosition <= fSize; }

private:
    char* fBuffer;
    size_t fSize;
    size_t fPosition;
};

// Keeps fPosition <= fSize at all times: every advance is checked first, so Left() cannot wrap
// around.
class Reader
{
public:
    Reader(const char* buffer, size_t size) : fBuffer(buffer), fSize(size), fPosition(0) {}

    bool Bytes(void* data, size_t size)
    {
        // Comparing with the remainder avoids adding an untrusted size to the position. With 10
        // bytes and position 8, a size of 3 is refused because only 2 are left, and the position
        // stays at 8.
        if (size > fSize - fPosition)
            return false;
        if (size == 0)
            return true;
        memcpy(data, fBuffer + fPosition, size);
        fPosition += size;
        return true;
    }
    template <typename T> bool Value(T* value) { return Bytes(value, sizeof(T)); }
    // Valid for Left() bytes only; callers compare a length with Left() before reading here, then
    // call Skip.
    const char* Here() const { return fBuffer + fPosition; }
    bool Skip(size_t size)
    {
        if (size > fSize - fPosition)
            return false;
        fPosition += size;
        return true;
    }
    size_t Left() const { return fSize - fPosition; }

private:
    const char* fBuffer;
    size_t fSize;
    size_t fPosition;
};

// Searches nested messages at every level and stops at the first pointer field found.
bool holds_pointers(const BMessage& message)
{
    char* name;
    type_code type;
    int32 count;
    for (int32 i = 0; message.GetInfo(B_ANY_TYPE, i, &name, &type, &count) == B_OK; i++) {
        if (type == B_POINTER_TYPE)
            return true;
        if (type != B_MESSAGE_TYPE)
            continue;
        for (int32 j = 0; j < count; j++) {
            BMessage nested;
            message.FindMessage(name, j, &nested);
            if (holds_pointers(nested))
                return true;
        }
    }
    return false;
}

} // namespace

// Reading and writing reach into the fields; the message names this struct its friend.
struct MessageBytes
{
    // With a writer on a null buffer, only measures.
    static void Write(const BMessage& message, Writer& out)
    {
        // A message without fields takes 29 bytes: 4 + 4 + 1 + 16 + 4. An int32 field named "a"
        // with one entry adds 22: type 4, name length 4, name 1, kind 1, count 4, entry size 4,
        // entry 4.
        out.Value(kMagic);
        out.Value(message.what);
        out.Value(uint8(message.fDropped ? 1 : 0));
        out.Value(message.fDropPoint.x);
        out.Value(message.fDropPoint.y);
        out.Value(message.fDropOffset.x);
        out.Value(message.fDropOffset.y);
        out.Value(uint32(message.fFields.size()));
        for (const BMessage::Field& field : message.fFields) {
            out.Value(field.type);
            out.Value(uint32(field.name.size()));
            out.Bytes(field.name.data(), field.name.size());
            out.Value(uint8(field.kind));
            out.Value(uint32(field.Count()));
            switch (field.kind) {
            case BMessage::Field::kFixed:
                out.Value(uint32(field.itemSize));
                out.Bytes(field.fixed.data(), field.fixed.size());
                break;
            case BMessage::Field::kVariable:
                for (const std::vector<uint8>& item : field.items) {
                    out.Value(uint32(item.size()));
                    out.Bytes(item.data(), item.size());
                }
                break;
            case BMessage::Field::kMessage:
                for (const BMessage& nested : field.messages) {
                    // The size has to precede the bytes, so the nested message is measured before
                    // it is written.
                    out.Value(uint32(nested.FlattenedSize()));
                    Write(nested, out);
                }
                break;
            }
        }
    }

    static bool ValidItem(type_code type, const std::vector<uint8>& item)
    {
        // Exactly one zero is allowed, at the very end: "ab\0" passes, while "a\0b\0" fails
        // because memchr stops at index 1 and the last byte is at index 3. The empty test must
        // come first, since back() needs an element.
        if (type == B_STRING_TYPE || type == B_MIME_STRING_TYPE)
            return !item.empty() && item.back() == 0 &&
                   memchr(item.data(), 0, item.size()) == &item.back();
        if (type == B_REF_TYPE) {
            entry_ref ref;
            return message_ref_from_bytes(item, &ref);
        }
        return true;
    }

    // Collects one field in a local object and appends it only when every check has passed; nested
    // entries lead back to Read one level deeper.
    static bool ReadField(Reader& in, BMessage* message, int depth)
    {
        BMessage::Field field;
        uint32 nameLength, count;
        uint8 kind;
        if (!in.Value(&field.type) || !in.Value(&nameLength) || nameLength > in.Left())
            return false;
        field.name.assign(in.Here(), nameLength);
        in.Skip(nameLength);
        // A zero inside the name would cut it short wherever it is used as a C string, as in
        // PrintToStream.
        if (field.name.find('\0') != std::string::npos || !in.Value(&kind) || !in.Value(&count))
            return false;
        // Pointer fields are refused here just as Flatten refuses to write them.
        if (count == 0 || field.type == B_POINTER_TYPE || field.type == B_ANY_TYPE)
            return false;
        // The range test precedes the cast to Kind. The second test makes the stored kind agree
        // with the type, as later code picks the container to read from it.
        if (kind > BMessage::Field::kMessage ||
            kind != message_kind(field.type, kind == BMessage::Field::kFixed))
            return false;
        field.kind = BMessage::Field::Kind(kind);
        for (const BMessage::Field& other : message->fFields) {
            if (other.name == field.name)
                return false;
        }

        if (field.kind == BMessage::Field::kFixed) {
            uint32 itemSize;
            // Count() divides by the entry size, so zero must not get through.
            if (!in.Value(&itemSize) || itemSize == 0)
                return false;
            // For types of known size the entries must match it exactly, because PrintToStream
            // copies that many bytes from each one.
            size_t known = message_fixed_size(field.type);
            if (known != 0 && itemSize != known)
                return false;
            // The product needs 64 bits: 65536 entries of 65536 bytes would come out as 0 in 32
            // bits and pass the length test.
            uint64 total = uint64(itemSize) * count;
            if (total > in.Left())
                return false;
            field.itemSize = itemSize;
            field.fixed.assign(in.Here(), in.Here() + total);
            in.Skip(size_t(total));
        } else {
            // Nothing is reserved from count, which is still unproven; a false count fails once
            // the bytes run out, as each entry takes at least its 4-byte size.
            for (uint32 i = 0; i < count; i++) {
                uint32 size;
                if (!in.Value(&size) || size > in.Left())
                    return false;
                if (field.kind == BMessage::Field::kVariable) {
                    std::vector<uint8> item(in.Here(), in.Here() + size);
                    if (!ValidItem(field.type, item))
                        return false;
                    field.items.push_back(std::move(item));
                } else {
                    // The nested reader sees only this entry's bytes and must use them all. It has
                    // its own position, so the outer reader still skips the entry afterwards.
                    Reader nested(in.Here(), size);
                    BMessage inner;
                    if (!Read(nested, &inner, depth + 1) || nested.Left() != 0)
                        return false;
                    field.messages.push_back(std::move(inner));
                }
                in.Skip(size);
            }
        }
        message->fFields.push_back(std::move(field));
        return true;
    }

    static bool Read(Reader& in, BMessage* message, int depth)
    {
        // The outermost message has depth 0, so 32 levels of nesting below it are accepted.
        if (depth > kDeepestNesting)
            return false;
        uint32 magic, fieldCount;
        uint8 dropped;
        if (!in.Value(&magic) || magic != kMagic || !in.Value(&message->what) ||
            !in.Value(&dropped) || dropped > 1)
            return false;
        message->fDropped = dropped == 1;
        if (!in.Value(&message->fDropPoint.x) || !in.Value(&message->fDropPoint.y) ||
            !in.Value(&message->fDropOffset.x) || !in.Value(&message->fDropOffset.y) ||
            !in.Value(&fieldCount))
            return false;
        for (uint32 i = 0; i < fieldCount; i++) {
            if (!ReadField(in, message, depth))
                return false;
        }
        return true;
    }
};

ssize_t BMessage::FlattenedSize() const
{
    Writer measure(nullptr, 0);
    MessageBytes::Write(*this, measure);
    return ssize_t(measure.Position());
}

status_t BMessage::Flatten(char* buffer, ssize_t size) const
{
    if (buffer == nullptr || size < 0)
        return B_BAD_VALUE;
    // A pointer means nothing in another process.
    if (holds_pointers(*this))
        return B_BAD_TYPE;
    // A larger buffer is fine; the bytes past the message are left untouched.
    if (size < FlattenedSize())
        return B_BAD_VALUE;
    Writer out(buffer, size_t(size));
    MessageBytes::Write(*this, out);
    return B_OK;
}

status_t BMessage::Unflatten(const char* buffer, ssize_t size)
{
    if (buffer == nullptr || size < 0)
        return B_BAD_VALUE;
    Reader in(buffer, size_t(size));
    // Reading into a local message leaves this one unchanged when the bytes turn out to be bad
    // halfway through.
    BMessage result;
    if (!MessageBytes::Read(in, &result, 0))
        return B_BAD_DATA;
    *this = std::move(result);
    return B_OK;
}

static void print_code(uint32 code)
{
    // Takes the highest byte first, so 0x41424344 prints as 'ABCD', while 1 has unprintable bytes
    // and prints as 0x00000001.
    char text[4] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
    bool printable = true;
    // The cast matters: isprint is undefined for negative values other than EOF, which a signed
    // char above 127 would give.
    for (char c : text)
        printable = printable && isprint(uint8(c));
    if (printable)
        printf("'%.4s'", text);
    else
        printf("0x%08" PRIx32, code);
}

void BMessage::PrintToStream() const
{
    printf("BMessage(");
    print_code(what);
    printf(")%s {\n", fDropped ? " dropped" : "");
    for (const Field& field : fFields) {
        for (int32 i = 0; i < field.Count(); i++) {
            printf("    %s[%" PRId32 "], type ", field.name.c_str(), i);
            print_code(field.type);
            printf(": ");
            // Stays null for entries kept outside the byte array; the number cases below depend on
            // their types being stored as fixed-size entries.
            const uint8* fixed = field.kind == Field::kFixed
                                     ? field.fixed.data() + size_t(i) * field.itemSize
                                     : nullptr;
            switch (field.type) {
            case B_INT8_TYPE:
                printf("%d\n", int(int8(*fixed)));
                break;
            case B_BOOL_TYPE:
                printf("%s\n", *fixed != 0 ? "true" : "false");
                break;
            case B_INT16_TYPE: {
                int16 value;
                // Copying out of the byte array avoids assumptions about alignment and aliasing
                // that a pointer cast would make.
                memcpy(&value, fixed, sizeof(value));
                printf("%d\n", int(value));
                break;
            }
            case B_INT32_TYPE: {
                int32 value;
                memcpy(&value, fixed, sizeof(value));
                printf("%" PRId32 "\n", value);
                break;
            }
            case B_INT64_TYPE: {
                int64 value;
                memcpy(&value, fixed, sizeof(value));
                printf("%" PRId64 "\n", value);
                break;
            }
            case B_FLOAT_TYPE:
            case B_DOUBLE_TYPE: {
                double value;
                if (field.type == B_FLOAT_TYPE) {
                    float single;
                    memcpy(&single, fixed, sizeof(single));
                    value = single;
                } else {
                    memcpy(&value, fixed, sizeof(value));
                }
                // %g keeps six significant digits, so 1234567 prints as 1.23457e+06.
                printf("%g\n", value);
                break;
            }
            case B_STRING_TYPE:
            case B_MIME_STRING_TYPE:
                // Printing as a C string relies on the terminating zero being stored with the
                // entry.
                printf("\"%s\"\n", reinterpret_cast<const char*>(field.items[i].data()));
                break;
            case B_REF_TYPE: {
                entry_ref ref;
                message_ref_from_bytes(field.items[i], &ref);
                printf("device %" PRId64 ", directory %" PRId64 ", \"%s\"\n", int64(ref.device),
                       int64(ref.directory), ref.name != nullptr ? ref.name : "");
                break;
            }
            case B_MESSAGE_TYPE:
                // The nested message prints its own header and closing brace, with its fields at
                // the same indentation as the outer ones.
                field.messages[i].PrintToStream();
                break;
            default:
                printf("%zu bytes\n",
                       field.kind == Field::kFixed ? field.itemSize : field.items[i].size());
                break;
            }
        }
    }
    printf("}\n");
}
