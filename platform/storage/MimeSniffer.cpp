// The built-in rules: a document of this system starts with its "1.0.0" version header.
#include "platform/storage/MimeSniffer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fnmatch.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/StorageDefs.h"
#include "platform/storage/fd_path.h"

namespace {

struct ContentRule
{
    const char* type;
    const char* bytes;
    size_t length;
};

struct NameRule
{
    const char* type;
    const char* pattern;
};

const ContentRule kContentRules[] = {
    {"text/x-tals", "1.0.0\0", 6},
};

const NameRule kNameRules[] = {
    {"text/x-tals", "*.tals"},
};

status_t give(const char* found, char* type)
{
    snprintf(type, B_MIME_TYPE_LENGTH, "%s", found);
    return B_OK;
}

} // namespace

status_t MimeSniffer::Sniff(const char* leafName, const void* head, size_t headLength, char* type)
{
    if (type == nullptr)
        return B_BAD_VALUE;
    for (const ContentRule& rule : kContentRules) {
        if (head != nullptr && headLength >= rule.length &&
            memcmp(head, rule.bytes, rule.length) == 0)
            return give(rule.type, type);
    }
    for (const NameRule& rule : kNameRules) {
        if (leafName != nullptr && fnmatch(rule.pattern, leafName, FNM_CASEFOLD) == 0)
            return give(rule.type, type);
    }
    return B_ENTRY_NOT_FOUND;
}

status_t MimeSniffer::SniffNode(int fd, char* type)
{
    std::string path;
    std::string leaf;
    if (read_fd_path(fd, &path) == B_OK)
        leaf = path.substr(path.rfind('/') + 1);

    char head[kHeadLength];
    ssize_t length = 0;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // Reopening through /proc works for O_PATH descriptors and leaves the caller's offset.
        int reader = open(fd_proc_path(fd).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (reader >= 0) {
            do
                length = pread(reader, head, sizeof(head), 0);
            while (length < 0 && errno == EINTR);
            close(reader);
        }
    }
    return Sniff(leaf.c_str(), head, length > 0 ? size_t(length) : 0, type);
}
