// The base one-line entry of the kit: it filters characters, moves the focus on Tab and
// Shift+Tab once its content is valid, and shows and hides together with its frame.
#pragma once

#include "platform/interface/BTextView.h"

class LibEditFrame;

class LibEditEntry : public BTextView
{
public:
    // The entry is 16 units high from its left-top corner, width units wide.
    LibEditEntry(const BPoint& where, const float& width, const char* name, unsigned long mode);
    ~LibEditEntry() override;

    // The entry keeps the colours it was built with.
    void AttachedToWindow() override;
    // Tab validates and moves the focus on (or selects the text to be typed over); Enter
    // validates and selects the text; other keys pass CheckChar first. Tab and Shift+Tab walk
    // the navigable views of the top-level view that holds the entry; an entry that is the only
    // one there hands them on to the window's own navigation, so that Tab always leaves it
    // when another view can take the focus.
    void KeyDown(const char* bytes, int32 numBytes) override;
    // Tells the frame first, so that its focus ring follows.
    void MakeFocus(bool focused = true) override;
    // The frame (with its label) shows and hides with the entry. Neither nests: hiding twice
    // takes one Show to undo.
    void Show() override;
    void Hide() override;

    // Whether a typed character may go on to the text; the base takes every character.
    virtual bool CheckChar(char& character);
    // Whether the content may be left as it is; the base finds every content valid.
    virtual bool Validate();

    // Every printable ASCII character that is neither a letter nor a digit, the space included.
    void DisallowAllSymbols();
    // The letters A to Z and a to z.
    void DisallowCharacters();
    // At most count characters; where count sample characters do not fit in the entry, the
    // text scrolls inside it.
    void SetMaxChars(const long& count, const char& sample);
    // The frame that holds the entry (its parent view); not owned.
    void SetParent(LibEditFrame* frame);

    // Gives the focus to the next (with Shift held, the previous) navigable view after from,
    // depth first through the top-level view that holds it, wrapping at its ends.
    bool TabToNextControl(BView* from);
    // The view itself when it is shown and navigable, else the first such view among its
    // descendants in the direction (from the last child backward when negative).
    BView* FindControl(BView* view, const int& direction);

private:
    // Whether the entry is the only navigable view of its top-level view.
    bool IsAloneInTopLevelView();

    LibEditFrame* fFrameView;
    bool fVisible;
};
