// A scratch folder tree for the file panel's tests, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class FolderTree
{
public:
    FolderTree()
    {
        char pattern[] = "/tmp/tallis-panel-XXXXXX";
        const char* made = mkdtemp(pattern);
        fPath = made != nullptr ? made : "";
    }
    ~FolderTree()
    {
        if (!fPath.empty())
            std::filesystem::remove_all(fPath);
    }
    FolderTree(const FolderTree&) = delete;
    FolderTree& operator=(const FolderTree&) = delete;

    const std::string& Path() const { return fPath; }
    std::string Join(const std::string& leaf) const { return fPath + "/" + leaf; }
    void File(const std::string& leaf, const std::string& bytes = "x") const
    {
        std::ofstream(Join(leaf), std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }
    void Folder(const std::string& leaf) const { std::filesystem::create_directories(Join(leaf)); }

private:
    std::string fPath;
};
