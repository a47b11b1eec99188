// Message fields: adding, finding, replacing and removing typed entries.
#include "platform/app/BMessage.h"

#include <cstring>

#include "platform/app/MessageField.h"

// Keeps a message's data as a list of named fields, each with one type and its entries. Entries
// are stored in one of three ways: packed end to end for fixed sizes, as separate byte vectors for
// variable sizes, or as whole nested messages. The adders go through FieldFor, which finds or
// creates the field; finders, replacers and RemoveData go through FindField, which checks name,
// type and index and picks the error. Pointers handed out by FindString and FindData lead into the
// message's own storage, so they hold only until the message is next changed.
size_t message_fixed_size(type_code type)
{
    switch (type) {
    case B_INT8_TYPE:
    case B_BOOL_TYPE:
        return 1;
    case B_INT16_TYPE:
        return 2;
    case B_INT32_TYPE:
    case B_FLOAT_TYPE:
    case B_RGB_COLOR_TYPE:
        return 4;
    case B_INT64_TYPE:
    case B_DOUBLE_TYPE:
    case B_POINTER_TYPE:
    case B_POINT_TYPE:
        return 8;
    case B_RECT_TYPE:
        return 16;
    default:
        // Zero means that no size is fixed for the type here; AddData then accepts the caller's
        // byte count as the entry size.
        return 0;
    }
}

// Chooses the storage for a type. The caller's isFixedSize counts only for types not known here: a
// string stays variable and an int32 stays fixed whatever the flag says, so AddData and the typed
// adders put the same type into the same kind of field.
BMessage::Field::Kind message_kind(type_code type, bool isFixedSize)
{
    if (type == B_MESSAGE_TYPE)
        return BMessage::Field::kMessage;
    if (type == B_STRING_TYPE || type == B_MIME_STRING_TYPE || type == B_REF_TYPE)
        return BMessage::Field::kVariable;
    if (message_fixed_size(type) != 0)
        return BMessage::Field::kFixed;
    return isFixedSize ? BMessage::Field::kFixed : BMessage::Field::kVariable;
}

// Lays a ref out as two 64-bit numbers, device then directory, followed by the name with its
// terminator. A name "ab" gives 16 + 3 = 19 bytes. A null name gives exactly 16 and an empty one
// 17, so the two can be told apart when read back.
std::vector<uint8> message_ref_bytes(const entry_ref& ref)
{
    // Widened to int64 so that the layout does not depend on the platform's sizes of dev_t and
    // ino_t.
    int64 numbers[2] = {int64(ref.device), int64(ref.directory)};
    size_t nameSize = ref.name != nullptr ? strlen(ref.name) + 1 : 0;
    std::vector<uint8> bytes(sizeof(numbers) + nameSize);
    memcpy(bytes.data(), numbers, sizeof(numbers));
    if (nameSize != 0)
        memcpy(bytes.data() + sizeof(numbers), ref.name, nameSize);
    return bytes;
}

// The reverse of message_ref_bytes. The bytes may have come in through AddData, which does not
// check their layout, so the form is tested here and ref is left untouched when it does not fit.
bool message_ref_from_bytes(const std::vector<uint8>& bytes, entry_ref* ref)
{
    int64 numbers[2];
    if (bytes.size() < sizeof(numbers))
        return false;
    // Without a terminator as the last byte, reading the name as a C string would run past the end
    // of the vector.
    if (bytes.size() > sizeof(numbers) && bytes.back() != 0)
        return false;
    memcpy(numbers, bytes.data(), sizeof(numbers));
    const char* name = bytes.size() > sizeof(numbers)
                           ? reinterpret_cast<const char*>(bytes.data() + sizeof(numbers))
                           : nullptr;
    *ref = entry_ref(dev_t(numbers[0]), ino_t(numbers[1]), name);
    return true;
}

BMessage::BMessage() : BMessage(0) {}

BMessage::BMessage(uint32 what_) : what(what_), fDropped(false) {}

BMessage::BMessage(const BMessage& other) = default;

BMessage& BMessage::operator=(const BMessage& other) = default;

BMessage::~BMessage() = default;

bool BMessage::IsEmpty() const
{
    return fFields.empty();
}

// Drops the fields only; what and the drop details keep their values.
void BMessage::MakeEmpty()
{
    fFields.clear();
}

// The lookup behind the finders, replacers and RemoveData. It sets status on every path and
// returns null unless status is B_OK. The type is tested before the index, so a wrong type gives
// B_BAD_TYPE even when the index is out of range too. B_ANY_TYPE accepts a field of whatever type.
// The pointer leads into fFields and must not be kept across adding or removing fields.
const BMessage::Field* BMessage::FindField(const char* name, type_code type, int32 index,
                                           status_t* status) const
{
    if (name == nullptr) {
        *status = B_BAD_VALUE;
        return nullptr;
    }
    for (const Field& field : fFields) {
        if (field.name != name)
            continue;
        if (type != B_ANY_TYPE && field.type != type)
            *status = B_BAD_TYPE;
        else if (index < 0 || index >= field.Count())
            *status = B_BAD_INDEX;
        else {
            *status = B_OK;
            return &field;
        }
        // The first field with the name decides; FieldFor does not create a second one under a
        // name already present, so there is no point in searching on.
        return nullptr;
    }
    *status = B_NAME_NOT_FOUND;
    return nullptr;
}

BMessage::Field* BMessage::FindField(const char* name, type_code type, int32 index,
                                     status_t* status)
{
    // Only constness is cast away, and this overload is called on a message that is not const, so
    // writing through the result is allowed.
    return const_cast<Field*>(
        static_cast<const BMessage*>(this)->FindField(name, type, index, status));
}

// Finds the field to append to, or creates an empty one at the end. A name keeps the type, kind
// and, for fixed sizes, the item size of its first entry: after a 12-byte entry of a custom type,
// an 8-byte one under the same name gives B_BAD_VALUE. The same type code added once as fixed and
// once as variable gives B_BAD_TYPE.
BMessage::Field* BMessage::FieldFor(const char* name, type_code type, int32 kind, size_t itemSize,
                                    status_t* status)
{
    *status = B_OK;
    if (name == nullptr) {
        *status = B_BAD_VALUE;
        return nullptr;
    }
    for (Field& field : fFields) {
        if (field.name != name)
            continue;
        if (field.type != type || field.kind != kind)
            *status = B_BAD_TYPE;
        else if (kind == Field::kFixed && field.itemSize != itemSize)
            *status = B_BAD_VALUE;
        return *status == B_OK ? &field : nullptr;
    }
    // The new field has no entries yet. Callers must append one straight away, since the rest of
    // the code relies on a field having at least one; this is why they check their input before
    // calling.
    Field field;
    field.name = name;
    field.type = type;
    field.kind = Field::Kind(kind);
    field.itemSize = itemSize;
    fFields.push_back(std::move(field));
    return &fFields.back();
}

status_t BMessage::AddFixed(const char* name, type_code type, const void* data, size_t size)
{
    // Entries are found by multiplying the index by the item size, so items of zero bytes could
    // not be told apart.
    if (size == 0)
        return B_BAD_VALUE;
    status_t status;
    Field* field = FieldFor(name, type, Field::kFixed, size, &status);
    if (field == nullptr)
        return status;
    const uint8* bytes = static_cast<const uint8*>(data);
    // The source must not lie inside this vector, as growing it may move the storage. The typed
    // adders pass a local value and AddData passes its own copy.
    field->fixed.insert(field->fixed.end(), bytes, bytes + size);
    return B_OK;
}

// Each entry is a vector of its own, so lengths may differ within a field and an entry of zero
// bytes is allowed. The item size is passed as 0 because it has no meaning here.
status_t BMessage::AddVariable(const char* name, type_code type, const void* data, size_t size)
{
    status_t status;
    Field* field = FieldFor(name, type, Field::kVariable, 0, &status);
    if (field == nullptr)
        return status;
    const uint8* bytes = static_cast<const uint8*>(data);
    field->items.emplace_back(bytes, bytes + size);
    return B_OK;
}

// Copies one entry out and leaves value untouched on failure, which the Get methods depend on.
status_t BMessage::FindFixed(const char* name, type_code type, int32 index, void* value,
                             size_t size) const
{
    if (value == nullptr)
        return B_BAD_VALUE;
    status_t status;
    const Field* field = FindField(name, type, index, &status);
    if (field == nullptr)
        return status;
    // The offset uses the caller's size, not the field's itemSize, so both must agree for the
    // type. For int32 entries, index 2 starts at byte 8.
    memcpy(value, field->fixed.data() + size_t(index) * size, size);
    return B_OK;
}

// Overwrites an existing entry and does not add one: a missing name or an index past the end is an
// error.
status_t BMessage::ReplaceEntry(const char* name, type_code type, int32 index, const void* data,
                                size_t size)
{
    status_t status;
    Field* field = FindField(name, type, index, &status);
    if (field == nullptr)
        return status;
    const uint8* bytes = static_cast<const uint8*>(data);
    switch (field->kind) {
    case Field::kFixed:
        // A different size would shift the offsets of the entries behind it, so fixed entries keep
        // their size, while variable ones may grow or shrink.
        if (size != field->itemSize)
            return B_BAD_VALUE;
        memcpy(field->fixed.data() + size_t(index) * size, bytes, size);
        break;
    case Field::kVariable:
        field->items[index].assign(bytes, bytes + size);
        break;
    // Nested messages are not kept as bytes; ReplaceMessage is the way to change them.
    case Field::kMessage:
        return B_BAD_TYPE;
    }
    return B_OK;
}

// The typed adders, finders and replacers of the fixed-size types all have one shape.
#define FIXED_TYPE_ACCESSORS(Name, Type, typeCode)                                                 \
    status_t BMessage::Add##Name(const char* name, Type value)                                     \
    {                                                                                              \
        return AddFixed(name, typeCode, &value, sizeof(value));                                    \
    }                                                                                              \
    status_t BMessage::Find##Name(const char* name, Type* value) const                             \
    {                                                                                              \
        return FindFixed(name, typeCode, 0, value, sizeof(Type));                                  \
    }                                                                                              \
    status_t BMessage::Find##Name(const char* name, int32 index, Type* value) const                \
    {                                                                                              \
        return FindFixed(name, typeCode, index, value, sizeof(Type));                              \
    }                                                                                              \
    status_t BMessage::Replace##Name(const char* name, Type value)                                 \
    {                                                                                              \
        return ReplaceEntry(name, typeCode, 0, &value, sizeof(value));                             \
    }                                                                                              \
    status_t BMessage::Replace##Name(const char* name, int32 index, Type value)                    \
    {                                                                                              \
        return ReplaceEntry(name, typeCode, index, &value, sizeof(value));                         \
    }

// Each line defines an adder, two finders and two replacers; the forms without an index use entry
// 0. The size of the C++ type must equal what message_fixed_size gives for its type code, for
// example 8 for BPoint and 16 for BRect, or AddData would store entries that the typed finders
// step through wrongly.
FIXED_TYPE_ACCESSORS(Int8, int8, B_INT8_TYPE)
FIXED_TYPE_ACCESSORS(Int16, int16, B_INT16_TYPE)
FIXED_TYPE_ACCESSORS(Int32, int32, B_INT32_TYPE)
FIXED_TYPE_ACCESSORS(Int64, int64, B_INT64_TYPE)
FIXED_TYPE_ACCESSORS(Float, float, B_FLOAT_TYPE)
FIXED_TYPE_ACCESSORS(Double, double, B_DOUBLE_TYPE)
FIXED_TYPE_ACCESSORS(Point, BPoint, B_POINT_TYPE)
FIXED_TYPE_ACCESSORS(Rect, BRect, B_RECT_TYPE)

#undef FIXED_TYPE_ACCESSORS

// Booleans are stored as one byte, so that their byte form does not depend on the compiler.
status_t BMessage::AddBool(const char* name, bool value)
{
    uint8 byte = value ? 1 : 0;
    return AddFixed(name, B_BOOL_TYPE, &byte, 1);
}

status_t BMessage::FindBool(const char* name, bool* value) const
{
    return FindBool(name, 0, value);
}

status_t BMessage::FindBool(const char* name, int32 index, bool* value) const
{
    uint8 byte = 0;
    // The null test is needed here because FindFixed is handed the local byte and so cannot see
    // that value is null.
    status_t status =
        value != nullptr ? FindFixed(name, B_BOOL_TYPE, index, &byte, 1) : B_BAD_VALUE;
    // Bytes added through AddData may hold other values than 0 and 1; whatever is not zero reads
    // as true.
    if (status == B_OK)
        *value = byte != 0;
    return status;
}

status_t BMessage::ReplaceBool(const char* name, bool value)
{
    return ReplaceBool(name, 0, value);
}

status_t BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
    uint8 byte = value ? 1 : 0;
    return ReplaceEntry(name, B_BOOL_TYPE, index, &byte, 1);
}

// Stores the address itself, not what it points to. The message does not own the object, so the
// sender must keep it alive for as long as a receiver may use it.
status_t BMessage::AddPointer(const char* name, const void* pointer)
{
    return AddFixed(name, B_POINTER_TYPE, &pointer, sizeof(pointer));
}

status_t BMessage::FindPointer(const char* name, void** pointer) const
{
    return FindFixed(name, B_POINTER_TYPE, 0, pointer, sizeof(void*));
}

status_t BMessage::FindPointer(const char* name, int32 index, void** pointer) const
{
    return FindFixed(name, B_POINTER_TYPE, index, pointer, sizeof(void*));
}

status_t BMessage::ReplacePointer(const char* name, const void* pointer)
{
    return ReplaceEntry(name, B_POINTER_TYPE, 0, &pointer, sizeof(pointer));
}

status_t BMessage::ReplacePointer(const char* name, int32 index, const void* pointer)
{
    return ReplaceEntry(name, B_POINTER_TYPE, index, &pointer, sizeof(pointer));
}

status_t BMessage::AddString(const char* name, const char* string)
{
    if (string == nullptr)
        return B_BAD_VALUE;
    // The terminator is stored with the text, so FindString can return the bytes directly as a C
    // string. An empty string takes one byte.
    return AddVariable(name, B_STRING_TYPE, string, strlen(string) + 1);
}

status_t BMessage::FindString(const char* name, const char** string) const
{
    return FindString(name, 0, string);
}

// Lends a pointer into the message instead of a copy; callers must not free it, and must copy the
// text if it has to outlive the message or a change to it.
status_t BMessage::FindString(const char* name, int32 index, const char** string) const
{
    if (string == nullptr)
        return B_BAD_VALUE;
    status_t status;
    const Field* field = FindField(name, B_STRING_TYPE, index, &status);
    if (field != nullptr)
        *string = reinterpret_cast<const char*>(field->items[index].data());
    return status;
}

status_t BMessage::ReplaceString(const char* name, const char* string)
{
    return ReplaceString(name, 0, string);
}

status_t BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
    if (string == nullptr)
        return B_BAD_VALUE;
    // The new text may be longer or shorter than the old, as the entry's vector is resized to fit.
    return ReplaceEntry(name, B_STRING_TYPE, index, string, strlen(string) + 1);
}

status_t BMessage::AddRef(const char* name, const entry_ref* ref)
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    std::vector<uint8> bytes = message_ref_bytes(*ref);
    return AddVariable(name, B_REF_TYPE, bytes.data(), bytes.size());
}

status_t BMessage::FindRef(const char* name, entry_ref* ref) const
{
    return FindRef(name, 0, ref);
}

// Finding the entry is not enough: a 10-byte entry added as B_REF_TYPE through AddData is accepted
// there, but is too short for the two numbers and gives B_BAD_DATA here.
status_t BMessage::FindRef(const char* name, int32 index, entry_ref* ref) const
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    status_t status;
    const Field* field = FindField(name, B_REF_TYPE, index, &status);
    if (field == nullptr)
        return status;
    return message_ref_from_bytes(field->items[index], ref) ? B_OK : B_BAD_DATA;
}

status_t BMessage::ReplaceRef(const char* name, const entry_ref* ref)
{
    return ReplaceRef(name, 0, ref);
}

// Rebuilds the whole byte form, so the name may change length along with the numbers.
status_t BMessage::ReplaceRef(const char* name, int32 index, const entry_ref* ref)
{
    if (ref == nullptr)
        return B_BAD_VALUE;
    std::vector<uint8> bytes = message_ref_bytes(*ref);
    return ReplaceEntry(name, B_REF_TYPE, index, bytes.data(), bytes.size());
}

status_t BMessage::AddMessage(const char* name, const BMessage* message)
{
    if (message == nullptr)
        return B_BAD_VALUE;
    // Copied first: the message may be this one, or live inside one of its fields.
    BMessage copy(*message);
    status_t status;
    Field* field = FieldFor(name, B_MESSAGE_TYPE, Field::kMessage, 0, &status);
    if (field == nullptr)
        return status;
    field->messages.push_back(std::move(copy));
    return B_OK;
}

status_t BMessage::FindMessage(const char* name, BMessage* message) const
{
    return FindMessage(name, 0, message);
}

// Gives the caller a copy. Changes made to it do not reach the stored message until they are
// written back with ReplaceMessage.
status_t BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
    if (message == nullptr)
        return B_BAD_VALUE;
    status_t status;
    const Field* field = FindField(name, B_MESSAGE_TYPE, index, &status);
    if (field != nullptr)
        *message = field->messages[index];
    return status;
}

status_t BMessage::ReplaceMessage(const char* name, const BMessage* message)
{
    return ReplaceMessage(name, 0, message);
}

status_t BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
    if (message == nullptr)
        return B_BAD_VALUE;
    // Copied before the entry is touched, for the same reason as in AddMessage: the source may
    // contain the entry being replaced.
    BMessage copy(*message);
    status_t status;
    Field* field = FindField(name, B_MESSAGE_TYPE, index, &status);
    if (field != nullptr)
        field->messages[index] = std::move(copy);
    return status;
}

// Adds raw bytes in the storage that message_kind picks, so that the typed finders can read them
// afterwards.
status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                           bool isFixedSize)
{
    // B_ANY_TYPE is the wildcard of the lookups and so cannot be the type of a stored field.
    if (data == nullptr || numBytes < 0 || type == B_ANY_TYPE)
        return B_BAD_VALUE;
    // Copied first: the bytes may come from this message's own storage (FindData).
    const uint8* bytes = static_cast<const uint8*>(data);
    std::vector<uint8> copy(bytes, bytes + numBytes);
    data = copy.data();
    switch (message_kind(type, isFixedSize)) {
    case Field::kMessage: {
        // The bytes are a flattened message. Storing it unpacked lets FindMessage return it like
        // one added with AddMessage; if unpacking fails, no field is created.
        BMessage message;
        status_t status = message.Unflatten(static_cast<const char*>(data), numBytes);
        return status == B_OK ? AddMessage(name, &message) : status;
    }
    case Field::kVariable:
        return AddVariable(name, type, data, size_t(numBytes));
    case Field::kFixed: {
        // A known type must come with exactly its own size, one entry per call: 8 bytes as
        // B_INT32_TYPE are refused, not split into two entries. This also keeps FindFixed's
        // offsets right.
        size_t known = message_fixed_size(type);
        if (known != 0 && size_t(numBytes) != known)
            return B_BAD_VALUE;
        return AddFixed(name, type, data, size_t(numBytes));
    }
    }
    return B_BAD_VALUE;
}

status_t BMessage::FindData(const char* name, type_code type, const void** data,
                            ssize_t* numBytes) const
{
    return FindData(name, type, 0, data, numBytes);
}

// Hands out the address of the stored bytes without copying them. A null numBytes is allowed for
// callers that already know the size.
status_t BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
                            ssize_t* numBytes) const
{
    if (data == nullptr)
        return B_BAD_VALUE;
    status_t status;
    const Field* field = FindField(name, type, index, &status);
    if (field == nullptr)
        return status;
    switch (field->kind) {
    case Field::kFixed:
        *data = field->fixed.data() + size_t(index) * field->itemSize;
        if (numBytes != nullptr)
            *numBytes = ssize_t(field->itemSize);
        return B_OK;
    case Field::kVariable:
        *data = field->items[index].data();
        if (numBytes != nullptr)
            *numBytes = ssize_t(field->items[index].size());
        return B_OK;
    // A nested message has no flat bytes in storage to point at, so it is refused even when the
    // lookup succeeded, and data is left unset.
    case Field::kMessage:
        break;
    }
    return B_BAD_TYPE;
}

status_t BMessage::ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
    return ReplaceData(name, type, 0, data, numBytes);
}

status_t BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
                               ssize_t numBytes)
{
    if (data == nullptr || numBytes < 0)
        return B_BAD_VALUE;
    const uint8* bytes = static_cast<const uint8*>(data);
    // The bytes may come from FindData on this same message, so they are copied before the entry
    // is overwritten.
    std::vector<uint8> copy(bytes, bytes + numBytes);
    return ReplaceEntry(name, type, index, copy.data(), copy.size());
}

int8 BMessage::GetInt8(const char* name, int8 defaultValue) const
{
    // The find writes to its target only on success, so the parameter doubles as the result: a
    // missing name or another type leaves the default in it. The other Get methods work the same
    // way. An int32 field asked for here gives the default, as types are not converted.
    FindInt8(name, &defaultValue);
    return defaultValue;
}

int32 BMessage::GetInt32(const char* name, int32 defaultValue) const
{
    FindInt32(name, &defaultValue);
    return defaultValue;
}

int64 BMessage::GetInt64(const char* name, int64 defaultValue) const
{
    FindInt64(name, &defaultValue);
    return defaultValue;
}

bool BMessage::GetBool(const char* name, bool defaultValue) const
{
    FindBool(name, &defaultValue);
    return defaultValue;
}

float BMessage::GetFloat(const char* name, float defaultValue) const
{
    FindFloat(name, &defaultValue);
    return defaultValue;
}

const char* BMessage::GetString(const char* name, const char* defaultValue) const
{
    // The result is either lent by the message or the caller's own default pointer, so it must not
    // be freed as if it were a new string.
    FindString(name, &defaultValue);
    return defaultValue;
}

// True only when that very entry exists with that type; a null name simply gives false because the
// status is dropped.
bool BMessage::HasData(const char* name, type_code type, int32 index) const
{
    status_t status;
    return FindField(name, type, index, &status) != nullptr;
}

bool BMessage::HasInt8(const char* name, int32 index) const
{
    return HasData(name, B_INT8_TYPE, index);
}

bool BMessage::HasInt32(const char* name, int32 index) const
{
    return HasData(name, B_INT32_TYPE, index);
}

bool BMessage::HasInt64(const char* name, int32 index) const
{
    return HasData(name, B_INT64_TYPE, index);
}

bool BMessage::HasBool(const char* name, int32 index) const
{
    return HasData(name, B_BOOL_TYPE, index);
}

bool BMessage::HasString(const char* name, int32 index) const
{
    return HasData(name, B_STRING_TYPE, index);
}

bool BMessage::HasPointer(const char* name, int32 index) const
{
    return HasData(name, B_POINTER_TYPE, index);
}

bool BMessage::HasRef(const char* name, int32 index) const
{
    return HasData(name, B_REF_TYPE, index);
}

bool BMessage::HasMessage(const char* name, int32 index) const
{
    return HasData(name, B_MESSAGE_TYPE, index);
}

// Removes the field with all its entries.
status_t BMessage::RemoveName(const char* name)
{
    if (name == nullptr)
        return B_BAD_VALUE;
    for (auto field = fFields.begin(); field != fFields.end(); ++field) {
        if (field->name == name) {
            fFields.erase(field);
            // Returning at once matters, as the iterator is no longer valid after the erase.
            return B_OK;
        }
    }
    return B_NAME_NOT_FOUND;
}

// Removes one entry and moves the later ones down by one index. To remove several, go from the
// highest index to the lowest.
status_t BMessage::RemoveData(const char* name, int32 index)
{
    status_t status;
    Field* field = FindField(name, B_ANY_TYPE, index, &status);
    if (field == nullptr)
        return status;
    // Taking the last entry removes the name too, so that no empty field remains to be counted by
    // CountNames or to make GetInfo fail with B_BAD_INDEX.
    if (field->Count() == 1)
        return RemoveName(name);
    switch (field->kind) {
    case Field::kFixed: {
        // With 4-byte items, index 1 erases bytes 4 to 7, and the former entry 2 then starts at
        // byte 4.
        auto start = field->fixed.begin() + ptrdiff_t(size_t(index) * field->itemSize);
        field->fixed.erase(start, start + ptrdiff_t(field->itemSize));
        break;
    }
    case Field::kVariable:
        field->items.erase(field->items.begin() + index);
        break;
    case Field::kMessage:
        field->messages.erase(field->messages.begin() + index);
        break;
    }
    return B_OK;
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
    status_t status;
    // Index 0 stands for the whole field, since a field has at least one entry. Either output
    // pointer may be null.
    const Field* field = FindField(name, B_ANY_TYPE, 0, &status);
    if (field == nullptr)
        return status;
    if (typeFound != nullptr)
        *typeFound = field->type;
    if (countFound != nullptr)
        *countFound = field->Count();
    return B_OK;
}

// Walks the fields in the order they were added. The index counts only fields of the wanted type:
// with int32 "a", string "b" and int32 "c", B_INT32_TYPE and index 1 give "c". Removing a field
// while walking shifts the indexes of those behind it.
status_t BMessage::GetInfo(type_code type, int32 index, char** nameFound, type_code* typeFound,
                           int32* countFound) const
{
    int32 matching = 0;
    for (const Field& field : fFields) {
        if (type != B_ANY_TYPE && field.type != type)
            continue;
        if (matching++ != index)
            continue;
        // The name is lent by the field; the const is dropped only to suit the parameter's type,
        // so callers must neither write to it nor free it.
        if (nameFound != nullptr)
            *nameFound = const_cast<char*>(field.name.c_str());
        if (typeFound != nullptr)
            *typeFound = field.type;
        if (countFound != nullptr)
            *countFound = field.Count();
        return B_OK;
    }
    // No field of the type at all is B_BAD_TYPE; some, but not at that index, is B_BAD_INDEX. An
    // empty message gives B_BAD_TYPE even for B_ANY_TYPE.
    return matching == 0 ? B_BAD_TYPE : B_BAD_INDEX;
}

// Counts fields, not entries: a name with five int32 entries counts once. The result is the upper
// bound for the index of GetInfo with the same type.
int32 BMessage::CountNames(type_code type) const
{
    int32 count = 0;
    for (const Field& field : fFields) {
        if (type == B_ANY_TYPE || field.type == type)
            count++;
    }
    return count;
}

// Returns the stored point without looking at fDropped; offset may be null when only the point is
// wanted.
BPoint BMessage::DropPoint(BPoint* offset) const
{
    if (offset != nullptr)
        *offset = fDropOffset;
    return fDropPoint;
}
