// Reading other files' cursors into a document.
#include "document/CursorImport.h"

#include <cstring>
#include <set>

#include <sys/stat.h>

#include "TallisConfig.h"
#include "document/CursorNaming.h"
#include "document/DocumentFormat.h"
#include "formats/CursorFormat.h"
#include "formats/CursorReader.h"
#include "platform/storage/BNode.h"
#include "platform/storage/BNodeInfo.h"
#include "platform/storage/entry_paths.h"

namespace {

// A header or a theme is recognized but not taken in. A document passes here, so IsImage has to
// rule it out itself.
bool Readable(CursorFormat format)
{
    return format != CursorFormat::kUnknown && format != CursorFormat::kHeader &&
           format != CursorFormat::kTheme;
}

} // namespace

bool CursorImport::IsImage(const char* path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts, while a directory or a
    // dangling link does not.
    if (path == nullptr || stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // A file of the document type opens as a document, whatever its bytes, as the application
    // opens every dropped file by its type.
    BNode node(path);
    char type[B_MIME_TYPE_LENGTH] = "";
    if (BNodeInfo(&node).GetType(type) == B_OK && strcmp(type, TALLIS_DOC_MIME_TYPE) == 0)
        return false;
    std::string error;
    const CursorFormat format = recognize_cursor_file(path, error);
    // This catches a file whose contents are a document's but whose type attribute does not say
    // so.
    return Readable(format) && format != CursorFormat::kDocument;
}

status_t CursorImport::Read(const char* path, const std::function<bool(const std::string&)>& taken,
                            std::vector<FileCursor>& cursors, std::string& error,
                            std::vector<std::string>& warnings)
{
    CursorFileContents contents;
    // A failed read returns before cursors or warnings change, so the caller keeps what earlier
    // files gave.
    const status_t status = CursorReader::Read(path, contents, error);
    if (status != B_OK)
        return status;
    warnings.insert(warnings.end(), contents.warnings.begin(), contents.warnings.end());
    // Starts with the names already in cursors, so several files can be read into the same vector
    // one after another without a clash.
    std::set<std::string> added;
    for (const FileCursor& cursor : cursors)
        added.insert(cursor.name);
    for (FileCursor& cursor : contents.cursors) {
        cursor.name = CursorNaming::Unique(
            cursor.name, DocumentFormat::kNameLength,
            [&](const std::string& name) { return added.count(name) > 0 || taken(name); });
        // Must come before the next turn: if a file holds two cursors named "Arrow", the second is
        // checked against the name the first got.
        added.insert(cursor.name);
        cursors.push_back(cursor);
    }
    return B_OK;
}

bool CursorImport::FileFilter::Filter(const entry_ref* ref, BNode*, struct stat* st,
                                      const char* mimeType)
{
    // The type alone decides here, before ref and st are looked at and without recognizing the
    // file's contents.
    if (mimeType != nullptr && strcmp(mimeType, TALLIS_DOC_MIME_TYPE) == 0)
        return true;
    if (ref == nullptr || (st != nullptr && !S_ISREG(st->st_mode)))
        return false;
    std::string path;
    std::string error;
    return get_path_for_ref(ref, &path) == B_OK &&
           Readable(recognize_cursor_file(path.c_str(), error));
}
