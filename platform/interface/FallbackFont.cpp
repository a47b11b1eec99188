// Font files found by walking the usual font folders.
#include "platform/interface/FallbackFont.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <utility>

namespace {

// Folders deeper than this below a font folder are not looked into (Debian keeps its fonts
// two levels down: truetype/dejavu).
const int kMaxDepth = 4;
// Entries looked at in all, so that a huge or looping tree cannot hold a start up.
const size_t kMaxEntries = 20000;

bool ends_with(const std::string& text, const char* end)
{
    const size_t length = strlen(end);
    return text.size() >= length && strcasecmp(text.c_str() + text.size() - length, end) == 0;
}

bool contains(const std::string& text, const char* part)
{
    return strcasestr(text.c_str(), part) != nullptr;
}

// Lower is better; -1 for a file that is no font.
int rank_of(const std::string& leaf)
{
    const bool outline = ends_with(leaf, ".ttf") || ends_with(leaf, ".otf") ||
                         ends_with(leaf, ".ttc") || ends_with(leaf, ".otc");
    const bool bitmap = ends_with(leaf, ".pcf") || ends_with(leaf, ".pcf.gz") ||
                        ends_with(leaf, ".bdf") || ends_with(leaf, ".pfb");
    if (!outline && !bitmap)
        return -1;
    if (!outline)
        return 5;
    if (strcasecmp(leaf.c_str(), "DejaVuSans.ttf") == 0)
        return 0;
    const bool styled = contains(leaf, "bold") || contains(leaf, "italic") ||
                        contains(leaf, "oblique") || contains(leaf, "light") ||
                        contains(leaf, "condensed") || contains(leaf, "mono") ||
                        contains(leaf, "math");
    if (contains(leaf, "sans") && !styled)
        return 1;
    if (!styled)
        return 2;
    return 3;
}

void walk(const std::string& folder, int depth, size_t& seen,
          std::vector<std::pair<int, std::string>>& found)
{
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr)
        return;
    while (dirent* entry = readdir(listing)) {
        if (++seen > kMaxEntries)
            break;
        const std::string leaf = entry->d_name;
        if (leaf == "." || leaf == "..")
            continue;
        const std::string path = folder + "/" + leaf;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            if (depth < kMaxDepth)
                walk(path, depth + 1, seen, found);
            continue;
        }
        // A link to a font file is a font file; a link to a folder is not followed.
        if (S_ISLNK(info.st_mode) && (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)))
            continue;
        if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
            continue;
        const int rank = rank_of(leaf);
        if (rank >= 0)
            found.emplace_back(rank, path);
    }
    closedir(listing);
}

std::string from_environment(const char* name)
{
    const char* value = getenv(name);
    return value != nullptr && value[0] == '/' ? value : "";
}

} // namespace

std::vector<std::string> usual_font_folders()
{
    std::vector<std::string> folders;
    const std::string home = from_environment("HOME");
    const std::string data = from_environment("XDG_DATA_HOME");
    if (!data.empty())
        folders.push_back(data + "/fonts");
    else if (!home.empty())
        folders.push_back(home + "/.local/share/fonts");
    if (!home.empty())
        folders.push_back(home + "/.fonts");
    const char* dirs = getenv("XDG_DATA_DIRS");
    std::string list = dirs != nullptr && dirs[0] != '\0' ? dirs : "/usr/local/share:/usr/share";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string each = list.substr(start, end - start);
        if (!each.empty() && each[0] == '/')
            folders.push_back(each + "/fonts");
        start = end + 1;
    }
    return folders;
}

std::vector<std::string> fallback_font_files(const std::vector<std::string>& folders, size_t limit)
{
    std::vector<std::pair<int, std::string>> found;
    size_t seen = 0;
    for (const std::string& folder : folders) {
        // Within a folder, by rank and then by path, whatever order the folder lists them in.
        std::vector<std::pair<int, std::string>> here;
        walk(folder, 0, seen, here);
        std::sort(here.begin(), here.end());
        found.insert(found.end(), here.begin(), here.end());
    }
    // The folders' order breaks ties after the rank: the user's own fonts come first.
    std::stable_sort(found.begin(), found.end(),
                     [](const std::pair<int, std::string>& a,
                        const std::pair<int, std::string>& b) { return a.first < b.first; });
    std::vector<std::string> files;
    for (const auto& each : found) {
        if (files.size() >= limit)
            break;
        if (std::find(files.begin(), files.end(), each.second) == files.end())
            files.push_back(each.second);
    }
    return files;
}
