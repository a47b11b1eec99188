// The names of a document's cursors, for finding whether a name is taken without reading every
// name: an open-addressing table of the items themselves, each under the hash of its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class BListItem;
class CursorListItem;

// The table holds items, not copies of their names: an item must stay alive, and keep the
// name it had when it was added, until it is removed (rename by Remove, SetText, Add).
// Making it for 100,000 cursors costs about what reading their names once does.
class NameIndex
{
public:
    NameIndex();

    // Empties the table, making room for count items.
    void Clear(size_t count = 0);
    // Makes the table of count items (CursorListItem pointers) at once, fetching items, names
    // and slots some way ahead of their turn: a document of 100,000 cursors is far apart in
    // memory, and taken one by one each cursor waits for its item, then its name, then its slot.
    void Build(BListItem* const* items, size_t count);
    void Add(const CursorListItem* item);
    // Takes the item out (found under the name it bears now); nothing when it is not in.
    void Remove(const CursorListItem* item);
    // How many items in the table bear the name.
    int32_t Count(const char* name) const;
    bool Contains(const char* name) const { return Count(name) > 0; }

private:
    struct Slot
    {
        const CursorListItem* item; // null: never used; kRemoved: used once
        uint32_t hash;
    };
    static const CursorListItem* const kRemoved;

    static uint32_t Hash(const char* name);
    // Grows (or cleans) the table so that one more item keeps it at most half full.
    void Reserve(size_t live);

    std::vector<Slot> fSlots; // a power of two of them
    size_t fLive;             // items in the table
    size_t fUsed;             // slots that are not null (items and removed ones)
};
