// The standard folders, from the environment of the XDG base directory conventions.
#include "platform/storage/FindDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/fd_path.h"
#include "platform/support/AppIdentity.h"

namespace {

// Only absolute values count: the conventions say a relative one is to be ignored.
std::string absolute_env(const char* name)
{
    const char* value = getenv(name);
    // Unset, empty and relative values all come back as an empty string, which callers take as the
    // sign to use their default.
    if (value == nullptr || value[0] != '/')
        return std::string();
    return value;
}

std::string home_folder()
{
    std::string home = absolute_env("HOME");
    if (!home.empty())
        return home;
    // Asked only when HOME is of no use. The result points into storage that later lookups may
    // overwrite, so the folder is returned as a copy.
    struct passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return "/";
}

std::string executable_folder()
{
    const std::string path = executable_path();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool inside(const std::string& path, const std::string& folder)
{
    // The character after the prefix must end a component: "/src/build/bin" is inside
    // "/src/build", but "/src/builder" is not.
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

std::string documentation_folder()
{
    std::string folder = absolute_env((app_identity().environmentPrefix + "_DOC_DIR").c_str());
    if (!folder.empty())
        return folder;
    const std::string exe = executable_folder();
    const std::string& tree = app_identity().buildTree;
    if (!tree.empty() && inside(exe, tree))
        return tree + "/share/doc";
    if (exe.empty())
        return "/usr/local/share/doc";
    // Drops the last folder of the executable's path: "/opt/app/bin" gives "/opt/app" and so
    // "/opt/app/share/doc".
    const std::string prefix = exe.substr(0, exe.rfind('/'));
    return prefix + "/share/doc";
}

status_t make_folders(const std::string& path, mode_t mode)
{
    // Starts at 1 to skip the root slash. For "/a/b" the first round makes "/a"; the next finds no
    // slash, makes "/a/b" and ends the loop.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        // EEXIST also comes back when a plain file has the name, which is why the finished path is
        // checked with stat below.
        if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
            return -errno;
        if (slash == std::string::npos)
            break;
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return -errno;
    return S_ISDIR(st.st_mode) ? B_OK : B_NOT_A_DIRECTORY;
}

} // namespace

status_t find_directory(directory_which which, BPath* path, bool createIt, BVolume*)
{
    if (path == nullptr)
        return B_BAD_VALUE;
    std::string folder;
    // Used for each folder that has to be made, missing parents included, and narrowed by the
    // process's umask. Folders that exist keep their mode.
    mode_t mode = 0700;
    switch (which) {
    case B_USER_DIRECTORY:
        folder = home_folder();
        break;
    case B_USER_SETTINGS_DIRECTORY:
        folder = absolute_env("XDG_CONFIG_HOME");
        if (folder.empty())
            folder = home_folder() + "/.config";
        break;
    case B_USER_DATA_DIRECTORY:
        folder = absolute_env("XDG_DATA_HOME");
        if (folder.empty())
            folder = home_folder() + "/.local/share";
        break;
    case B_USER_CACHE_DIRECTORY:
        folder = absolute_env("XDG_CACHE_HOME");
        if (folder.empty())
            folder = home_folder() + "/.cache";
        break;
    case B_COMMON_DOCUMENTATION_DIRECTORY:
        folder = documentation_folder();
        mode = 0755;
        break;
    case B_SYSTEM_TEMP_DIRECTORY:
        folder = absolute_env("TMPDIR");
        if (folder.empty())
            folder = "/tmp";
        // The sticky bit lets everyone create files there but remove only their own.
        mode = 01777;
        break;
    default:
        return B_BAD_VALUE;
    }
    // Comes before SetTo, because a path with "." or ".." components is resolved by the file
    // system and its folder must then exist.
    if (createIt) {
        const status_t made = make_folders(folder, mode);
        if (made != B_OK)
            return made;
    }
    return path->SetTo(folder.c_str());
}
