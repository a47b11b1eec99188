// A list row that shows one line of text, which it owns a copy of (or, for a kind of row that
// keeps its text elsewhere, borrows).
#pragma once

#include "platform/interface/BListItem.h"

class BStringItem : public BListItem
{
public:
    // The text is copied; a null text is allowed and leaves the item without text.
    BStringItem(const char* text, uint32 outlineLevel = 0, bool expanded = true);
    ~BStringItem() override;

    BStringItem(const BStringItem&) = delete;
    BStringItem& operator=(const BStringItem&) = delete;

    // The item's text, or null when it has no text.
    const char* Text() const { return fText; }
    // Replaces the text by a copy of the given one (null allowed). When no memory can be had
    // the item is left without text.
    void SetText(const char* text);

    // The text in black (grey while disabled) on the owner's view colour, or in white on a band
    // of the selection colour while selected (dark on grey when the window is not active); the
    // background is drawn only when selected or complete.
    void DrawItem(BView* owner, BRect frame, bool complete = false) override;
    // Sizes the row for the font: as wide as the owner's rows (and at least the text), and high
    // enough for its ascent and descent with a pixel above and below.
    void Update(BView* owner, const BFont* font) override;

protected:
    struct BorrowedText
    {
    };
    // An item that shows the given text without copying it: whoever makes it keeps the text
    // alive and unchanged for as long as the item shows it (until SetText or BorrowText). A
    // document of many cursors then costs no allocation and no copy per name.
    BStringItem(BorrowedText, const char* text, uint32 outlineLevel = 0, bool expanded = true)
        : BListItem(outlineLevel, expanded), fText(const_cast<char*>(text)), fOwnsText(false)
    {
    }
    // Shows the given text from now on without copying it, as the constructor above does.
    void BorrowText(const char* text);
    bool OwnsText() const { return fOwnsText; }

private:
    void ReleaseText();

    char* fText;
    bool fOwnsText;
};
