// Cursor themes as the desktop and libXcursor look them up: a folder with index.theme and
// cursors/, one Xcursor file per cursor named after it, and symbolic links for the other names
// by which programs ask for the standard cursors.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/support/SupportDefs.h"

class CursorTheme
{
public:
    // Whether a cursor's name can be a file's name in cursors/: not empty, not "." or "..",
    // no "/" and no control character. false with a sentence naming it in error.
    static bool UsableName(const std::string& name, std::string& error);

    // The groups of names that programs use for one standard cursor, the X11 name first
    // (left_ptr, default, arrow; hand2, pointer, hand1; xterm, text; watch, wait; crosshair,
    // cross; and the rest of the core and CSS names).
    static const std::vector<std::vector<const char*>>& AliasGroups();
    // The links a theme of these cursors gets, each (link, target): for every group that one
    // of the names belongs to (the first in the list where several do), every other name of
    // the group that no cursor takes.
    static std::vector<std::pair<std::string, std::string>>
    Links(const std::vector<std::string>& names);

    // The text of index.theme.
    static std::string IndexText(const std::string& name, const std::string& comment);

    // Makes folder and folder/cursors where they are missing, writes index.theme and each
    // cursor's file (what file(i, bytes, error) gives for names[i], made on several threads)
    // through the safe save, and puts each link in place (a link or file of that name replaced
    // at once by the new link). A link left there by an earlier theme in place of a name that is
    // now a cursor is removed first, so the file it pointed to stays as it was.
    using FileMaker = std::function<status_t(size_t, std::vector<uint8>&, std::string&)>;
    static status_t Write(const std::string& folder, const std::string& index,
                          const std::vector<std::string>& names, const FileMaker& file,
                          std::string& error);
};
