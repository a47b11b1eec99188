// One step of a document window's history: the changes of its cursor list that one command
// made, each kept so that it can be taken back and made again.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/CursorListItem.h"

// A change keeps no copy of the list: an insert or a remove keeps the cursor's row itself
// while the row is out of the list (so a cursor that comes back is the same cursor, serial
// number and all), a replace keeps the record (name and block) that the row does not hold now,
// and a move keeps its two places.
struct ListChange
{
    enum class Kind
    {
        Insert,  // the row went in at index
        Remove,  // the row at index went out
        Replace, // the cursor at index got another name or block
        Move,    // the row at index went to to
    };

    Kind kind;
    int32 index;
    int32 to;
    // Insert and Remove: the row, held here while it is out of the list.
    std::unique_ptr<CursorListItem> held;
    // Replace: the record that the row does not hold now, exchanged with the row's own at each
    // undo and redo.
    std::array<unsigned char, CursorListItem::kRecordSize> other;
};

// The changes of one command, in the order they were made.
using ListStep = std::vector<ListChange>;
