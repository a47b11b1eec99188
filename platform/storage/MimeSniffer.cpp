// The built-in rules are the program's own document types (AppIdentity.h), then the store's.
#include "platform/storage/MimeSniffer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fnmatch.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/storage/MimeStore.h"
#include "platform/storage/StorageDefs.h"
#include "platform/storage/fd_path.h"
#include "platform/support/AppIdentity.h"

namespace {

// The buffer must hold B_MIME_TYPE_LENGTH characters; a longer type is cut to fit, with its
// terminator.
status_t give(const char* found, char* type)
{
    snprintf(type, B_MIME_TYPE_LENGTH, "%s", found);
    return B_OK;
}

bool matches(const std::vector<MimeSniffer::Clause>& clauses, const void* head, size_t length)
{
    // The clauses are alternatives, so one match is enough, and an entry without clauses never
    // matches by content.
    for (const MimeSniffer::Clause& clause : clauses) {
        // The length is tested first so that memcmp stays within the bytes read: three bytes at
        // offset 4 need a head of at least 7.
        if (clause.offset + clause.bytes.size() <= length &&
            memcmp(static_cast<const char*>(head) + clause.offset, clause.bytes.data(),
                   clause.bytes.size()) == 0)
            return true;
    }
    return false;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Returns the status so that a caller can report and leave in one statement; the error text is
// optional.
status_t refuse(std::string* error, const char* why)
{
    if (error != nullptr)
        *error = why;
    return B_BAD_VALUE;
}

} // namespace

// Content is tried before names, so a file with a misleading extension is still typed by its
// bytes. Within each pass the first match wins, which makes the order of the documents and of the
// store's entries significant.
status_t MimeSniffer::Sniff(const char* leafName, const void* head, size_t headLength, char* type)
{
    if (type == nullptr)
        return B_BAD_VALUE;
    const std::vector<AppIdentity::DocumentType>& documents = app_identity().documents;
    for (const AppIdentity::DocumentType& document : documents) {
        const std::string& header = document.header;
        // A type with an empty header is skipped, since comparing zero bytes would match every
        // file.
        if (!header.empty() && head != nullptr && headLength >= header.size() &&
            memcmp(head, header.data(), header.size()) == 0)
            return give(document.type.c_str(), type);
    }
    // Held for the whole call, so the content and name passes go over the same entries.
    const auto stored = MimeStore::All();
    if (head != nullptr) {
        for (const MimeStore::Entry& entry : *stored) {
            if (matches(entry.clauses, head, headLength))
                return give(entry.type.c_str(), type);
        }
    }
    if (leafName == nullptr)
        return B_ENTRY_NOT_FOUND;
    for (const AppIdentity::DocumentType& document : documents) {
        // Case is ignored, so "*.txt" also takes "NOTES.TXT".
        if (!document.glob.empty() && fnmatch(document.glob.c_str(), leafName, FNM_CASEFOLD) == 0)
            return give(document.type.c_str(), type);
    }
    for (const MimeStore::Entry& entry : *stored) {
        for (const std::string& glob : entry.record.globs) {
            if (fnmatch(glob.c_str(), leafName, FNM_CASEFOLD) == 0)
                return give(entry.type.c_str(), type);
        }
    }
    return B_ENTRY_NOT_FOUND;
}

// A rule is one or more clauses joined by |, each an offset and quoted bytes: 0 "PK" | 4 "\x01"
// gives {0, "PK"} and {4, one byte of value 1}. After a syntax error the vector still holds the
// clauses read before the bad one.
status_t MimeSniffer::ParseRule(const char* rule, std::vector<Clause>* clauses, std::string* error)
{
    if (rule == nullptr || clauses == nullptr)
        return refuse(error, "no rule");
    clauses->clear();
    const char* p = rule;
    for (;;) {
        while (*p == ' ' || *p == '\t')
            p++;
        if (*p < '0' || *p > '9')
            return refuse(error, "a clause starts with its offset");
        size_t offset = 0;
        while (*p >= '0' && *p <= '9') {
            offset = offset * 10 + size_t(*p++ - '0');
            // Checked after each digit, so a long row of digits is refused before the number can
            // overflow.
            if (offset >= kHeadLength)
                return refuse(error, "the offset lies beyond the bytes looked at");
        }
        while (*p == ' ' || *p == '\t')
            p++;
        if (*p++ != '"')
            return refuse(error, "the bytes are given in double quotes");
        std::string bytes;
        while (*p != '"') {
            if (*p == '\0')
                return refuse(error, "the quoted bytes are not closed");
            char c = *p++;
            if (c == '\\') {
                // If the rule ends right after the backslash, this is the terminator; it falls to
                // the default case, which returns before p is read again.
                const char escaped = *p++;
                switch (escaped) {
                case '\\':
                case '"':
                    c = escaped;
                    break;
                case '0':
                    c = '\0';
                    break;
                case 'n':
                    c = '\n';
                    break;
                case 't':
                    c = '\t';
                    break;
                case 'x': {
                    const int high = hex_digit(p[0]);
                    // The second digit is looked at only when the first is valid, so a rule that
                    // ends after \x is not read past its terminator.
                    const int low = high < 0 ? -1 : hex_digit(p[1]);
                    if (low < 0)
                        return refuse(error, "\\x takes two hexadecimal digits");
                    // For \x4a this is 4 * 16 + 10 = 74, the letter J.
                    c = char(high * 16 + low);
                    p += 2;
                    break;
                }
                default:
                    return refuse(error, "unknown escape");
                }
            }
            bytes += c;
        }
        p++;
        if (bytes.empty())
            return refuse(error, "a clause needs at least one byte");
        // SniffNode reads no more than kHeadLength bytes, so a clause reaching further could not
        // match there.
        if (offset + bytes.size() > kHeadLength)
            return refuse(error, "the bytes reach beyond the bytes looked at");
        clauses->push_back(Clause{offset, bytes});
        while (*p == ' ' || *p == '\t')
            p++;
        if (*p == '\0')
            return B_OK;
        // Another clause must follow, so a rule that ends in | is refused by the digit check at
        // the top of the loop.
        if (*p++ != '|')
            return refuse(error, "clauses are joined by |");
    }
}

status_t MimeSniffer::SniffNode(int fd, char* type)
{
    std::string path;
    std::string leaf;
    // If the path can't be read the leaf stays empty and the content can still decide. A path
    // without a slash is used whole, because npos + 1 wraps to 0.
    if (read_fd_path(fd, &path) == B_OK)
        leaf = path.substr(path.rfind('/') + 1);

    char head[kHeadLength];
    ssize_t length = 0;
    struct stat st;
    // Only regular files are opened for reading, because opening a FIFO or a device can have side
    // effects. Other nodes go by name alone.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // Reopening through /proc works for O_PATH descriptors and leaves the caller's offset.
        int reader = open(fd_proc_path(fd).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (reader >= 0) {
            // A read interrupted by a signal is tried again; other errors end the loop with a
            // negative length.
            do
                length = pread(reader, head, sizeof(head), 0);
            while (length < 0 && errno == EINTR);
            close(reader);
        }
    }
    // A failed or skipped read counts as length 0, so no content rule looks at the unfilled head
    // and the name decides.
    return Sniff(leaf.c_str(), head, length > 0 ? size_t(length) : 0, type);
}
