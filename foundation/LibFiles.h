// File utilities of the in-house kit: errors for the user, the application's version, typing a
// written file for the desktop, and paths.
#pragma once

#include "foundation/LibString.h"
#include "platform/storage/BPath.h"
#include "platform/storage/entry_ref.h"

class BMessage;

// Formats by printf's rules (up to 511 characters; a longer text is cut at a whole character)
// and shows the text in a stop alert with one "OK" button, returning once it is dismissed.
void LibError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The version text ("1.1.1", "2.0.3 Beta") of the application file at the path, or of the
// running application's executable when the path is null; empty when it has no version record.
LibString LibGetAppVersion(const char* path = nullptr);
// Writes the version record of the running application's executable. Failures are ignored.
void LibSetAppVersion(const unsigned long& major, const unsigned long& middle,
                      const unsigned long& minor, const char* shortInfo, const char* longInfo,
                      const unsigned long& variety, const unsigned long& internal);

// Gives the file at the path its MIME type and preferred application; a null preferred
// application stands for this program. Failures are ignored: typing never fails a save.
void LibSetFileType(const char* path, const char* mimeType, const char* preferredApp);

// The folder that holds the entry; an empty reference when there is none.
entry_ref LibGetParentRef(const entry_ref& ref);
// The path that a save panel's reply names ("directory" and "name", the name stripped of
// white space at both ends); returns the stripped name's length in characters, 0 for no name.
int32 LibGetFilePath(const BMessage* message, BPath& path);
// The folder that holds the running application's executable (not the current folder).
void LibGetWorkingDirectory(BPath& path);
// Whether anything exists at the path.
bool LibExists(const char* path);
