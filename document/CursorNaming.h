// The names that cursors brought in from elsewhere (pasted, imported, converted) are given in
// a document: the name cut to what a record holds, then made unique with the smallest free
// suffix.
#pragma once

#include <functional>
#include <string>

class CursorNaming
{
public:
    // The name cut to at most length bytes at a whole UTF-8 character.
    static std::string Cut(const std::string& name, size_t length);

    // The first of name, name1, name2 ... that taken does not hold, each at most length bytes:
    // where a suffix would make the name too long, the name before it is cut to make room.
    static std::string Unique(const std::string& name, size_t length,
                              const std::function<bool(const std::string&)>& taken);
};
