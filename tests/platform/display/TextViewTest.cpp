// One-line text views: editing keys, selection by keys and mouse, the byte limit and the
// disallowed characters, whole UTF-8 characters, and the line scrolled to show the caret.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/app/BApplication.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BTextView.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/testing/AppRunner.h"

namespace {

// Drives one-line text views inside a running application and checks the text, selection, focus,
// scrolling, clipboard and pixels that result. A test usually sets up a view through Focus, sends
// input through the runner, then reads the outcome through Text or Selection. Input is handled in
// the window's own thread, so these readers first wait until the application is idle and then lock
// the window. Direct calls on the views are made under the same lock. Offsets count bytes, not
// characters, which is why the expected numbers jump by two or three at an accented letter or a
// euro sign.
class TextViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application object has to exist before the first BWindow is made.
        runner.Start([] { return new BApplication("application/x-vnd.test-text-view"); });
        window = new BWindow(BRect(100, 100, 399, 199), "Text", B_TITLED_WINDOW, 0);
        // The second rectangle is in the view's own coordinates: the frame spans 0 to 199 inside,
        // and the text rectangle keeps one pixel clear at each side, 1 to 198.
        text =
            new BTextView(BRect(10, 10, 209, 26), "text", BRect(1, 1, 198, 14),
                          B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
        // Its text rectangle is only 57 units across, so a short sentence already overflows it and
        // makes the line scroll.
        narrow =
            new BTextView(BRect(10, 40, 69, 56), "narrow", BRect(1, 1, 58, 14),
                          B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
        button = new BButton(BRect(220, 10, 289, 29), "button", "OK", nullptr);
        // The order of adding matters: Tab goes from text to narrow because narrow is added next.
        window->AddChild(text);
        window->AddChild(narrow);
        window->AddChild(button);
        window->Show();
        ASSERT_TRUE(runner.WaitIdle());
    }

    // Gives the view the focus with the caret at the end of the text.
    void Focus(BTextView* view, const char* initial)
    {
        ASSERT_TRUE(window->Lock());
        view->SetText(initial);
        view->MakeFocus(true);
        // This has to follow MakeFocus, which selects the whole text. Selecting the empty range at
        // the end leaves a bare caret there.
        view->Select(view->TextLength(), view->TextLength());
        window->Unlock();
    }

    std::string Text(BTextView* view)
    {
        // Keys sent before may still be queued, so the text is read only once they are handled. It
        // is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(runner.WaitIdle());
        window->Lock();
        // The string copies the characters while the window is locked, so the result stays valid
        // when the view changes later.
        std::string result = view->Text();
        window->Unlock();
        return result;
    }

    std::pair<int32, int32> Selection(BTextView* view)
    {
        EXPECT_TRUE(runner.WaitIdle());
        // No real offset is negative, so -1 in a failure message means that the view left the
        // value unset.
        int32 start = -1, end = -1;
        window->Lock();
        view->GetSelection(&start, &end);
        window->Unlock();
        return {start, end};
    }

    // A point of the text's line at the offset, in the window's coordinates.
    BPoint At(BTextView* view, int32 offset)
    {
        window->Lock();
        // The point's y lies low on the line, about one ascent below the top of the selection, so
        // going up four pixels lands among the letters.
        BPoint point = view->PointAt(offset);
        window->Unlock();
        point.y -= 4;
        return runner.InWindow(view, point);
    }

    AppRunner runner;
    BWindow* window;
    BTextView* text;
    BTextView* narrow;
    BButton* button;
};

// A step of a case: text to type, or a key with its modifiers.
struct Step
{
    // A null pointer marks a step as a key press; otherwise key and modifiers are not looked at.
    const char* typed;
    int32 key;
    uint32 modifiers;
};

Step Typed(const char* text)
{
    return Step{text, 0, 0};
}

Step Key(int32 key, uint32 modifiers = 0)
{
    return Step{nullptr, key, modifiers};
}

struct EditCase
{
    const char* name;
    const char* initial;
    // The steps run after Focus, so they start with the caret behind the last character of the
    // initial text.
    std::vector<Step> steps;
    const char* expected;
    // Byte offsets, with the end exclusive. Equal start and end mean a caret without a selection.
    int32 selectionStart;
    int32 selectionEnd;
};

// Runs a table of key sequences against one view. In "left steps over a whole character" the text
// has 1 + 2 + 3 = 6 bytes: Left takes the caret from 6 to 3, and Backspace removes bytes 1 and 2,
// which leaves the caret at 1. The literals with a euro sign before "b" are split in two because b
// is a hexadecimal digit and would otherwise be read as part of the escape.
TEST_F(TextViewTest, KeysEditAndMoveByWholeCharacters)
{
    // "\xc3\xa9" is e with an acute accent (2 bytes), "\xe2\x82\xac" the euro sign (3 bytes).
    const std::vector<EditCase> cases = {
        {"typing", "", {Typed("abc")}, "abc", 3, 3},
        {"backspace", "abc", {Key(kKeyBackspace)}, "ab", 2, 2},
        {"delete", "abc", {Key(kKeyLeft), Key(kKeyLeft), Key(kKeyDelete)}, "ac", 1, 1},
        {"home", "abc", {Key(kKeyHome), Typed("x")}, "xabc", 1, 1},
        {"end", "abc", {Key(kKeyHome), Key(kKeyEnd), Typed("!")}, "abc!", 4, 4},
        {"delete at end", "abc", {Key(kKeyDelete)}, "abc", 3, 3},
        {"backspace at start", "abc", {Key(kKeyHome), Key(kKeyBackspace)}, "abc", 0, 0},
        {"shift left selects",
         "abcd",
         {Key(kKeyLeft, B_SHIFT_KEY), Key(kKeyLeft, B_SHIFT_KEY)},
         "abcd",
         2,
         4},
        {"typing replaces the selection",
         "abcd",
         {Key(kKeyLeft, B_SHIFT_KEY), Key(kKeyLeft, B_SHIFT_KEY), Typed("Z")},
         "abZ",
         3,
         3},
        {"shift home and backspace",
         "abcd",
         {Key(kKeyHome, B_SHIFT_KEY), Key(kKeyBackspace)},
         "",
         0,
         0},
        {"left ends a selection at its start",
         "abcd",
         {Key(kKeyLeft, B_SHIFT_KEY), Key(kKeyLeft, B_SHIFT_KEY), Key(kKeyLeft)},
         "abcd",
         2,
         2},
        {"shift right from home",
         "abcd",
         {Key(kKeyHome), Key(kKeyRight, B_SHIFT_KEY), Key(kKeyRight, B_SHIFT_KEY)},
         "abcd",
         0,
         2},
        {"enter inserts nothing", "ab", {Key(kKeyEnter)}, "ab", 2, 2},
        {"typed utf-8", "a", {Typed("\xc3\xa9\xe2\x82\xac")}, "a\xc3\xa9\xe2\x82\xac", 6, 6},
        {"backspace takes a whole character",
         "a\xc3\xa9\xe2\x82\xac",
         {Key(kKeyBackspace)},
         "a\xc3\xa9",
         3,
         3},
        {"left steps over a whole character",
         "a\xc3\xa9\xe2\x82\xac",
         {Key(kKeyLeft), Key(kKeyBackspace)},
         "a\xe2\x82\xac",
         1,
         1},
        {"delete takes a whole character",
         "\xc3\xa9x",
         {Key(kKeyHome), Key(kKeyDelete)},
         "x",
         0,
         0},
        {"shift right selects a whole character",
         "\xe2\x82\xac"
         "b",
         {Key(kKeyHome), Key(kKeyRight, B_SHIFT_KEY)},
         "\xe2\x82\xac"
         "b",
         0,
         3},
    };
    for (const EditCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The view is shared by the cases, so text, focus and caret are set anew before each one.
        Focus(text, test.initial);
        for (const Step& step : test.steps) {
            if (step.typed != nullptr)
                runner.Type(window, step.typed);
            else
                runner.PressKey(window, step.key, step.modifiers);
        }
        EXPECT_EQ(test.expected, Text(text));
        EXPECT_EQ(std::make_pair(test.selectionStart, test.selectionEnd), Selection(text));
    }
}

TEST_F(TextViewTest, TypingKeepsToTheByteLimitAndDropsDisallowedCharacters)
{
    ASSERT_TRUE(window->Lock());
    text->SetMaxBytes(4);
    text->DisallowChar('x');
    // The character is given by its code point, U+00E9, though it is typed as the two bytes c3 a9.
    text->DisallowChar(0xe9);
    window->Unlock();
    Focus(text, "");
    runner.Type(window, "axb\xc3\xa9");
    EXPECT_EQ("ab", Text(text));
    // Two bytes left: the euro sign (3 bytes) does not fit, and is not cut in two.
    runner.Type(window, "\xe2\x82\xac");
    EXPECT_EQ("ab", Text(text));
    // Two of the four bytes are taken, so "cd" still fits and "ef" is dropped.
    runner.Type(window, "cdef");
    EXPECT_EQ("abcd", Text(text));
    // Over a selection the limit counts what the selection leaves.
    runner.PressKey(window, kKeyLeft, B_SHIFT_KEY);
    // Shift and Left selected "d", so three bytes remain outside the selection. "e" replaces it
    // and fills the limit again, and "f" finds no room.
    runner.Type(window, "ef");
    EXPECT_EQ("abce", Text(text));

    ASSERT_TRUE(window->Lock());
    text->AllowChar('x');
    text->SetMaxBytes(10);
    window->Unlock();
    // With the character allowed again and the limit raised to 10, "x" goes in behind the fourth
    // byte.
    runner.Type(window, "x");
    EXPECT_EQ("abcex", Text(text));
}

TEST_F(TextViewTest, TabMovesTheFocusOn)
{
    Focus(text, "abc");
    runner.PressKey(window, kKeyTab);
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(narrow, window->CurrentFocus());
    window->Unlock();
    // Tab is used up by moving the focus and leaves no character in the text.
    EXPECT_EQ("abc", Text(text));
}

TEST_F(TextViewTest, DraggingSelectsAndShiftClickExtends)
{
    Focus(text, "hello world");
    runner.Drag(window, At(text, 1), At(text, 4));
    EXPECT_EQ(std::make_pair(1, 4), Selection(text));
    // A drag that goes back past its start selects backwards.
    runner.Drag(window, At(text, 8), At(text, 6));
    EXPECT_EQ(std::make_pair(6, 8), Selection(text));
    // A plain click drops the selection and leaves a caret at 2, the fixed end from which the
    // shift click then extends to 10.
    runner.Click(window, At(text, 2));
    EXPECT_EQ(std::make_pair(2, 2), Selection(text));
    runner.Click(window, At(text, 10), B_SHIFT_KEY);
    EXPECT_EQ(std::make_pair(2, 10), Selection(text));
}

TEST_F(TextViewTest, ADoubleClickSelectsTheWord)
{
    Focus(text, "hello world");
    runner.DoubleClick(window, At(text, 8));
    // "world" takes bytes 6 to 10, so the exclusive end is 11, which is also the end of the text.
    EXPECT_EQ(std::make_pair(6, 11), Selection(text));
}

TEST_F(TextViewTest, AClickFocusesWithoutSelectingButTheKeyboardSelectsAll)
{
    ASSERT_TRUE(window->Lock());
    narrow->SetText("abc");
    window->Unlock();
    runner.Click(window, At(narrow, 1));
    // A click sets the caret where it lands, whereas MakeFocus below selects all five bytes of
    // "hello".
    EXPECT_EQ(std::make_pair(1, 1), Selection(narrow));
    ASSERT_TRUE(window->Lock());
    text->SetText("hello");
    text->MakeFocus(true);
    window->Unlock();
    EXPECT_EQ(std::make_pair(0, 5), Selection(text));
}

TEST_F(TextViewTest, TheLineScrollsSoThatTheCaretStaysInSight)
{
    Focus(narrow, "");
    runner.Type(window, "the quick brown fox jumps");
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(window->Lock());
    const BRect rect = narrow->TextRect();
    const BPoint start = narrow->PointAt(0);
    const BPoint end = narrow->PointAt(narrow->TextLength());
    window->Unlock();
    // The start of the text has moved out to the left of the text rectangle, which proves that the
    // line scrolled.
    EXPECT_LT(start.x, rect.left);
    EXPECT_LE(end.x, rect.right);
    // Together with the line above, this pins the caret to the last pixel at the right: the line
    // scrolls just as far as it must.
    EXPECT_GE(end.x, rect.right - 1);
    // The caret shows at the right end; the margin left of the text rectangle stays clear.
    const BPoint caret = runner.InWindow(narrow, BPoint(std::floor(end.x), end.y - 3));
    EXPECT_EQ(0xff000000u, runner.Pixel(window, int32(caret.x), int32(caret.y)));
    // The text rectangle starts at x = 1, so x = 0 is the margin. Scrolled letters must be clipped
    // before they reach it.
    const BPoint margin = runner.InWindow(narrow, BPoint(0, end.y - 3));
    EXPECT_EQ(0xffffffffu, runner.Pixel(window, int32(margin.x), int32(margin.y)));
    runner.Dump(window, "text-scrolled.png");

    runner.PressKey(window, kKeyHome);
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(window->Lock());
    // Home scrolls the line fully back, so now the end of the text is the part that overflows.
    EXPECT_EQ(rect.left, narrow->PointAt(0).x);
    EXPECT_GT(narrow->PointAt(narrow->TextLength()).x, rect.right);
    window->Unlock();
}

TEST_F(TextViewTest, TheSelectionShowsInTheSelectionColourAndTheLineFollowsItsAlignment)
{
    ASSERT_TRUE(window->Lock());
    text->SetAlignment(B_ALIGN_RIGHT);
    window->Unlock();
    Focus(text, "abc");
    ASSERT_TRUE(window->Lock());
    text->SelectAll();
    const BPoint start = text->PointAt(0);
    const BPoint end = text->PointAt(3);
    const BRect rect = text->TextRect();
    window->Unlock();
    EXPECT_EQ(rect.right, end.x);
    ASSERT_TRUE(runner.WaitIdle());
    // The top row of the selection lies above the letters.
    font_height height;
    be_plain_font->GetHeight(&height);
    // One pixel right of the start is inside the selection, and the row is above the letters, so
    // the pixel holds the plain selection colour and no part of a glyph.
    const BPoint top =
        runner.InWindow(text, BPoint(start.x + 1, end.y - std::ceil(height.ascent) + 1));
    EXPECT_EQ(0xff0060c8u, runner.Pixel(window, int32(top.x), int32(top.y)));
    runner.Dump(window, "text-selected.png");

    // Out of the focus the selection is not shown.
    ASSERT_TRUE(window->Lock());
    // Moving the focus to another view leaves the selection itself alone; only its highlight goes,
    // and the white background returns.
    button->MakeFocus(true);
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(0xffffffffu, runner.Pixel(window, int32(top.x), int32(top.y)));
}

TEST_F(TextViewTest, CopyCutAndPasteGoThroughTheDesktopsClipboard)
{
    Focus(text, "Arrow");
    runner.Shortcut(window, 'a');
    runner.Shortcut(window, 'c');
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ("Arrow", runner.Screen().ClipboardText());

    // End drops the selection made by the first shortcut; otherwise pasting would replace "Arrow"
    // and not append to it.
    runner.PressKey(window, kKeyEnd);
    runner.Shortcut(window, 'v');
    EXPECT_EQ("ArrowArrow", Text(text));

    // Cut takes the selection away and leaves it on the clipboard.
    runner.PressKey(window, kKeyLeft, B_SHIFT_KEY);
    // The second press extends the selection to bytes 8 to 10, the final "ow".
    runner.PressKey(window, kKeyLeft, B_SHIFT_KEY);
    runner.Shortcut(window, 'x');
    EXPECT_EQ("ArrowArr", Text(text));
    EXPECT_EQ("ow", runner.Screen().ClipboardText());

    // What another program copied: only its first line goes into the one line, and the byte
    // limit and the disallowed characters hold as for typing.
    runner.Screen().SetClipboardText("Hand\xc3\xa9 x\nsecond line");
    ASSERT_TRUE(window->Lock());
    text->SetText("");
    text->SetMaxBytes(6);
    text->DisallowChar(' ');
    window->Unlock();
    runner.Shortcut(window, 'v');
    // "Hand" and the accented letter make 4 + 2 = 6 bytes. The space is refused, "x" no longer
    // fits, and the second line is left out.
    EXPECT_EQ("Hand\xc3\xa9", Text(text));
}

TEST_F(TextViewTest, AViewThatLeftItsWindowWhileFocusedTakesTheFocusAfreshWhenBack)
{
    Focus(text, "Arrow");
    ASSERT_TRUE(window->Lock());
    window->RemoveChild(text);
    window->AddChild(text);
    EXPECT_FALSE(text->IsFocus());
    text->MakeFocus(true);
    window->Unlock();
    // Focus had left the caret at 5, so a selection of 0 to 5 shows that MakeFocus treated the
    // view as newly focused.
    EXPECT_EQ(std::make_pair(0, 5), Selection(text));
}

// Whether the text is whole UTF-8 and the offset falls between its characters.
bool WholeCharacters(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const uint8 lead = uint8(text[i]);
        // The lead byte tells the length: 0xc3 gives 2, 0xe2 gives 3 and 0xf0 gives 4. The cast to
        // uint8 above matters because a plain char may be negative.
        const size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        // A character cut off at the end fails here, before its missing bytes are read: "\xe2\x82"
        // needs 3 bytes and has 2.
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; k++) {
            if ((uint8(text[i + k]) & 0xc0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

// An offset is good at the end of the text or before a byte that does not continue a character. In
// "a\xc3\xa9" offsets 0, 1 and 3 pass and 2 fails. The size is compared first, so the text is not
// indexed out of range.
bool Boundary(const std::string& text, int32 offset)
{
    return offset >= 0 && size_t(offset) <= text.size() &&
           (size_t(offset) == text.size() || (uint8(text[size_t(offset)]) & 0xc0) != 0x80);
}

TEST_F(TextViewTest, ARandomRunOfEditsKeepsWholeCharactersAndTheLimit)
{
    // One, two, three and four bytes long, and a character the view refuses.
    const char* const typed[] = {"a", "Z", " ", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x96\xb1",
                                 "#"};
    const int32 keys[] = {kKeyBackspace, kKeyDelete, kKeyLeft, kKeyRight, kKeyHome, kKeyEnd};
    ASSERT_TRUE(window->Lock());
    text->SetMaxBytes(24);
    text->DisallowChar('#');
    window->Unlock();
    Focus(text, "");
    runner.Screen().SetClipboardText("x\xc3\xa9y\xe2\x82\xac");
    // The seed is fixed, so a failing run can be repeated.
    uint32 seed = 20261222;
    auto next = [&seed](uint32 range) {
        seed = seed * 1103515245u + 12345u;
        // The upper bits are used because the low bits of such a generator repeat after short
        // periods.
        return (seed >> 16) % range;
    };
    // Sixty batches of twelve steps give 720 edits. The rules are checked once per batch, since
    // each check has to wait for the application.
    for (int32 batch = 0; batch < 60; batch++) {
        for (int32 step = 0; step < 12; step++) {
            switch (next(5)) {
            case 0:
            case 1:
                runner.Type(window, typed[next(7)]);
                break;
            case 2:
                runner.PressKey(window, keys[next(6)], next(2) != 0 ? uint32(B_SHIFT_KEY) : 0);
                break;
            case 3:
                // The point is in the view's coordinates and x covers its whole width, so clicks
                // also land beyond the end of the text.
                runner.Click(text, BPoint(float(next(200)), 8),
                             next(3) == 0 ? uint32(B_SHIFT_KEY) : 0);
                break;
            default:
                // Picks select all, copy, cut or paste, so the clipboard's content changes during
                // the run as well.
                runner.Shortcut(window, "acxv"[next(4)]);
                break;
            }
        }
        const std::string now = Text(text);
        const std::pair<int32, int32> selection = Selection(text);
        SCOPED_TRACE(batch);
        ASSERT_TRUE(WholeCharacters(now)) << now;
        ASSERT_LE(now.size(), 24u);
        ASSERT_EQ(std::string::npos, now.find('#'));
        ASSERT_LE(selection.first, selection.second);
        ASSERT_TRUE(Boundary(now, selection.first)) << selection.first << " in " << now;
        ASSERT_TRUE(Boundary(now, selection.second)) << selection.second << " in " << now;
        // Copy and cut must not split a character either, so the clipboard is held to the same
        // rule as the text.
        ASSERT_TRUE(WholeCharacters(runner.Screen().ClipboardText()));
    }
}

} // namespace
