// A scratch folder tree for the file panel's tests, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>

#include "tests/document/TempFolder.h"

class FolderTree : public TempFolder
{
public:
    void File(const std::string& leaf, const std::string& bytes = "x") const
    {
        WriteFile(Join(leaf), bytes);
    }
    void Folder(const std::string& leaf) const { std::filesystem::create_directories(Join(leaf)); }
};
