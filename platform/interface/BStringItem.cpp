// Text rows: the owned copy of the text.
#include "platform/interface/BStringItem.h"

#include <cstring>
#include <new>

BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
    : BListItem(outlineLevel, expanded), fText(nullptr)
{
    SetText(text);
}

BStringItem::~BStringItem()
{
    ReleaseText();
}

void BStringItem::ReleaseText()
{
    if (fText != fInline)
        delete[] fText;
    fText = nullptr;
}

void BStringItem::SetText(const char* text)
{
    if (text == nullptr) {
        ReleaseText();
        return;
    }
    const size_t size = strlen(text) + 1;
    if (size <= sizeof(fInline)) {
        const bool own = text >= fInline && text < fInline + sizeof(fInline);
        if (fText != fInline)
            ReleaseText();
        // memmove: the text may be the item's own, already in the buffer.
        if (own)
            memmove(fInline, text, size);
        else
            memcpy(fInline, text, size);
        fText = fInline;
        return;
    }
    // The copy comes first so that an item can be given its own text back.
    char* copy = new (std::nothrow) char[size];
    if (copy != nullptr)
        memcpy(copy, text, size);
    ReleaseText();
    fText = copy;
}

void BStringItem::DrawItem(BView*, BRect, bool) {}

void BStringItem::Update(BView* owner, const BFont* font)
{
    BListItem::Update(owner, font);
}
