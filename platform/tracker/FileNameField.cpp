// The save panel's name entry.
#include "platform/tracker/FileNameField.h"

#include <cstring>

#include "platform/app/BMessage.h"
#include "platform/interface/BWindow.h"
#include "platform/storage/StorageDefs.h"

FileNameField::FileNameField(BRect frame, const char* name, BMessage* changed)
    : BTextView(frame, name, BRect(3, 2, frame.Width() - 3, frame.Height() - 2),
                B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, B_WILL_DRAW | B_NAVIGABLE),
      fChanged(changed)
{
    // A name is one entry of a folder: a slash would make it a path.
    DisallowChar('/');
    // A name longer than the folder takes stays as typed, so that the panel can say so on
    // saving rather than the entry cutting it without a word.
    SetMaxBytes(B_PATH_NAME_LENGTH - 1);
}

FileNameField::~FileNameField()
{
    delete fChanged;
}

void FileNameField::KeyDown(const char* bytes, int32 numBytes)
{
    const std::string before = Text();
    BTextView::KeyDown(bytes, numBytes);
    // The window tells of a slash that the entry did not take.
    const bool slash = bytes != nullptr && memchr(bytes, '/', size_t(numBytes)) != nullptr;
    if (fChanged != nullptr && Window() != nullptr && (before != Text() || slash)) {
        BMessage changed(*fChanged);
        changed.AddBool("slash", slash);
        Window()->PostMessage(&changed);
    }
}
