// One-line text views: layout in the text rectangle, editing by whole UTF-8 characters, the
// caret and the selection, and sideways scrolling.
#include "platform/interface/BTextView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/app/BMessage.h"
#include "platform/display/DisplayServer.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/interface/TextClipboard.h"

using namespace control_look;

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so the top two bits alone decide: 0xa9 & 0xc0
// is 0x80 and passes, while the lead byte 0xc3 gives 0xc0 and an ASCII byte gives 0x00 or 0x40.
bool IsContinuation(char byte)
{
    return (uint8(byte) & 0xc0) == 0x80;
}

// The length of the UTF-8 character that starts at text (at most available bytes) and its code
// point; 0 when the bytes do not start a whole character.
int32 DecodeCharacter(const char* text, int32 available, uint32* character)
{
    // The lead byte gives the length and the top bits of the code point, and each continuation
    // byte adds six more. For the bytes c3 a9, the lead leaves 3, and (3 << 6) | 0x29 is 233, the
    // code point U+00E9.
    const uint8 lead = uint8(text[0]);
    int32 length;
    uint32 value;
    if (lead < 0x80) {
        length = 1;
        value = lead;
    } else if ((lead & 0xe0) == 0xc0) {
        length = 2;
        value = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        value = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        value = lead & 0x07;
    } else {
        // A stray continuation byte ends up here too, as its top bits 10 match none of the lead
        // forms.
        return 0;
    }
    // This must come before the loop, which would otherwise read past the available bytes when the
    // last character is cut short.
    if (length > available)
        return 0;
    for (int32 i = 1; i < length; i++) {
        if (!IsContinuation(text[i]))
            return 0;
        value = (value << 6) | (uint8(text[i]) & 0x3f);
    }
    *character = value;
    return length;
}

// Letters, digits and every character beyond ASCII make up words.
bool IsWordByte(char byte)
{
    // Lead and continuation bytes both count as word bytes, so SelectWordAt can scan byte by byte
    // without stopping inside a character.
    const uint8 value = uint8(byte);
    return value >= 0x80 || (value >= '0' && value <= '9') || (value >= 'a' && value <= 'z') ||
           (value >= 'A' && value <= 'Z') || value == '_';
}

} // namespace

BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags), fTextRect(textRect), fAnchor(0), fCaret(0),
      fMaxBytes(INT32_MAX), fAlignment(B_ALIGN_LEFT), fWordWrap(true), fEditable(true),
      fSelectable(true), fScroll(0), fFocused(false), fClickFocus(false), fTracking(false),
      fPasting(false), fPasteChanged(false)
{
    SetViewColor(kField);
    SetLowColor(kField);
    SetHighColor(kText);
}

BTextView::~BTextView() {}

// The right edge is pulled in by the left margin. With bounds from 0 to 99 and a text rectangle
// from 4 to 1000, the line is laid out from 4 to 95. A view too narrow for its margins gets a
// rectangle of zero width, never a negative one.
BRect BTextView::LayoutRect() const
{
    BRect rect = fTextRect;
    const BRect bounds = Bounds();
    rect.left = std::max(rect.left, bounds.left);
    rect.right = std::min(rect.right, bounds.right - (rect.left - bounds.left));
    if (rect.right < rect.left)
        rect.right = rect.left;
    return rect;
}

float BTextView::LineLeft() const
{
    const BRect rect = LayoutRect();
    const float width = StringWidth(fText.c_str(), TextLength());
    const float room = rect.Width();
    float left = rect.left - fScroll;
    if (width <= room) {
        if (fAlignment == B_ALIGN_RIGHT)
            left = rect.right - width;
        else if (fAlignment == B_ALIGN_CENTER)
            left = rect.left + (room - width) / 2;
    }
    return std::floor(left);
}

// Centres the line vertically. The 1 is added because a rectangle's edges are both inside it: top
// 0 and bottom 19 make 20 rows. With an ascent of 10 and a descent of 3, 7 rows are spare, 3 go
// above, and the baseline is at 13. A font taller than the rectangle starts at its top.
float BTextView::Baseline() const
{
    const BRect rect = LayoutRect();
    font_height height;
    GetFontHeight(&height);
    const float spare = rect.Height() + 1 - (height.ascent + height.descent);
    return rect.top + std::max(0.0f, std::floor(spare / 2)) + std::ceil(height.ascent);
}

void BTextView::ScrollToCaret()
{
    const BRect rect = LayoutRect();
    const float width = StringWidth(fText.c_str(), TextLength());
    const float room = rect.Width();
    // Out of the focus the line shows from its start.
    if (!fFocused || width <= room) {
        fScroll = 0;
        return;
    }
    // With room for 91 and the caret at 150, a scroll of 0 becomes 59, which puts the caret on the
    // right edge. A caret left of the visible part becomes its left edge instead.
    const float caret = StringWidth(fText.c_str(), fCaret);
    if (caret - fScroll > room)
        fScroll = caret - room;
    if (caret - fScroll < 0)
        fScroll = caret;
    // After a deletion the old scroll may be too large. If the line is now 120 wide with room for
    // 91, the scroll is cut to 29, so no empty space is left after the text.
    fScroll = std::max(0.0f, std::min(fScroll, width - room));
}

// Brings the scroll up to date before asking for a redraw. Changes to the text, the caret, the
// font or the text rectangle have to end here, since the stored scroll depends on all of them.
void BTextView::Changed()
{
    ScrollToCaret();
    Invalidate();
}

void BTextView::Draw(BRect)
{
    const BRect rect = LayoutRect();
    const float left = LineLeft();
    const float baseline = Baseline();
    font_height height;
    GetFontHeight(&height);
    // The highlight and the caret share this height, which is held inside the layout rectangle.
    const float top = std::max(rect.top, baseline - std::ceil(height.ascent) + 1);
    const float bottom = std::min(rect.bottom, baseline + std::ceil(height.descent) - 1);
    const bool active = Window() != nullptr && Window()->IsActive();
    const int32 from = std::min(fAnchor, fCaret);
    const int32 to = std::max(fAnchor, fCaret);
    const bool selection = fFocused && fSelectable && from != to;
    // The high colour is the text's colour, but the fills and DrawPart below overwrite it. It is
    // kept here and put back at the end; otherwise the next Draw would take the last fill's colour
    // for the text.
    const rgb_color text = HighColor();

    if (selection) {
        const float x0 = std::max(rect.left, left + std::floor(StringWidth(fText.c_str(), from)));
        // One pixel less, because FillRect includes its right edge and the pixel at that x already
        // belongs to the character after the selection.
        const float x1 =
            std::min(rect.right, left + std::floor(StringWidth(fText.c_str(), to)) - 1);
        SetHighColor(active ? kSelection : kInactiveSelection);
        FillRect(BRect(x0, top, x1, bottom));
        DrawPart(0, from, left, baseline, text);
        DrawPart(from, to, left, baseline, active ? kSelectedText : text);
        DrawPart(to, TextLength(), left, baseline, text);
    } else {
        DrawPart(0, TextLength(), left, baseline, text);
    }

    // Text scrolled past the ends of the layout rectangle is painted over: the margins show
    // only the view's colour.
    const BRect bounds = Bounds();
    if (ViewColor() != B_TRANSPARENT_COLOR) {
        SetHighColor(ViewColor());
        if (rect.left > bounds.left)
            FillRect(BRect(bounds.left, bounds.top, rect.left - 1, bounds.bottom));
        if (rect.right < bounds.right)
            FillRect(BRect(rect.right + 1, bounds.top, bounds.right, bounds.bottom));
    }

    // The caret is drawn after the margins so that they cannot cover it. It shows only in an
    // active window, in an editable field and with nothing selected.
    if (fFocused && active && fEditable && from == to) {
        const float x = left + std::floor(StringWidth(fText.c_str(), fCaret));
        if (x >= rect.left && x <= rect.right) {
            SetHighColor(text);
            StrokeLine(BPoint(x, top), BPoint(x, bottom));
        }
    }
    SetHighColor(text);
}

// The start is measured from the beginning of the whole line, not from the end of the part before,
// so the parts keep their places as the selection changes. Both offsets must lie between
// characters.
void BTextView::DrawPart(int32 start, int32 end, float left, float baseline, const rgb_color& color)
{
    if (end <= start)
        return;
    SetHighColor(color);
    DrawString(fText.c_str() + start, end - start,
               BPoint(left + StringWidth(fText.c_str(), start), baseline));
}

void BTextView::MouseDown(BPoint where)
{
    if (!fEditable && !fSelectable)
        return;
    int32 clicks = 1;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        clicks = Window()->CurrentMessage()->GetInt32("clicks", 1);
    // The focus is taken before the offset is worked out, because gaining it can scroll the line
    // and OffsetAt depends on the scroll. fClickFocus keeps MakeFocus from selecting the whole
    // text, so a Shift click still extends from the old anchor.
    if (!IsFocus()) {
        fClickFocus = true;
        MakeFocus(true);
        fClickFocus = false;
    }
    const int32 offset = OffsetAt(where);
    if (!fSelectable) {
        MoveCaret(offset, false);
        return;
    }
    if (clicks == 2) {
        SelectWordAt(offset);
    } else if (clicks >= 3) {
        SelectAll();
    } else {
        MoveCaret(offset, (modifiers() & B_SHIFT_KEY) != 0);
        // Only a single press starts a drag; a word or the whole text selected by more clicks is
        // not changed by later movement. The event mask keeps the pointer's movement and release
        // coming when it leaves the view.
        fTracking = true;
        SetMouseEventMask(B_POINTER_EVENTS);
    }
}

void BTextView::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (fTracking)
        MoveCaret(OffsetAt(where), true);
}

void BTextView::MouseUp(BPoint)
{
    fTracking = false;
}

void BTextView::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes <= 0)
        return;
    const uint32 held = modifiers();
    const bool extend = (held & B_SHIFT_KEY) != 0 && fSelectable;
    const int32 from = std::min(fAnchor, fCaret);
    const int32 to = std::max(fAnchor, fCaret);
    const uint8 first = uint8(bytes[0]);
    // Setting bit 0x20 makes the letter lower case ('A' is 0x41, 'a' is 0x61), so Shift or Caps
    // Lock does not matter. Other keys held with the command key are swallowed here and never
    // reach the text; Tab goes to BView.
    if ((held & B_COMMAND_KEY) != 0 && !fPasting) {
        const char letter = numBytes == 1 ? char(first | 0x20) : 0;
        if (letter == 'a' && fSelectable)
            SelectAll();
        else if (letter == 'c')
            Copy();
        else if (letter == 'x')
            Cut();
        else if (letter == 'v')
            Paste();
        else if (first == B_TAB)
            BView::KeyDown(bytes, numBytes);
        return;
    }
    // The editing keys arrive as single control bytes. Longer input is a character beyond ASCII or
    // several characters, and goes straight to TypeCharacters.
    if (numBytes == 1) {
        switch (first) {
        case B_TAB:
            BView::KeyDown(bytes, numBytes);
            return;
        case B_BACKSPACE:
            DeleteBackward(false);
            return;
        case B_DELETE:
            DeleteBackward(true);
            return;
        case B_LEFT_ARROW:
            // Without Shift, an arrow first collapses the selection to its own side: with 2 to 5
            // selected, Left puts the caret at 2 and Right at 5.
            if (from != to && !extend)
                MoveCaret(from, false);
            else
                MoveCaret(PreviousCharacter(fCaret), extend);
            return;
        case B_RIGHT_ARROW:
            if (from != to && !extend)
                MoveCaret(to, false);
            else
                MoveCaret(NextCharacter(fCaret), extend);
            return;
        case B_HOME:
        case B_UP_ARROW:
            MoveCaret(0, extend);
            return;
        case B_END:
        case B_DOWN_ARROW:
            MoveCaret(TextLength(), extend);
            return;
        default:
            break;
        }
    }
    TypeCharacters(bytes, numBytes);
}

// With nothing selected the clipboard keeps what it held.
void BTextView::Copy()
{
    const int32 from = std::min(fAnchor, fCaret);
    const int32 to = std::max(fAnchor, fCaret);
    if (from != to && fSelectable)
        set_clipboard_text(fText.substr(size_t(from), size_t(to - from)));
}

void BTextView::Cut()
{
    if (!fEditable)
        return;
    Copy();
    Delete();
}

void BTextView::Paste()
{
    if (!fEditable || fPasting)
        return;
    const std::string text = clipboard_text();
    // Without a line break, end is npos and substr takes the whole text.
    const size_t end = text.find_first_of("\r\n");
    const std::string line = text.substr(0, end);
    // Besides making KeyDown ignore the held command key, this stops a second Paste from starting
    // within this one, and makes TypeCharacters note its changes in fPasteChanged.
    fPasting = true;
    fPasteChanged = false;
    for (size_t i = 0; i < line.size();) {
        // The selection is read again for each character, since KeyDown changes it: the first
        // character accepted replaces the selection and the rest follow the caret. The selected
        // bytes do not count as used, so a full field can still have its selection pasted over.
        int32 from, to;
        GetSelection(&from, &to);
        if (int64(TextLength()) - (to - from) >= int64(fMaxBytes))
            break;
        uint32 character = 0;
        int32 length = DecodeCharacter(line.data() + i, int32(line.size() - i), &character);
        // Bytes that form no character leave character at 0, which the test below skips; stepping
        // over one byte keeps the loop moving.
        if (length == 0)
            length = 1;
        // A tab in the text is a character here, not a move of the focus.
        if (character == '\t')
            KeyDown(" ", 1);
        else if (character >= 0x20 && character != 0x7f)
            KeyDown(line.data() + i, length);
        i += size_t(length);
    }
    fPasting = false;
    // The line is laid out and shown once, not once for every character.
    if (fPasteChanged)
        Changed();
}

void BTextView::TypeCharacters(const char* bytes, int32 numBytes)
{
    if (!fEditable)
        return;
    const int32 from = std::min(fAnchor, fCaret);
    const int32 to = std::max(fAnchor, fCaret);
    // With a limit of 10, 8 bytes of text and 3 of them selected, 5 more fit. The room is negative
    // when SetText or Insert has made the text longer than the limit, and then nothing can be
    // typed.
    const int64 room = int64(fMaxBytes) - (TextLength() - (to - from));
    std::string typed;
    for (int32 i = 0; i < numBytes;) {
        uint32 character = 0;
        const int32 length = DecodeCharacter(bytes + i, numBytes - i, &character);
        if (length == 0) {
            i++;
            continue;
        }
        // Control characters (Enter, Escape, the function keys) print nothing.
        const bool printable = character >= 0x20 && character != 0x7f;
        // A character is taken whole or not at all, so the limit never splits one.
        if (printable && fDisallowed.count(character) == 0 && int64(typed.size()) + length <= room)
            typed.append(bytes + i, size_t(length));
        i += length;
    }
    // When nothing was accepted the selection stays, so a refused key does not delete it.
    if (typed.empty())
        return;
    fText.replace(size_t(from), size_t(to - from), typed);
    fAnchor = fCaret = from + int32(typed.size());
    if (fPasting)
        fPasteChanged = true;
    else
        Changed();
}

// A selection is deleted whichever key was pressed. At either end of the text both offsets are
// equal, and Delete does nothing.
void BTextView::DeleteBackward(bool forward)
{
    if (!fEditable)
        return;
    const int32 from = std::min(fAnchor, fCaret);
    const int32 to = std::max(fAnchor, fCaret);
    if (from != to)
        Delete(from, to);
    else if (forward)
        Delete(fCaret, NextCharacter(fCaret));
    else
        Delete(PreviousCharacter(fCaret), fCaret);
}

void BTextView::MakeFocus(bool focus)
{
    BView::MakeFocus(focus);
    // The focus is read back after the base class has handled the call, and only a real change
    // goes on. Asking again for a focus already held therefore leaves the selection alone.
    const bool now = IsFocus();
    if (now == fFocused)
        return;
    fFocused = now;
    if (now && !fClickFocus && fSelectable) {
        fAnchor = 0;
        fCaret = TextLength();
    }
    if (!now)
        fTracking = false;
    if (now)
        NeedTextInput();
    // Also needed when the focus is lost: the line goes back to its start, and the caret or
    // highlight disappears.
    Changed();
}

void BTextView::NeedTextInput()
{
    // The input method waits for the first field that takes text.
    if (!fFocused || !fEditable)
        return;
    if (DisplayServer* server = DisplayServer::Running())
        server->StartTextInput();
}

// Clearing fFocused lets MakeFocus see a change when the view gets the focus in another window.
// Left set, it would return early, with no text input started.
void BTextView::DetachedFromWindow()
{
    fFocused = false;
    fTracking = false;
    BView::DetachedFromWindow();
}

// The caret and the selection's colours depend on whether the window is active, and only a view
// with the focus shows them.
void BTextView::WindowActivated(bool active)
{
    if (fFocused)
        Invalidate();
    BView::WindowActivated(active);
}

// BView::ResizeTo calls this only for a view that has B_FRAME_EVENTS among its flags.
void BTextView::FrameResized(float, float)
{
    Changed();
}

void BTextView::SetText(const char* text)
{
    SetText(text, text != nullptr ? int32(strlen(text)) : 0);
}

// A null text or a negative length empties the field. Otherwise length bytes must be readable at
// text.
void BTextView::SetText(const char* text, int32 length)
{
    if (text == nullptr || length < 0)
        length = 0;
    fText.assign(text != nullptr ? text : "", size_t(length));
    fAnchor = fCaret = TextLength();
    Changed();
}

void BTextView::Insert(const char* text)
{
    Insert(std::min(fAnchor, fCaret), text, text != nullptr ? int32(strlen(text)) : 0);
}

void BTextView::Insert(int32 offset, const char* text, int32 length)
{
    if (text == nullptr || length <= 0)
        return;
    // The insertion ends at a null byte if one comes before length.
    length = int32(strnlen(text, size_t(length)));
    offset = Snap(offset);
    fText.insert(size_t(offset), text, size_t(length));
    // An end of the selection at or after the offset moves along: with 1 to 3 selected, inserting
    // 2 bytes at 1 selects 3 to 5.
    if (fAnchor >= offset)
        fAnchor += length;
    if (fCaret >= offset)
        fCaret += length;
    Changed();
}

void BTextView::Delete()
{
    Delete(std::min(fAnchor, fCaret), std::max(fAnchor, fCaret));
}

// Both ends are moved back to a character's start, so a character that end falls inside is kept.
// After deleting 2 to 5, an offset of 7 becomes 4, one of 4 becomes 2, and one of 1 stays.
void BTextView::Delete(int32 start, int32 end)
{
    start = Snap(start);
    end = Snap(end);
    if (end <= start)
        return;
    fText.erase(size_t(start), size_t(end - start));
    auto shift = [&](int32 offset) {
        if (offset >= end)
            return offset - (end - start);
        return std::min(offset, start);
    };
    fAnchor = shift(fAnchor);
    fCaret = shift(fCaret);
    Changed();
}

// The ends may come in either order. The caret goes to the later one, which is therefore the end
// scrolled into view.
void BTextView::Select(int32 start, int32 end)
{
    if (end < start)
        std::swap(start, end);
    fAnchor = Snap(start);
    fCaret = Snap(end);
    Changed();
}

void BTextView::GetSelection(int32* start, int32* end) const
{
    if (start != nullptr)
        *start = std::min(fAnchor, fCaret);
    if (end != nullptr)
        *end = std::max(fAnchor, fCaret);
}

void BTextView::SelectAll()
{
    Select(0, TextLength());
}

// In "one two", offset 1 selects 0 to 3, and so does offset 3, the space right after the word.
// Where no word touches the offset, the single character there is selected, or nothing at the end
// of the text.
void BTextView::SelectWordAt(int32 offset)
{
    int32 start = offset;
    int32 end = offset;
    if (offset < TextLength() && IsWordByte(fText[size_t(offset)])) {
        while (start > 0 && IsWordByte(fText[size_t(start - 1)]))
            start--;
        while (end < TextLength() && IsWordByte(fText[size_t(end)]))
            end++;
    } else if (offset > 0 && IsWordByte(fText[size_t(offset - 1)])) {
        // At the end of a word: the word before the point.
        while (start > 0 && IsWordByte(fText[size_t(start - 1)]))
            start--;
    } else {
        end = NextCharacter(offset);
    }
    Select(start, end);
}

void BTextView::MoveCaret(int32 offset, bool extend)
{
    fCaret = Snap(offset);
    if (!extend)
        fAnchor = fCaret;
    Changed();
}

// Brings any offset into the text and back to the start of the character it falls in. If a
// two-byte character begins at 1, offset 2 becomes 1. Offsets from callers must pass through here
// before they index fText or are stored.
int32 BTextView::Snap(int32 offset) const
{
    offset = std::max(0, std::min(offset, TextLength()));
    while (offset > 0 && offset < TextLength() && IsContinuation(fText[size_t(offset)]))
        offset--;
    return offset;
}

int32 BTextView::PreviousCharacter(int32 offset) const
{
    offset = Snap(offset);
    if (offset == 0)
        return 0;
    return Snap(offset - 1);
}

// At the end of the text this returns the end again, which is how the loop in OffsetAt finishes.
int32 BTextView::NextCharacter(int32 offset) const
{
    offset = Snap(offset);
    if (offset >= TextLength())
        return TextLength();
    offset++;
    while (offset < TextLength() && IsContinuation(fText[size_t(offset)]))
        offset++;
    return offset;
}

// A negative limit counts as 0. Text already longer is not cut.
void BTextView::SetMaxBytes(int32 max)
{
    fMaxBytes = std::max(0, max);
}

// The set is consulted only in TypeCharacters, so SetText and Insert can still bring the character
// in.
void BTextView::DisallowChar(uint32 character)
{
    fDisallowed.insert(character);
}

void BTextView::AllowChar(uint32 character)
{
    fDisallowed.erase(character);
}

void BTextView::SetAlignment(alignment flag)
{
    fAlignment = flag;
    Changed();
}

void BTextView::SetTextRect(BRect rect)
{
    fTextRect = rect;
    Changed();
}

// A field that already has the focus when it becomes editable has to ask for text input now, as
// MakeFocus will not run again.
void BTextView::MakeEditable(bool editable)
{
    fEditable = editable;
    NeedTextInput();
    Invalidate();
}

void BTextView::MakeSelectable(bool selectable)
{
    fSelectable = selectable;
    if (!selectable)
        fAnchor = fCaret;
    Invalidate();
}

void BTextView::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color)
{
    if (font != nullptr)
        SetFont(font, mode);
    if (color != nullptr)
        SetHighColor(*color);
    Changed();
}

// Walks the character boundaries and stops once they get no closer. With boundaries at 0, 8 and 16
// pixels and the point at 11, the distances are 11, 3 and 5, so the second is taken. A point
// halfway between two goes to the earlier, and one left of the line gives 0.
int32 BTextView::OffsetAt(BPoint point) const
{
    const float left = LineLeft();
    int32 best = 0;
    float distance = std::fabs(point.x - left);
    for (int32 offset = NextCharacter(0); offset > best; offset = NextCharacter(offset)) {
        const float x = left + StringWidth(fText.c_str(), offset);
        if (std::fabs(point.x - x) >= distance)
            break;
        distance = std::fabs(point.x - x);
        best = offset;
    }
    return best;
}

BPoint BTextView::PointAt(int32 offset, float* height) const
{
    if (height != nullptr) {
        font_height metrics;
        GetFontHeight(&metrics);
        *height = std::ceil(metrics.ascent + metrics.descent);
    }
    offset = Snap(offset);
    return BPoint(LineLeft() + StringWidth(fText.c_str(), offset), Baseline());
}
