// Writing documents and headers from cursors read from any file.
#include "tools/convert/DocumentOutput.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "TallisConfig.h"
#include "document/ArrayNamer.h"
#include "document/DocumentFormat.h"
#include "document/HeaderFile.h"
#include "document/HeaderFormat.h"
#include "formats/CursorReader.h"
#include "platform/storage/BNode.h"
#include "platform/storage/BNodeInfo.h"
#include "platform/storage/SafeSave.h"

namespace {

// Writes cursors as a document or a C header, and succeeds only if the file then reads back as
// intended. Both outputs are built whole in memory first, put in place through SafeSave or
// HeaderFile, and compared with those same bytes. A document is read back through CursorReader and
// compared record by record, a header as plain text. Error texts that begin with "it was written"
// mean that the file at the path has already been replaced.
std::string ReadWhole(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The records as the document holds them: each name cut to its field, the block as it is.
std::string Records(const std::vector<FileCursor>& cursors)
{
    // The length is passed because the version header is copied as raw bytes, in which a zero must
    // not end the copy.
    std::string bytes(reinterpret_cast<const char*>(DocumentFormat::kVersionHeader),
                      DocumentFormat::kHeaderSize);
    bytes.reserve(bytes.size() + cursors.size() * DocumentFormat::kRecordSize);
    for (const FileCursor& cursor : cursors) {
        // Starts as zeros, so that the part of the name field a short name leaves over holds no
        // stray bytes.
        unsigned char record[DocumentFormat::kRecordSize] = {};
        memcpy(record, cursor.name.data(),
               std::min(cursor.name.size(), size_t(DocumentFormat::kNameLength)));
        memcpy(record + DocumentFormat::kNameSize, cursor.block.Data(), DocumentFormat::kBlockSize);
        // What every reader would make of the record is what is written.
        DocumentFormat::CheckRecord(record);
        bytes.append(reinterpret_cast<const char*>(record), sizeof(record));
    }
    return bytes;
}

} // namespace

status_t DocumentOutput::WriteDocument(const char* path, const std::vector<FileCursor>& cursors,
                                       std::string& error)
{
    const std::string bytes = Records(cursors);
    SafeSave save;
    status_t status = save.Begin(path);
    if (status == B_OK) {
        save.File().Write(bytes.data(), bytes.size());
        status = save.Commit();
    }
    // Commit can fail after the new file has taken the old one's place. Only a save that has not
    // got that far is aborted here.
    if (status != B_OK && !save.Replaced()) {
        save.Abort();
        error = save.ErrorText()[0] != '\0' ? save.ErrorText() : status_text(status);
        return status;
    }
    BNode node(path);
    BNodeInfo info(&node);
    // Comes before the late failure is reported, since the new file is in place by then and needs
    // its type either way.
    info.SetType(TALLIS_DOC_MIME_TYPE);
    if (status != B_OK) {
        error = std::string("it was written, but ") + save.ErrorText();
        return status;
    }

    // Read back as the program reads documents, then compared with what was meant.
    CursorFileContents read;
    std::string readError;
    status = CursorReader::Read(path, read, readError);
    if (status != B_OK) {
        error = "it was written but does not read back: " + readError;
        return status;
    }
    // Counted from the bytes built above, which hold whole records after the header, so the
    // division is exact. With no cursors it is 0, and the file must read back empty.
    const size_t count = (bytes.size() - DocumentFormat::kHeaderSize) / DocumentFormat::kRecordSize;
    if (read.cursors.size() != count) {
        error = "it was written but reads back as " + std::to_string(read.cursors.size()) +
                " cursors, not " + std::to_string(count);
        return B_MISMATCHED_VALUES;
    }
    for (size_t i = 0; i < count; i++) {
        const char* record =
            bytes.data() + DocumentFormat::kHeaderSize + i * DocumentFormat::kRecordSize;
        // The expected name comes from the record, up to its first zero, and not from the caller's
        // cursor, whose name may have been longer than the field or changed by CheckRecord.
        const std::string name(record);
        if (read.cursors[i].name != name ||
            memcmp(read.cursors[i].block.Data(), record + DocumentFormat::kNameSize,
                   DocumentFormat::kBlockSize) != 0) {
            error = "it was written but its cursor '" + name + "' reads back differently";
            return B_MISMATCHED_VALUES;
        }
    }
    return B_OK;
}

status_t DocumentOutput::WriteHeader(const char* path, const std::vector<FileCursor>& cursors,
                                     std::string& error)
{
    // The guard is named after the header as Generate names it after its document.
    std::string named = path;
    // "arrows.h" becomes "arrows", while a path that is just ".h" is left as it is.
    if (named.size() > 2 && named.compare(named.size() - 2, 2, ".h") == 0)
        named.resize(named.size() - 2);
    ArrayNamer namer(cursors.size());
    // The namer must hear every name before Finish, and Finish must come before the first Name:
    // arrays are named with all the cursors' names known.
    for (const FileCursor& cursor : cursors)
        namer.Note(cursor.name.c_str());
    namer.Finish();
    std::string text = HeaderFormat::Opening(named.c_str());
    std::string array;
    for (size_t i = 0; i < cursors.size(); i++) {
        const std::string_view name = namer.Name(i, cursors[i].name.c_str());
        // ArraySize gives the room to format into, and the returned end tells how much was used.
        // Only that part is appended, so the buffer can serve every cursor.
        array.resize(HeaderFormat::ArraySize(name.size()));
        char* end =
            HeaderFormat::FormatArray(&array[0], cursors[i].block.Data(), name.data(), name.size());
        text.append(array.data(), size_t(end - array.data()));
    }
    text += HeaderFormat::kClosing;

    // No document stands behind the header: nothing is refused as being it.
    const HeaderFile::Fill fill = [&text](FILE* stream, std::string&) {
        fwrite(text.data(), 1, text.size(), stream);
        return B_OK;
    };
    // Tells a failure that left the path alone from one that came after the new file was in place,
    // which the message has to say.
    bool replaced = false;
    status_t status = HeaderFile::Write(nullptr, path, fill, error, &replaced);
    if (status != B_OK) {
        if (replaced)
            error = "it was written, but " + error;
        return status;
    }
    // ReadWhole gives an empty string for a file it cannot open, so that case is caught by the
    // comparison too.
    if (ReadWhole(path) != text) {
        error = "it was written but does not read back as it was meant";
        return B_MISMATCHED_VALUES;
    }
    return B_OK;
}
