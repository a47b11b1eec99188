// Where Xlib keeps its parsed table of composed characters.
#include "platform/display/ComposeCache.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "platform/storage/FindDirectory.h"
#include "platform/support/AppIdentity.h"

// Points Xlib at a folder for its parsed compose table by setting XCOMPOSECACHE, and returns false
// with the environment untouched if the user already has a cache or no folder can be had. A failed
// mkdir is accepted when the folder is already there, as on each start after the first.
bool keep_compose_table()
{
    const char* asked = getenv("XCOMPOSECACHE");
    if (asked != nullptr && *asked != '\0')
        return false;
    BPath home;
    struct stat st;
    if (find_directory(B_USER_DIRECTORY, &home) == B_OK &&
        stat((std::string(home.Path()) + "/.compose-cache").c_str(), &st) == 0 &&
        S_ISDIR(st.st_mode))
        return false;
    BPath cache;
    if (find_directory(B_USER_CACHE_DIRECTORY, &cache, true) != B_OK)
        return false;
    const std::string program = std::string(cache.Path()) + "/" + app_identity().folder;
    const std::string folder = program + "/compose";
    mkdir(program.c_str(), 0700);
    if (mkdir(folder.c_str(), 0700) != 0 &&
        (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
        return false;
    return setenv("XCOMPOSECACHE", folder.c_str(), 1) == 0;
}
