// A list of owned strings with appending and exact lookup by text.
#include "foundation/LibStringList.h"

#include <new>

LibStringList::~LibStringList() = default;

bool LibStringList::Add(const char* text)
{
    LibString* string = new (std::nothrow) LibString(text, 0);
    if (string == nullptr)
        return false;
    if (string->String() == nullptr || !Insert(string)) {
        delete string;
        return false;
    }
    return true;
}

bool LibStringList::InList(const char* text)
{
    const LibString sought(text, 0);
    return LinkList<LibString>::InList(&sought);
}
