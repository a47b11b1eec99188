// Saving generated headers.
#include "document/HeaderFile.h"

#include <cerrno>

#include <sys/stat.h>

#include "platform/storage/BNode.h"
#include "platform/storage/BNodeInfo.h"
#include "platform/storage/SafeSave.h"

namespace {

// Both writers first compare the output with the document by device and inode number, then let the
// caller's fill produce the text and pass on its error unchanged. Write fills a SafeSave stream,
// commits it and only then sets the file's type; WriteStream fills the open stream directly and
// finds write errors at the flush.
const char* const kIsTheDocument = "the output is the document itself";

bool IsTheDocument(const char* documentPath, const struct stat& output)
{
    struct stat document;
    // A null path or a document that cannot be examined matches nothing, so the write goes ahead.
    return documentPath != nullptr && stat(documentPath, &document) == 0 &&
           document.st_dev == output.st_dev && document.st_ino == output.st_ino;
}

} // namespace

status_t HeaderFile::Write(const char* documentPath, const char* outputPath, const Fill& fill,
                           std::string& error, bool* replaced)
{
    if (replaced != nullptr)
        *replaced = false;
    // The header never takes the place of its own document, whatever link leads to it.
    struct stat existing;
    if (stat(outputPath, &existing) == 0 && IsTheDocument(documentPath, existing)) {
        error = kIsTheDocument;
        return B_NOT_ALLOWED;
    }
    SafeSave save;
    status_t status = save.Begin(outputPath);
    if (status != B_OK) {
        error = save.ErrorText();
        return status;
    }
    status = fill(save.Stream(), error);
    if (status != B_OK) {
        save.Abort();
        return status;
    }
    status = save.Commit();
    // When the commit fails after the replacement, the new header is already in place, so it still
    // gets its type before the failure is returned.
    if (status != B_OK && !save.Replaced()) {
        error = save.ErrorText();
        return status;
    }
    // A header is source code, opened by the development environment.
    BNode node(outputPath);
    BNodeInfo info(&node);
    info.SetType("text/x-source-code");
    info.SetPreferredApp("application/x-mw-BeIDE", B_OPEN);
    if (status != B_OK) {
        if (replaced != nullptr)
            *replaced = true;
        error = save.ErrorText();
        return status;
    }
    return B_OK;
}

status_t HeaderFile::WriteStream(const char* documentPath, FILE* stream, const Fill& fill,
                                 std::string& error)
{
    struct stat opened;
    if (fstat(fileno(stream), &opened) == 0 && IsTheDocument(documentPath, opened)) {
        error = kIsTheDocument;
        return B_NOT_ALLOWED;
    }
    // Cleared so that the error reported below cannot predate fill.
    errno = 0;
    status_t status = fill(stream, error);
    if (status != B_OK)
        return status;
    // ferror catches a write that failed earlier inside fill even if this flush succeeds; EIO
    // serves when errno says nothing.
    if (fflush(stream) != 0 || ferror(stream)) {
        status = status_from_errno(errno != 0 ? errno : EIO);
        error = "writing failed: ";
        error += status_text(status);
        return status;
    }
    return B_OK;
}
