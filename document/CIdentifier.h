// Turns names that come from documents into C identifiers that every C and C++ compiler takes:
// the array names and the include guard of a generated header.
#pragma once

#include <string>
#include <vector>

class CIdentifier
{
public:
    // Whether a name can stand as it is: ASCII letters, digits and underscores, not starting
    // with a digit, not reserved to the compiler (a leading "__" or "_" and a capital), and
    // none of CReservedNames: no keyword of C or C++, no name that compilers predefine as a
    // macro, no name that the C or C++ standard library declares or defines at file scope.
    static bool IsUsable(const char* name);

    // A usable identifier for any name: a letter of Latin-1 or Latin Extended-A (U+00C0 to
    // U+017F) in UTF-8 is written as its ASCII letter or letters ("Flèche" gives
    // "Fleche", "ß" gives "ss"), every byte other than a letter, a digit or "_" turns
    // into "_", and a name that still cannot stand (empty, a leading digit, a reserved name)
    // gets the prefix "cursor_".
    static std::string Make(const char* name);

    // The array names of a header, one for each cursor in order, all different: a name that is
    // usable keeps its spelling (its first use does), the others are made usable, and a name
    // already taken gets the first free suffix "_2", "_3", ... (a made name that a suffix would
    // turn into a reserved one, such as "_", takes the prefix "cursor_" first).
    static std::vector<std::string> Unique(const std::vector<const char*>& names);

    // The include guard's middle part from the document's leaf name: upper case, punctuation
    // but "_" removed, and any other byte that cannot stand in an identifier turned into "_".
    static std::string GuardName(const char* leaf);
};
