// Text rows: the owned copy of the text.
#include "platform/interface/BStringItem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/interface/BFont.h"
#include "platform/interface/BView.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/ControlLook.h"

BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
    : BListItem(outlineLevel, expanded), fText(nullptr), fOwnsText(false)
{
    SetText(text);
}

BStringItem::~BStringItem()
{
    ReleaseText();
}

void BStringItem::ReleaseText()
{
    if (fOwnsText)
        delete[] fText;
    fText = nullptr;
    fOwnsText = false;
}

void BStringItem::SetText(const char* text)
{
    if (text == nullptr) {
        ReleaseText();
        return;
    }
    // The copy comes first so that an item can be given its own text back.
    const size_t size = strlen(text) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy != nullptr)
        memcpy(copy, text, size);
    ReleaseText();
    fText = copy;
    fOwnsText = copy != nullptr;
}

void BStringItem::BorrowText(const char* text)
{
    ReleaseText();
    fText = const_cast<char*>(text);
}

void BStringItem::DrawItem(BView* owner, BRect frame, bool complete)
{
    if (owner == nullptr)
        return;
    const rgb_color high = owner->HighColor();
    // A selected row is a band of the selection colour with white text, grey with dark text
    // while its window is not the active one.
    const bool active = owner->Window() == nullptr || owner->Window()->IsActive();
    rgb_color text = IsEnabled() ? control_look::kText : control_look::kDisabledText;
    if (IsSelected()) {
        owner->SetHighColor(active ? control_look::kSelection : control_look::kInactiveSelection);
        owner->FillRect(frame);
        if (active && IsEnabled())
            text = control_look::kSelectedText;
    } else if (complete) {
        owner->SetHighColor(owner->ViewColor());
        owner->FillRect(frame);
    }
    // The owner's font is the one the row was sized for (see Update).
    font_height height;
    owner->GetFontHeight(&height);
    owner->SetHighColor(text);
    owner->DrawString(fText, BPoint(frame.left + 4, frame.top + 1 + std::ceil(height.ascent)));
    owner->SetHighColor(high);
}

void BStringItem::Update(BView* owner, const BFont* font)
{
    BListItem::Update(owner, font);
    if (font == nullptr)
        return;
    font_height height;
    font->GetHeight(&height);
    const float ascent = std::ceil(height.ascent);
    const float descent = std::ceil(height.descent);
    SetHeight(ascent + descent + 2);
    const float text = font->StringWidth(fText) + 8;
    SetWidth(owner != nullptr ? std::max(owner->Bounds().Width(), text) : text);
}
