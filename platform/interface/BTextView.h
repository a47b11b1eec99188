// A one-line editable text: the caret, the selection, typing and editing keys, the mouse, and
// the text scrolled sideways so that the caret stays in sight.
#pragma once

#include <set>
#include <string>

#include "platform/interface/Alignment.h"
#include "platform/interface/BView.h"

// Offsets are in bytes of the UTF-8 text, and always fall between whole characters: the caret
// moves, and keys delete, by characters. The view lays its one line out in the text rectangle
// (view coordinates) and never wraps or breaks it.
class BTextView : public BView
{
public:
    BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode, uint32 flags);
    ~BTextView() override;

    void Draw(BRect update) override;
    // A press places the caret (Shift extends the selection to it) and dragging selects; a
    // double click selects the word, a triple click the whole text.
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    // Printable characters replace the selection; Backspace, Delete, Left, Right, Home and End
    // edit and move (with Shift they extend the selection), Ctrl+A selects all, Ctrl+C, Ctrl+X
    // and Ctrl+V copy, cut and paste, Tab moves the focus on, and Enter inserts nothing.
    void KeyDown(const char* bytes, int32 numBytes) override;
    // Gaining the focus from anything but a click selects the whole text.
    void MakeFocus(bool focus = true) override;
    void WindowActivated(bool active) override;
    // A view that leaves its window leaves its focus there too.
    void DetachedFromWindow() override;
    void FrameResized(float width, float height) override;

    // The caret goes to the end of the new text.
    void SetText(const char* text);
    void SetText(const char* text, int32 length);
    const char* Text() const { return fText.c_str(); }
    int32 TextLength() const { return int32(fText.size()); }
    // Inserts the text (length bytes of it) before the character at the offset, or at the
    // start of the selection. The selection keeps its characters; a caret there ends up after
    // the inserted text.
    void Insert(const char* text);
    void Insert(int32 offset, const char* text, int32 length);
    // Deletes the selection, or the bytes from start up to (not including) end.
    void Delete();
    void Delete(int32 start, int32 end);

    // The selection runs from start to end; start == end is the caret alone.
    void Select(int32 start, int32 end);
    void GetSelection(int32* start, int32* end) const;
    void SelectAll();

    // The desktop's clipboard. Copy puts the selection there; Cut also deletes it. Paste types
    // the first line of the clipboard's text at the selection, one character after the other
    // through KeyDown, so that whatever a subclass refuses to be typed is not pasted either.
    void Copy();
    void Cut();
    void Paste();

    // Typing never makes the text longer than this many bytes (SetText and Insert may).
    void SetMaxBytes(int32 max);
    int32 MaxBytes() const { return fMaxBytes; }
    // A disallowed character (a Unicode code point) that is typed is dropped.
    void DisallowChar(uint32 character);
    void AllowChar(uint32 character);

    // Where the line sits in the text rectangle when it is narrower than the rectangle.
    void SetAlignment(alignment flag);
    alignment Alignment() const { return fAlignment; }
    // Kept for callers that ask; the view shows one line and never wraps it.
    void SetWordWrap(bool wrap) { fWordWrap = wrap; }
    bool DoesWordWrap() const { return fWordWrap; }
    // The part of the view that the text is laid out in. Where the rectangle reaches beyond
    // the view, the line is laid out in the part inside it, with the same margin on the right
    // as on the left.
    void SetTextRect(BRect rect);
    BRect TextRect() const { return fTextRect; }

    void MakeEditable(bool editable = true);
    bool IsEditable() const { return fEditable; }
    void MakeSelectable(bool selectable = true);
    bool IsSelectable() const { return fSelectable; }

    // The text's font (the attributes of mode) and, when given, its colour.
    void SetFontAndColor(const BFont* font, uint32 mode = B_FONT_ALL,
                         const rgb_color* color = nullptr);

    // The offset of the character boundary nearest to the point (view coordinates).
    int32 OffsetAt(BPoint point) const;
    // The left end of the baseline of the character at the offset, as drawn now (scrolled);
    // height, when asked for, receives the height of the line.
    BPoint PointAt(int32 offset, float* height = nullptr) const;

private:
    // Tells the display that text input is needed, when this field has the focus and takes text.
    void NeedTextInput();
    // The part of the text rectangle inside the view, where the line is drawn.
    BRect LayoutRect() const;
    // The x of the line's start (view coordinates), after alignment and scrolling.
    float LineLeft() const;
    float Baseline() const;
    // Scrolls the line sideways just enough for the caret to lie inside the layout rectangle.
    void ScrollToCaret();
    void Changed();
    int32 Snap(int32 offset) const;
    int32 PreviousCharacter(int32 offset) const;
    int32 NextCharacter(int32 offset) const;
    void SelectWordAt(int32 offset);
    // Moves the caret; with extend, the other end of the selection stays where it is.
    void MoveCaret(int32 offset, bool extend);
    void TypeCharacters(const char* bytes, int32 numBytes);
    void DeleteBackward(bool forward);
    void DrawPart(int32 start, int32 end, float left, float baseline, const rgb_color& color);

    std::string fText;
    BRect fTextRect;
    // The fixed end of the selection and the end that moves with the caret.
    int32 fAnchor;
    int32 fCaret;
    int32 fMaxBytes;
    std::set<uint32> fDisallowed;
    alignment fAlignment;
    bool fWordWrap;
    bool fEditable;
    bool fSelectable;
    // How far the line is scrolled to the left, in pixels.
    float fScroll;
    bool fFocused;
    bool fClickFocus;
    bool fTracking;
    // Paste is typing its characters: Ctrl, still held from Ctrl+V, does not count.
    bool fPasting;
    bool fPasteChanged;
};
