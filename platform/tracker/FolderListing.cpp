// A folder's entries come from one readdir pass; typing is done only for a filter.
#include "platform/tracker/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/storage/BNode.h"
#include "platform/storage/BNodeInfo.h"
#include "platform/storage/DirectoryRegistry.h"
#include "platform/storage/StorageDefs.h"
#include "platform/tracker/BRefFilter.h"

namespace {

// Reads a folder into two lists, folders and files, sorts each with NameBefore and joins them,
// folders first. Read asks Accepted only about regular files and only when a filter is in force,
// so folders are never filtered. Folded serves the comparison alone; the names handed out keep
// their case.
unsigned char Folded(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Whether the filter takes the file; the file is typed only here.
bool Accepted(BRefFilter* filter, const node_ref& folder, const char* name, struct stat* st)
{
    entry_ref ref(folder.device, folder.node, name);
    BNode node(&ref);
    char type[B_MIME_TYPE_LENGTH] = "";
    if (node.InitCheck() == B_OK) {
        BNodeInfo info(&node);
        if (info.GetType(type) != B_OK)
            type[0] = '\0';
    }
    // A file that cannot be opened or has no type still reaches the filter, with an empty type
    // string.
    return filter->Filter(&ref, &node, st, type);
}

} // namespace

bool FolderListing::NameBefore(const std::string& a, const std::string& b)
{
    const size_t length = std::min(a.size(), b.size());
    for (size_t i = 0; i < length; i++) {
        const unsigned char x = Folded(static_cast<unsigned char>(a[i]));
        const unsigned char y = Folded(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y;
    }
    // One name is a prefix of the other here, case aside, so the shorter goes first: "app" before
    // "Apple".
    if (a.size() != b.size())
        return a.size() < b.size();
    // Only names differing in case get here; byte order puts "Apple" (A is 65) before "apple" (a
    // is 97).
    return a < b;
}

status_t FolderListing::Read(const std::string& path, BRefFilter* filter,
                             std::vector<FolderEntry>* entries)
{
    entries->clear();
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr)
        return errno == 0 ? B_ERROR : -errno;
    const int fd = dirfd(dir);

    // The filter's references name files through the folder's registered descriptor.
    node_ref folder;
    if (filter != nullptr && DirectoryRegistry::Default().Register(path.c_str(), &folder) != B_OK)
        filter = nullptr;

    std::vector<FolderEntry> folders;
    std::vector<FolderEntry> files;
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.')
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        bool isFile = entry->d_type == DT_REG;
        struct stat st
        {
        };
        const bool known = isFolder || isFile;
        if (!known || (isFile && filter != nullptr)) {
            if (fstatat(fd, name, &st, 0) != 0)
                continue;
            isFolder = S_ISDIR(st.st_mode);
            isFile = S_ISREG(st.st_mode);
        }
        if (isFolder) {
            folders.push_back(FolderEntry{name, true});
        } else if (isFile) {
            if (filter == nullptr || Accepted(filter, folder, name, &st))
                files.push_back(FolderEntry{name, false});
        }
    }
    closedir(dir);

    auto before = [](const FolderEntry& x, const FolderEntry& y) {
        return NameBefore(x.name, y.name);
    };
    std::sort(folders.begin(), folders.end(), before);
    std::sort(files.begin(), files.end(), before);
    entries->reserve(folders.size() + files.size());
    for (FolderEntry& entry : folders)
        entries->push_back(std::move(entry));
    for (FolderEntry& entry : files)
        entries->push_back(std::move(entry));
    return B_OK;
}
