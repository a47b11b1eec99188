// Writing theme folders.
#include "formats/CursorTheme.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "formats/FileBytes.h"
#include "formats/ParallelEach.h"

namespace {

status_t MakeFolder(const std::string& path, std::string& error)
{
    // Creation is tried before looking, so a folder made by another process in between is still
    // accepted below. Only the last part of the path is made; its parent must exist.
    if (mkdir(path.c_str(), 0755) == 0)
        return B_OK;
    // Kept because the stat below may overwrite errno.
    const int saved = errno;
    struct stat info;
    // stat follows links, so a link that leads to a folder passes as one.
    if (saved == EEXIST && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return B_OK;
    // Something that is there but is not a folder is reported as "not a directory", which tells
    // more than "already exists".
    const status_t status = status_from_errno(saved == EEXIST ? ENOTDIR : saved);
    error = "making the folder " + path + " failed: " + status_text(status);
    return status;
}

// Puts a link to target at path, replacing what is there by one rename.
status_t PlaceLink(const std::string& folder, const std::string& link, const std::string& target,
                   std::string& error)
{
    const std::string path = folder + "/" + link;
    char existing[4096];
    // readlink adds no terminating zero, so the length and the bytes are compared. A link that is
    // already right is left untouched; a missing path or a plain file gives -1 and goes on to be
    // replaced.
    const ssize_t length = readlink(path.c_str(), existing, sizeof(existing) - 1);
    if (length >= 0 && size_t(length) == target.size() &&
        memcmp(existing, target.data(), target.size()) == 0)
        return B_OK;
    struct stat info;
    // lstat looks at the entry itself: a link to a folder may be replaced, but a real folder is
    // refused, as rename cannot put a link over it.
    if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error = "the link " + link + " cannot take the place of the folder " + path;
        return B_IS_A_DIRECTORY;
    }
    // The temporary link lies in the same folder because rename works only within one file system.
    // The process id keeps two running programs apart, and the unlink clears a leftover of the
    // same name.
    const std::string temporary = folder + "/." + link + ".link-" + std::to_string(long(getpid()));
    unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0 ||
        rename(temporary.c_str(), path.c_str()) != 0) {
        // errno is read before the unlink, which could change it.
        const status_t status = status_from_errno(errno);
        unlink(temporary.c_str());
        error = "making the link " + link + " failed: " + status_text(status);
        return status;
    }
    return B_OK;
}

} // namespace

bool CursorTheme::UsableName(const std::string& name, std::string& error)
{
    bool usable = !name.empty() && name != "." && name != "..";
    for (char c : name)
        usable = usable && c != '/' && (unsigned char)c >= 0x20 && c != 0x7f;
    if (!usable)
        error = "the cursor name \"" + name + "\" cannot be a file name in a theme";
    return usable;
}

const std::vector<std::vector<const char*>>& CursorTheme::AliasGroups()
{
    // No name stands in two groups, and additions must keep it so, or Links could give one name
    // two targets. A group of one name yields no links.
    static const std::vector<std::vector<const char*>> kGroups = {
        {"left_ptr", "default", "arrow", "top_left_arrow"},
        {"hand2", "pointer", "hand1", "hand"},
        {"xterm", "text", "ibeam"},
        {"watch", "wait"},
        {"left_ptr_watch", "progress", "half-busy"},
        {"crosshair", "cross", "tcross"},
        {"question_arrow", "help", "whats_this"},
        {"fleur", "move", "all-scroll", "size_all"},
        {"X_cursor", "not-allowed", "forbidden", "crossed_circle"},
        {"sb_h_double_arrow", "ew-resize", "col-resize", "h_double_arrow", "size_hor"},
        {"sb_v_double_arrow", "ns-resize", "row-resize", "v_double_arrow", "size_ver"},
        {"fd_double_arrow", "nwse-resize", "size_fdiag"},
        {"bd_double_arrow", "nesw-resize", "size_bdiag"},
        {"top_left_corner", "nw-resize"},
        {"top_right_corner", "ne-resize"},
        {"bottom_left_corner", "sw-resize"},
        {"bottom_right_corner", "se-resize"},
        {"top_side", "n-resize"},
        {"bottom_side", "s-resize"},
        {"left_side", "w-resize"},
        {"right_side", "e-resize"},
        {"pencil", "draft"},
        {"plus", "cell"},
        {"dnd-copy", "copy"},
        {"dnd-link", "alias"},
        {"openhand", "grab"},
        {"closedhand", "grabbing"},
        {"vertical-text"},
        {"context-menu"},
    };
    return kGroups;
}

std::vector<std::pair<std::string, std::string>>
CursorTheme::Links(const std::vector<std::string>& names)
{
    std::vector<std::pair<std::string, std::string>> links;
    auto taken = [&names](const char* name) {
        for (const std::string& cursor : names) {
            if (cursor == name)
                return true;
        }
        return false;
    };
    for (const std::vector<const char*>& group : AliasGroups()) {
        const std::string* target = nullptr;
        // The cursors are the outer loop, so their order picks the target, not the group's. For
        // "pointer" then "hand2" the target is "pointer": "hand1" and "hand" link to it, and
        // "hand2" stays a file of its own.
        for (const std::string& cursor : names) {
            for (const char* alias : group) {
                if (cursor == alias) {
                    target = &cursor;
                    break;
                }
            }
            if (target != nullptr)
                break;
        }
        if (target == nullptr)
            continue;
        for (const char* alias : group) {
            // A name that belongs to a cursor gets no link, which would otherwise replace that
            // cursor's file. This also keeps the target from linking to itself.
            if (!taken(alias))
                links.emplace_back(alias, *target);
        }
    }
    return links;
}

std::string CursorTheme::IndexText(const std::string& name, const std::string& comment)
{
    // Both texts go in unchanged, so a line break in one would begin a new line of the index;
    // CursorWriter::Write refuses control characters beforehand.
    return "[Icon Theme]\nName=" + name + "\nComment=" + comment + "\nInherits=default\n";
}

status_t CursorTheme::Write(const std::string& folder, const std::string& index,
                            const std::vector<std::string>& names, const FileMaker& file,
                            std::string& error)
{
    // Nothing is undone on failure: what was written before the failing step stays in the folder.
    status_t status = MakeFolder(folder, error);
    if (status != B_OK)
        return status;
    const std::string cursors = folder + "/cursors";
    status = MakeFolder(cursors, error);
    if (status != B_OK)
        return status;
    status = FileBytes::Save((folder + "/index.theme").c_str(), index.data(), index.size(), error);
    if (status != B_OK) {
        error = "index.theme: " + error;
        return status;
    }
    // The calls may run at once, so each has its own bytes and error and only reads what is
    // shared. The names must be distinct and usable by now, or two calls could save to one path.
    status = parallel_each(
        names.size(),
        [&](size_t i, std::string& itsError) {
            std::vector<uint8> bytes;
            status_t made = file(i, bytes, itsError);
            if (made == B_OK)
                made = FileBytes::Save((cursors + "/" + names[i]).c_str(), bytes.data(),
                                       bytes.size(), itsError, true);
            if (made != B_OK)
                itsError = "cursors/" + names[i] + ": " + itsError;
            return made;
        },
        error);
    if (status != B_OK)
        return status;
    // Links come last, when the files they lead to are in place.
    for (const auto& link : Links(names)) {
        status = PlaceLink(cursors, link.first, link.second, error);
        if (status != B_OK)
            return status;
    }
    return B_OK;
}
