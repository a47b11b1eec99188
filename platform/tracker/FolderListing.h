// Reads a folder into the rows of a file panel: its folders, then the files a filter accepts.
#pragma once

#include <string>
#include <vector>

#include "platform/support/SupportDefs.h"

class BRefFilter;

struct FolderEntry
{
    std::string name;
    bool folder;
};

// Hidden entries (names that start with a dot) are left out, and so are links that lead
// nowhere and nodes that are neither folders nor regular files (pipes, sockets, devices),
// which no document can be. A link is listed as what it points to.
class FolderListing
{
public:
    // Fills entries with the folder's folders and then its files, each group in NameBefore
    // order. Without a filter every file is listed and no file is typed, so a large folder
    // costs one readdir pass and a sort. A folder that cannot be read leaves entries empty and
    // gives its status (B_PERMISSION_DENIED, B_ENTRY_NOT_FOUND, B_NOT_A_DIRECTORY ...).
    static status_t Read(const std::string& path, BRefFilter* filter,
                         std::vector<FolderEntry>* entries);

    // The order names are shown in: letters compared without regard to case (ASCII letters
    // fold; other bytes, UTF-8 included, compare as they are), and names equal that way in
    // plain byte order, so "Apple" < "apple" < "Banana" and the order is total.
    static bool NameBefore(const std::string& a, const std::string& b);
};
