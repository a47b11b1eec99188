// Text rows: the owned copy of the text.
#include "platform/interface/BStringItem.h"

#include <cstring>
#include <new>

namespace {

char* CopyOf(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t size = strlen(text) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy != nullptr)
        memcpy(copy, text, size);
    return copy;
}

} // namespace

BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
    : BListItem(outlineLevel, expanded), fText(CopyOf(text))
{
}

BStringItem::~BStringItem()
{
    delete[] fText;
}

void BStringItem::SetText(const char* text)
{
    // The copy comes first so that an item can be given its own text back.
    char* copy = CopyOf(text);
    delete[] fText;
    fText = copy;
}

void BStringItem::DrawItem(BView*, BRect, bool) {}

void BStringItem::Update(BView* owner, const BFont* font)
{
    BListItem::Update(owner, font);
}
