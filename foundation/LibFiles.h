// File utilities of the in-house kit: typing a written file for the desktop.
#pragma once

// Gives the file at the path its MIME type and preferred application; a null preferred
// application stands for this program. Failures are ignored: typing never fails a save.
void LibSetFileType(const char* path, const char* mimeType, const char* preferredApp);
