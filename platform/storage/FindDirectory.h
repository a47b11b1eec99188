// The standard folders of the desktop: the user's home, data, settings and cache folders, the
// documentation folder and the temporary folder.
#pragma once

#include "platform/storage/BPath.h"

class BVolume;

enum directory_which
{
    // $HOME.
    B_USER_DIRECTORY,
    // $XDG_CONFIG_HOME, else ~/.config.
    B_USER_SETTINGS_DIRECTORY,
    // $XDG_DATA_HOME, else ~/.local/share.
    B_USER_DATA_DIRECTORY,
    // $XDG_CACHE_HOME, else ~/.cache: what the program can always make again.
    B_USER_CACHE_DIRECTORY,
    // Where the documentation of installed programs lives: <prefix>/share/doc beside the
    // running executable's bin folder, or the build tree's share/doc when the program runs from
    // the build tree. The program's setting <PREFIX>_DOC_DIR (AppIdentity.h) overrides both.
    B_COMMON_DOCUMENTATION_DIRECTORY,
    // $TMPDIR, else /tmp.
    B_SYSTEM_TEMP_DIRECTORY,
};

// Sets the path to the folder. With createIt the folder and its missing parents are made (for
// the user's folders with mode 0700). The volume is accepted for the platform's signature and
// not used: there is one file system tree.
status_t find_directory(directory_which which, BPath* path, bool createIt = false,
                        BVolume* volume = nullptr);
