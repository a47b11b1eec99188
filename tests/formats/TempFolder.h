// A fresh folder for one test, removed with everything in it when the test ends.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <ftw.h>
#include <unistd.h>

// Makes a uniquely named folder under /tmp when constructed, gives out paths inside it and deletes
// the whole tree when destroyed, so a test that returns early from a failed ASSERT still cleans
// up.
class TempFolder
{
public:
    TempFolder()
    {
        char pattern[] = "/tmp/tallis-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        // If no folder could be made the path stays empty, and the destructor then deletes
        // nothing.
        fPath = made != nullptr ? made : "";
    }
    ~TempFolder()
    {
        // FTW_DEPTH visits a folder's contents before the folder, which has to be empty to be
        // removed; FTW_PHYS does not follow links, so a theme's aliases are removed as links.
        if (!fPath.empty())
            nftw(fPath.c_str(), Remove, 16, FTW_DEPTH | FTW_PHYS);
    }
    const std::string& Path() const { return fPath; }
    std::string Join(const std::string& leaf) const { return fPath + "/" + leaf; }

    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    static int Remove(const char* path, const struct stat*, int, struct FTW*)
    {
        ::remove(path);
        // Any other value would stop the walk.
        return 0;
    }
    std::string fPath;
};
