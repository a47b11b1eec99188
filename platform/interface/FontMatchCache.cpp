// The file of kept font answers: a line of what it is, then lines of the environment, of the
// watched paths with their state, and of the answers, fields apart by tabs; bytes that would
// break a line or a field are written as a backslash and two hexadecimal digits.
#include "platform/interface/FontMatchCache.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/support/AppIdentity.h"

namespace {

// The first line names the program, whose folder the file lives in, and the file's layout.
std::string heading()
{
    // Load compares this text exactly, so a change of layout needs a new number here; files with
    // the old one are then refused instead of misread.
    return app_identity().folder + " font matches 1";
}

// What fontconfig reads from the environment, directly or through the folders it expands.
const char* const kEnvironment[] = {
    "FONTCONFIG_FILE",
    "FONTCONFIG_PATH",
    "FONTCONFIG_SYSROOT",
    "FC_LANG",
    "LC_ALL",
    "LC_CTYPE",
    "LANG",
    "LANGUAGE",
    "HOME",
    "XDG_CONFIG_HOME",
    "XDG_DATA_HOME",
    "XDG_CACHE_HOME",
    "XDG_DATA_DIRS",
};

// Files this large are not the program's.
const size_t kLargest = 1 << 20;

// A tab becomes \09, a newline \0a and a backslash \5c, so a raw tab or newline in the file is
// always a separator. Bytes from 0x80 up pass unchanged, which keeps UTF-8 names readable; the
// loop variable is unsigned so that they don't compare as negative and fall under 0x20.
std::string Escape(const std::string& text)
{
    std::string escaped;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f || c == '\\') {
            char code[4];
            snprintf(code, sizeof(code), "\\%02x", c);
            escaped += code;
        } else {
            escaped += char(c);
        }
    }
    return escaped;
}

// Undoes Escape. On a malformed escape it returns false and leaves in plain whatever was decoded
// up to there.
bool Unescape(const std::string& text, std::string* plain)
{
    plain->clear();
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '\\') {
            plain->push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size() || !isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !isxdigit(static_cast<unsigned char>(text[i + 2])))
            return false;
        // Exactly two digits are cut out first, so a hexadecimal letter that follows is left
        // alone: \09a gives a tab and then the letter a.
        plain->push_back(char(strtol(text.substr(i + 1, 2).c_str(), nullptr, 16)));
        i += 2;
    }
    return true;
}

// The state of a path now: what would change when the file or folder is replaced, written or
// made, or "-" when there is none.
std::string StateOf(const std::string& path)
{
    struct stat st;
    // Errors other than absence are recorded by number, so a path that fails in the same way at
    // save and at load still compares equal.
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "-" : "?" + std::to_string(errno);
    char state[160];
    // The last pair is the change time, which also moves when only permissions or ownership
    // change, or when the modification time is set back.
    snprintf(state, sizeof(state), "%llu:%llu:%o:%lld:%lld.%09ld:%lld.%09ld",
             static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
             static_cast<unsigned>(st.st_mode), static_cast<long long>(st.st_size),
             static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec,
             static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec);
    return state;
}

// The prefix keeps a variable that is set but empty ("=") apart from one that is not set ("!").
std::string ValueOf(const char* name)
{
    const char* value = getenv(name);
    return value != nullptr ? "=" + Escape(value) : "!";
}

// Gives at least one field even for an empty line, so Load can look at fields[0] unchecked. Empty
// fields are kept: "M", tab, "a", tab gives three, the last one empty.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

bool ReadWhole(const std::string& path, std::string* text)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    text->clear();
    char buffer[16384];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        // One exit for three cases: zero bytes is the end of the file and succeeds, while a read
        // error or text growing past kLargest fails.
        if (got <= 0 || text->size() + size_t(got) > kLargest) {
            close(fd);
            return got == 0;
        }
        text->append(buffer, size_t(got));
    }
}

// write may take fewer bytes than it is offered, so the loop goes on from where the last call
// stopped.
bool WriteWhole(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return true;
}

} // namespace

bool FontMatchCache::Save(const std::string& path, const Contents& contents)
{
    std::string text = heading() + "\t" + Escape(contents.version) + "\n";
    for (const char* name : kEnvironment)
        text += std::string("E\t") + name + "\t" + ValueOf(name) + "\n";
    for (const std::string& watched : contents.watched)
        text += "W\t" + Escape(watched) + "\t" + StateOf(watched) + "\n";
    for (const auto& entry : contents.matches) {
        const Match& match = entry.second;
        text += "M\t" + Escape(entry.first) + "\t" + Escape(match.file) + "\t" +
                std::to_string(match.index) + "\t" + Escape(match.family) + "\t" +
                Escape(match.style) + "\n";
    }
    text += "end\n";

    const size_t slash = path.rfind('/');
    // Makes only the last folder of the path. The result is ignored because the folder usually
    // exists already; if it can't be made, mkstemp fails below.
    if (slash != std::string::npos && slash > 0)
        mkdir(path.substr(0, slash).c_str(), 0700);
    // The temporary file sits beside the target, so rename stays within one file system and
    // replaces the old file in one step; a reader sees the old contents or the new, never half.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0)
        return false;
    const bool written = WriteWhole(fd, text);
    // close comes first so that it runs even after a failed write, and rename is reached only when
    // both succeeded.
    if (close(fd) != 0 || !written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

// Collects into a local and moves it to contents at the very end, so a refused file leaves the
// caller's contents untouched.
bool FontMatchCache::Load(const std::string& path, const std::string& version, Contents* contents)
{
    std::string text;
    if (contents == nullptr || !ReadWhole(path, &text))
        return false;
    Contents read;
    read.version = version;
    size_t environment = 0;
    bool ended = false;
    size_t start = 0;
    for (bool first = true; start < text.size(); first = false) {
        const size_t end = text.find('\n', start);
        // Each line must end in a newline and nothing may follow "end", so a truncated or extended
        // file is refused.
        if (end == std::string::npos || ended)
            return false;
        const std::vector<std::string> fields = Fields(text.substr(start, end - start));
        start = end + 1;
        std::string plain;
        if (first) {
            if (fields.size() != 2 || fields[0] != heading() || !Unescape(fields[1], &plain) ||
                plain != version)
                return false;
        } else if (fields[0] == "E") {
            // Every name, in order, with the value it has now.
            if (fields.size() != 3 || environment >= sizeof(kEnvironment) / sizeof(*kEnvironment) ||
                fields[1] != kEnvironment[environment] ||
                fields[2] != ValueOf(kEnvironment[environment]))
                return false;
            environment++;
        } else if (fields[0] == "W") {
            if (fields.size() != 3 || !Unescape(fields[1], &plain) || fields[2] != StateOf(plain))
                return false;
            read.watched.push_back(plain);
        } else if (fields[0] == "M") {
            Match match;
            std::string key;
            char* indexEnd = nullptr;
            if (fields.size() != 6 || !Unescape(fields[1], &key) ||
                !Unescape(fields[2], &match.file) || !Unescape(fields[4], &match.family) ||
                !Unescape(fields[5], &match.style) || fields[3].empty())
                return false;
            // indexEnd stops at the first character that isn't part of the number, so "3x" is
            // refused. An empty field would pass that test as 0, hence the check for it above.
            match.index = int(strtol(fields[3].c_str(), &indexEnd, 10));
            if (*indexEnd != '\0')
                return false;
            read.matches.emplace_back(std::move(key), std::move(match));
        } else if (fields.size() == 1 && fields[0] == "end") {
            ended = true;
        } else {
            return false;
        }
    }
    // An empty file never enters the loop and is refused here, as is one that lists only some of
    // the environment names.
    if (!ended || environment != sizeof(kEnvironment) / sizeof(*kEnvironment))
        return false;
    *contents = std::move(read);
    return true;
}
