// tallis-header: writes the C header of a cursor document, exactly as the program's Generate
// command does, so that builds can regenerate headers from their documents.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include "document/CursorListItem.h"
#include "document/DocumentFile.h"
#include "document/HeaderWriter.h"
#include "foundation/LibString.h"
#include "platform/storage/BFile.h"
#include "platform/support/BList.h"

namespace {

const char* kUsage = "usage: tallis-header DOCUMENT [-o OUTPUT]\n"
                     "Writes the C header of a Tallis cursor document, by default to the\n"
                     "document's path followed by \".h\"; OUTPUT \"-\" is standard output.\n"
                     "The output is never the document itself.\n";

bool IsStandardOutput(const char* output)
{
    return strcmp(output, "-") == 0 || strcmp(output, "/dev/stdout") == 0;
}

status_t StreamFailed(const char* step, LibString* error)
{
    const status_t status = status_from_errno(errno);
    *error = step;
    *error += " failed: ";
    *error += status_text(status);
    return status;
}

// Standard output, a device or a pipe is written as it is; only a file is replaced by a complete
// new one or left as it was.
status_t WriteHeader(const char* document, const BList& cursors, const char* output,
                     LibString* error)
{
    if (IsStandardOutput(output))
        return HeaderWriter::WriteStream(document, cursors, stdout, error);
    struct stat st;
    if (stat(output, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)))
        return HeaderWriter::Write(document, cursors, output, error);
    FILE* stream = fopen(output, "w");
    if (stream == nullptr)
        return StreamFailed("opening", error);
    status_t status = HeaderWriter::WriteStream(document, cursors, stream, error);
    if (fclose(stream) != 0 && status == B_OK)
        status = StreamFailed("closing", error);
    return status;
}

int Fail(const char* format, const char* path, const char* reason)
{
    fputs("tallis-header: ", stderr);
    fprintf(stderr, format, path, reason);
    fputc('\n', stderr);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const char* document = nullptr;
    const char* output = nullptr;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-h") == 0 || strcmp(argv[i], "--help") == 0) {
            fputs(kUsage, stdout);
            return 0;
        }
        if (strcmp(argv[i], "-o") == 0) {
            if (i + 1 >= argc || output != nullptr) {
                fputs(kUsage, stderr);
                return 2;
            }
            output = argv[++i];
        } else if (document == nullptr && (argv[i][0] != '-' || argv[i][1] == '\0')) {
            document = argv[i];
        } else {
            fputs(kUsage, stderr);
            return 2;
        }
    }
    if (document == nullptr) {
        fputs(kUsage, stderr);
        return 2;
    }

    BFile file(document, B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return Fail("cannot read '%s': %s", document, status_text(file.InitCheck()));
    // Readers skip the version header, so any file reads as cursors; one that does not begin
    // as a document does is most likely not the file that was meant, and the user hears of it.
    unsigned char head[DocumentFile::kHeaderSize];
    if (file.ReadAt(0, head, sizeof(head)) != ssize_t(sizeof(head)) ||
        memcmp(head, DocumentFile::kVersionHeader, sizeof(head)) != 0)
        fprintf(stderr,
                "tallis-header: warning: '%s' does not begin with the version header of a Tallis "
                "document; its bytes were read as cursors\n",
                document);
    BList cursors;
    status_t status = DocumentFile::Read(file, cursors);
    int result = 0;
    if (status != B_OK) {
        result = Fail("cannot read '%s': %s", document, status_text(status));
    } else {
        LibString error;
        LibString target =
            output != nullptr ? LibString(output, 0) : HeaderWriter::OutputPath(document);
        // A file is written as a new file under its name; other names of the old file keep
        // what it held.
        struct stat st;
        const bool linked = !IsStandardOutput(target.String()) && stat(target.String(), &st) == 0 &&
                            S_ISREG(st.st_mode) && st.st_nlink > 1;
        if (WriteHeader(document, cursors, target.String(), &error) != B_OK) {
            result = IsStandardOutput(target.String())
                         ? Fail("cannot write %s: %s", "standard output", error.String())
                         : Fail("cannot write '%s': %s", target.String(), error.String());
        } else if (linked) {
            fprintf(stderr,
                    "tallis-header: '%s' was written; its other names (hard links) still show "
                    "the old contents\n",
                    target.String());
        }
    }
    for (int32 i = 0; i < cursors.CountItems(); i++)
        delete static_cast<CursorListItem*>(cursors.ItemAt(i));
    return result;
}
