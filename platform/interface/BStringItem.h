// A list row that shows one line of text, which it owns a copy of.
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

    // The item's own copy, or null when it has no text.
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

private:
    void ReleaseText();

    // Short texts (every cursor name) live inside the item: a document of many cursors
    // then costs no allocation per name.
    char* fText;
    char fInline[32];
};
