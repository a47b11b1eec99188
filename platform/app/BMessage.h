// A message: a 32-bit code and named fields of typed entries, passed between loopers and,
// flattened to bytes, between processes.
#pragma once

#include <vector>

#include "platform/storage/entry_ref.h"
#include "platform/support/BPoint.h"
#include "platform/support/BRect.h"
#include "platform/support/SupportDefs.h"
#include "platform/support/TypeConstants.h"

// Rules every accessor keeps:
// - A field holds entries of one type, in the order they were added; fields keep the order in
//   which they were first added. Adding an entry of another type to a field fails (B_BAD_TYPE).
// - A Find or Replace of a missing field fails with B_NAME_NOT_FOUND, of the wrong type with
//   B_BAD_TYPE, past the last entry with B_BAD_INDEX; a failing Find leaves its output untouched,
//   so the caller's initial value stands as the default.
// - Pointers handed out (FindString, FindData) stay valid until the message changes.
class BMessage
{
public:
    uint32 what;

    BMessage();
    explicit BMessage(uint32 what);
    BMessage(const BMessage& other);
    BMessage& operator=(const BMessage& other);
    virtual ~BMessage();

    status_t AddInt8(const char* name, int8 value);
    status_t AddInt16(const char* name, int16 value);
    status_t AddInt32(const char* name, int32 value);
    status_t AddInt64(const char* name, int64 value);
    status_t AddBool(const char* name, bool value);
    status_t AddFloat(const char* name, float value);
    status_t AddDouble(const char* name, double value);
    status_t AddString(const char* name, const char* string);
    status_t AddPointer(const char* name, const void* pointer);
    status_t AddRef(const char* name, const entry_ref* ref);
    status_t AddMessage(const char* name, const BMessage* message);
    status_t AddPoint(const char* name, BPoint point);
    status_t AddRect(const char* name, BRect rect);
    // Entries of a fixed-size field must all have the size of the first one.
    status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
                     bool isFixedSize = true);

    status_t FindInt8(const char* name, int8* value) const;
    status_t FindInt8(const char* name, int32 index, int8* value) const;
    status_t FindInt16(const char* name, int16* value) const;
    status_t FindInt16(const char* name, int32 index, int16* value) const;
    status_t FindInt32(const char* name, int32* value) const;
    status_t FindInt32(const char* name, int32 index, int32* value) const;
    status_t FindInt64(const char* name, int64* value) const;
    status_t FindInt64(const char* name, int32 index, int64* value) const;
    status_t FindBool(const char* name, bool* value) const;
    status_t FindBool(const char* name, int32 index, bool* value) const;
    status_t FindFloat(const char* name, float* value) const;
    status_t FindFloat(const char* name, int32 index, float* value) const;
    status_t FindDouble(const char* name, double* value) const;
    status_t FindDouble(const char* name, int32 index, double* value) const;
    status_t FindString(const char* name, const char** string) const;
    status_t FindString(const char* name, int32 index, const char** string) const;
    status_t FindPointer(const char* name, void** pointer) const;
    status_t FindPointer(const char* name, int32 index, void** pointer) const;
    status_t FindRef(const char* name, entry_ref* ref) const;
    status_t FindRef(const char* name, int32 index, entry_ref* ref) const;
    status_t FindMessage(const char* name, BMessage* message) const;
    status_t FindMessage(const char* name, int32 index, BMessage* message) const;
    status_t FindPoint(const char* name, BPoint* point) const;
    status_t FindPoint(const char* name, int32 index, BPoint* point) const;
    status_t FindRect(const char* name, BRect* rect) const;
    status_t FindRect(const char* name, int32 index, BRect* rect) const;
    // B_ANY_TYPE matches a field of any type. Entries of message fields have no byte form here.
    status_t FindData(const char* name, type_code type, const void** data, ssize_t* numBytes) const;
    status_t FindData(const char* name, type_code type, int32 index, const void** data,
                      ssize_t* numBytes) const;

    // The first entry, or the default when it cannot be found.
    int8 GetInt8(const char* name, int8 defaultValue) const;
    int32 GetInt32(const char* name, int32 defaultValue) const;
    int64 GetInt64(const char* name, int64 defaultValue) const;
    bool GetBool(const char* name, bool defaultValue) const;
    float GetFloat(const char* name, float defaultValue) const;
    const char* GetString(const char* name, const char* defaultValue) const;

    status_t ReplaceInt8(const char* name, int8 value);
    status_t ReplaceInt8(const char* name, int32 index, int8 value);
    status_t ReplaceInt16(const char* name, int16 value);
    status_t ReplaceInt16(const char* name, int32 index, int16 value);
    status_t ReplaceInt32(const char* name, int32 value);
    status_t ReplaceInt32(const char* name, int32 index, int32 value);
    status_t ReplaceInt64(const char* name, int64 value);
    status_t ReplaceInt64(const char* name, int32 index, int64 value);
    status_t ReplaceBool(const char* name, bool value);
    status_t ReplaceBool(const char* name, int32 index, bool value);
    status_t ReplaceFloat(const char* name, float value);
    status_t ReplaceFloat(const char* name, int32 index, float value);
    status_t ReplaceDouble(const char* name, double value);
    status_t ReplaceDouble(const char* name, int32 index, double value);
    status_t ReplaceString(const char* name, const char* string);
    status_t ReplaceString(const char* name, int32 index, const char* string);
    status_t ReplacePointer(const char* name, const void* pointer);
    status_t ReplacePointer(const char* name, int32 index, const void* pointer);
    status_t ReplaceRef(const char* name, const entry_ref* ref);
    status_t ReplaceRef(const char* name, int32 index, const entry_ref* ref);
    status_t ReplaceMessage(const char* name, const BMessage* message);
    status_t ReplaceMessage(const char* name, int32 index, const BMessage* message);
    status_t ReplacePoint(const char* name, BPoint point);
    status_t ReplacePoint(const char* name, int32 index, BPoint point);
    status_t ReplaceRect(const char* name, BRect rect);
    status_t ReplaceRect(const char* name, int32 index, BRect rect);
    status_t ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes);
    status_t ReplaceData(const char* name, type_code type, int32 index, const void* data,
                         ssize_t numBytes);

    bool HasInt8(const char* name, int32 index = 0) const;
    bool HasInt32(const char* name, int32 index = 0) const;
    bool HasInt64(const char* name, int32 index = 0) const;
    bool HasBool(const char* name, int32 index = 0) const;
    bool HasString(const char* name, int32 index = 0) const;
    bool HasPointer(const char* name, int32 index = 0) const;
    bool HasRef(const char* name, int32 index = 0) const;
    bool HasMessage(const char* name, int32 index = 0) const;
    bool HasData(const char* name, type_code type, int32 index = 0) const;

    // Removes the whole field; or one entry, the later ones moving down by one (a field whose
    // last entry goes is removed).
    status_t RemoveName(const char* name);
    status_t RemoveData(const char* name, int32 index = 0);
    void MakeEmpty();
    bool IsEmpty() const;

    status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = nullptr) const;
    // The index-th field (in insertion order) among those of the type (B_ANY_TYPE for all):
    // B_BAD_TYPE when there is none of the type, B_BAD_INDEX when the index is past them.
    // The name points into the message.
    status_t GetInfo(type_code type, int32 index, char** nameFound, type_code* typeFound,
                     int32* countFound = nullptr) const;
    int32 CountNames(type_code type) const;

    // Whether the message came from a drag and drop, and where it was dropped (screen
    // coordinates). Only the layer marks messages as dropped (MessagePrivate).
    bool WasDropped() const { return fDropped; }
    BPoint DropPoint(BPoint* offset = nullptr) const;

    void PrintToStream() const;

    // The byte form, in the machine's own byte order, for another process of the same program
    // on the same machine. Messages that hold pointers cannot be flattened (B_BAD_TYPE).
    ssize_t FlattenedSize() const;
    status_t Flatten(char* buffer, ssize_t size) const;
    // Replaces this message with the one in the buffer; B_BAD_DATA for malformed bytes, which
    // leave the message as it was.
    status_t Unflatten(const char* buffer, ssize_t size);

    // The storage of one field, known only inside the layer.
    struct Field;

private:
    friend class MessagePrivate;
    friend struct MessageBytes;

    const Field* FindField(const char* name, type_code type, int32 index, status_t* status) const;
    Field* FindField(const char* name, type_code type, int32 index, status_t* status);
    status_t AddFixed(const char* name, type_code type, const void* data, size_t size);
    status_t AddVariable(const char* name, type_code type, const void* data, size_t size);
    status_t FindFixed(const char* name, type_code type, int32 index, void* value,
                       size_t size) const;
    status_t ReplaceEntry(const char* name, type_code type, int32 index, const void* data,
                          size_t size);
    Field* FieldFor(const char* name, type_code type, int32 kind, size_t itemSize,
                    status_t* status);

    std::vector<Field> fFields;
    bool fDropped;
    BPoint fDropPoint;
    BPoint fDropOffset;
};
