// The name entry of a save panel: a one-line text field that cannot take a '/' and tells its
// window whenever its text changes.
#pragma once

#include <string>

#include "platform/interface/BTextView.h"

class BMessage;

class FileNameField : public BTextView
{
public:
    // Takes the message, which is posted to the window after every change the user makes.
    FileNameField(BRect frame, const char* name, BMessage* changed);
    ~FileNameField() override;

    // Typing, deleting, cutting and pasting all arrive here.
    void KeyDown(const char* bytes, int32 numBytes) override;

private:
    BMessage* fChanged;
};
