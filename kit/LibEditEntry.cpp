// Entries: the characters they refuse, keyboard navigation, and showing with their frame.
#include "kit/LibEditEntry.h"

#include <string>

#include "kit/LibEditFrame.h"
#include "platform/interface/InterfaceDefs.h"

// Runs a one-line text field: KeyDown sorts keys into Tab, Enter and the rest, asks the
// overridable Validate and CheckChar, and hands accepted input to BTextView. A valid Tab normally
// goes to TabToNextControl, which climbs from the entry through its parents while FindControl
// searches downward. Once SetParent has set a frame, focus changes, Show and Hide go through it as
// well; without one the entry acts on itself alone.
LibEditEntry::LibEditEntry(const BPoint& where, const float& width, const char* name,
                           unsigned long mode)
    : BTextView(BRect(where.x, where.y, where.x + width, where.y + 16), name,
                BRect(1, 1, width - 2, 14), uint32(mode),
                B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE),
      fFrameView(nullptr), fVisible(true)
{
    SetWordWrap(false);
    DisallowChar(127);
    BFont font;
    GetFont(&font);
    font.SetSize(12);
    SetFontAndColor(&font, B_FONT_SIZE);
}

LibEditEntry::~LibEditEntry() {}

void LibEditEntry::AttachedToWindow() {}

void LibEditEntry::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes <= 0)
        return;
    if (bytes[0] == B_TAB) {
        if (!Validate())
            SelectAll();
        else if (IsAloneInTopLevelView())
            // The walk through the top-level view would only come back here, and Tab would
            // never leave the entry: it goes on through the rest of the window instead.
            BTextView::KeyDown(bytes, numBytes);
        else
            TabToNextControl(this);
        return;
    }
    if (bytes[0] == B_ENTER) {
        // The result is not used: the text gets selected whether valid or not, so the call matters
        // only for what an override does in it.
        Validate();
        SelectAll();
        return;
    }
    // CheckChar gets a copy of the first byte, so a change it makes through the reference does not
    // reach the text. Backspace and the arrow keys pass through here too, so an override has to
    // accept them for editing to work.
    char character = bytes[0];
    if (CheckChar(character))
        BTextView::KeyDown(bytes, numBytes);
}

void LibEditEntry::MakeFocus(bool focused)
{
    if (fFrameView != nullptr)
        fFrameView->FocusChange(focused);
    BTextView::MakeFocus(focused);
}

void LibEditEntry::Show()
{
    if (fVisible)
        return;
    // The entry is a child of its frame and appears and disappears with it, so its own BTextView
    // Show and Hide are left out when there is a frame.
    if (fFrameView != nullptr)
        fFrameView->Show();
    else
        BTextView::Show();
    fVisible = true;
}

void LibEditEntry::Hide()
{
    if (!fVisible)
        return;
    if (fFrameView != nullptr)
        fFrameView->Hide();
    else
        BTextView::Hide();
    fVisible = false;
}

bool LibEditEntry::CheckChar(char&)
{
    return true;
}

bool LibEditEntry::Validate()
{
    return true;
}

void LibEditEntry::DisallowAllSymbols()
{
    // clang-format off
    static const uint32 kSymbols[] = {
        126, 96, 33, 64, 35, 36, 37, 94, 38, 42, 40, 41, 95, 45, 43, 61, 123,
        125, 91, 93, 59, 58, 34, 60, 62, 44, 46, 63, 47, 124, 32, 39, 92,
    };
    // clang-format on
    for (uint32 symbol : kSymbols)
        DisallowChar(symbol);
}

void LibEditEntry::DisallowCharacters()
{
    for (uint32 letter = 'A'; letter <= 'Z'; letter++) {
        DisallowChar(letter);
        DisallowChar(letter - 'A' + 'a');
    }
}

void LibEditEntry::SetMaxChars(const long& count, const char& sample)
{
    // A negative count is taken as 0 here, since converting it to size_t would ask for a huge
    // string.
    const std::string samples(size_t(count > 0 ? count : 0), sample);
    const float width = StringWidth(samples.c_str());
    // The text rectangle is only ever set when the samples are wider than the entry: ten samples
    // of 8 units need 80, so an entry 60 wide gets a text rectangle of 80 and one 100 wide keeps
    // its own.
    if (Frame().right - Frame().left < width) {
        BRect rect = TextRect();
        rect.right = rect.left + width;
        SetTextRect(rect);
    }
    // The limit counts bytes, so a character that takes several bytes in UTF-8 uses up several of
    // the count.
    SetMaxBytes(int32(count));
}

void LibEditEntry::SetParent(LibEditFrame* frame)
{
    fFrameView = frame;
}

bool LibEditEntry::TabToNextControl(BView* from)
{
    while (from != nullptr) {
        const int direction = (modifiers() & B_SHIFT_KEY) != 0 ? -1 : 1;
        BView* parent = from->Parent();
        // The search from the top can come back to the starting entry, which then simply gets the
        // focus again; false means that nothing in the view can take it.
        if (parent == nullptr) {
            // A top-level view of the window: the search wraps around inside it.
            BView* found = FindControl(from, direction);
            if (found == nullptr)
                return false;
            found->MakeFocus(true);
            return true;
        }
        int32 index = 0;
        while (index < parent->CountChildren() && parent->ChildAt(index) != from)
            index++;
        const int32 next = index + direction;
        // Past the last sibling, or before the first, the walk goes on from the parent. With three
        // children and from at index 1, a forward walk looks at index 2, and then climbs because 3
        // is out of range.
        if (next < 0 || next >= parent->CountChildren()) {
            from = parent;
            continue;
        }
        BView* sibling = parent->ChildAt(next);
        if (!sibling->IsHidden() && (sibling->Flags() & B_NAVIGABLE) != 0) {
            sibling->MakeFocus(true);
            return true;
        }
        const int32 count = sibling->CountChildren();
        for (int32 i = 0; i < count; i++) {
            BView* found =
                FindControl(sibling->ChildAt(direction < 0 ? count - 1 - i : i), direction);
            if (found != nullptr) {
                found->MakeFocus(true);
                return true;
            }
        }
        // Nothing in this sibling can take the focus, so it becomes the new starting point and the
        // next round looks at the one beyond it.
        from = sibling;
    }
    return false;
}

bool LibEditEntry::IsAloneInTopLevelView()
{
    BView* top = this;
    while (top->Parent() != nullptr)
        top = top->Parent();
    // The first navigable view from either end is the entry only when it is the only one.
    return FindControl(top, 1) == this && FindControl(top, -1) == this;
}

BView* LibEditEntry::FindControl(BView* view, const int& direction)
{
    if (view == nullptr)
        return nullptr;
    // The view is tested before its children in both directions, so a navigable container is found
    // instead of the controls inside it, also when walking backward.
    if (!view->IsHidden() && (view->Flags() & B_NAVIGABLE) != 0)
        return view;
    const int32 count = view->CountChildren();
    for (int32 i = 0; i < count; i++) {
        BView* found = FindControl(view->ChildAt(direction < 0 ? count - 1 - i : i), direction);
        if (found != nullptr)
            return found;
    }
    return nullptr;
}
