// Validated entry fields: sizes and limits, the characters each kind refuses, validation on Tab
// and Enter, keyboard navigation through a top-level view, showing with the frame, scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colors/ColorConstants.h"
#include "kit/LibEditEntry.h"
#include "kit/LibEditFrame.h"
#include "kit/LibEditReal.h"
#include "platform/app/BApplication.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BStringView.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/testing/AppRunner.h"

namespace {

// Drives entry fields through real key presses in a shown window. The fixture puts four entries,
// each inside its frame, on one panel and a button beside that panel, so that a test can tell
// movement within a top-level view from movement out of it. A test usually calls Focus first,
// because keys go to whichever view has the focus, then types. It reads the outcome through Text,
// Selection and Focused, which wait until the keys are handled and take the window's lock. Direct
// calls on an entry are made under that lock too.
const uint32 kFollow = B_FOLLOW_LEFT | B_FOLLOW_TOP;

class LibEditTest : public ::testing::Test
{
protected:
    // The entries are added in the order name, duration, offset, narrow, and the Tab tests rely on
    // it. Each is created at its own place in the panel and then handed to a frame, which becomes
    // its parent, so only the frames are added to the panel.
    void SetUp() override
    {
        runner.Start([] { return new BApplication("application/x-vnd.test-lib-edit"); });
        window = new BWindow(BRect(100, 100, 419, 259), "Entries", B_TITLED_WINDOW, 0);
        BView* panel = new BView(BRect(0, 0, 319, 129), "panel", kFollow, B_WILL_DRAW);
        panel->SetViewColor(lib_nearest_system_color(216, 216, 216, 255));

        name = new LibEditEntry(BPoint(80, 12), 200, "name", kFollow);
        name->SetMaxChars(30, 'e');
        nameFrame = new LibEditFrame(name, "nameFrame", "Name", 70, B_FANCY_BORDER);
        // Three characters can be typed, and one decimal is shown. The range starts above zero,
        // which is why this entry refuses a minus and why empty text is out of range for it.
        duration = new LibEditReal(BPoint(80, 42), "duration", 3, 1, kFollow);
        duration->SetMinMax(0.05, 2.0);
        duration->SetValue(1.0);
        // The range spans zero, so a minus is allowed and empty text, read as 0, is valid. No
        // value is set here; the Tab tests can leave this entry without typing a number.
        offset = new LibEditReal(BPoint(80, 72), "offset", 3, 1, kFollow);
        offset->SetMinMax(-5, 5);
        // Room for 30 characters in 40 units: the text outgrows the view and has to scroll.
        narrow = new LibEditEntry(BPoint(200, 72), 40, "narrow", kFollow);
        narrow->SetMaxChars(30, '8');
        panel->AddChild(nameFrame);
        panel->AddChild(new LibEditFrame(duration, "durationFrame", "Step", 70, B_FANCY_BORDER));
        panel->AddChild(new LibEditFrame(offset, "offsetFrame", "Offset", 70, B_FANCY_BORDER));
        panel->AddChild(new LibEditFrame(narrow, "narrowFrame", nullptr, 0, B_FANCY_BORDER));
        window->AddChild(panel);
        // A navigable view of another top-level view, which Tab from the entries never reaches.
        outside = new BButton(BRect(10, 134, 89, 153), "outside", "Outside", nullptr);
        window->AddChild(outside);
        window->Show();
        ASSERT_TRUE(runner.WaitIdle());
    }

    // Gives the entry the focus with the text and the caret at its end.
    void Focus(LibEditEntry* entry, const char* text)
    {
        // Takes the lock itself and lets it go at the end, so that the window's thread can handle
        // the keys typed next.
        ASSERT_TRUE(window->Lock());
        entry->SetText(text);
        entry->MakeFocus(true);
        entry->Select(entry->TextLength(), entry->TextLength());
        window->Unlock();
    }

    // Copies the text while the lock is held, since the pointer from Text() belongs to the entry
    // and may not outlast its next change. The wait is an EXPECT because an ASSERT cannot be used
    // in a function that returns a value.
    std::string Text(LibEditEntry* entry)
    {
        EXPECT_TRUE(runner.WaitIdle());
        window->Lock();
        std::string text = entry->Text();
        window->Unlock();
        return text;
    }

    std::pair<int32, int32> Selection(LibEditEntry* entry)
    {
        EXPECT_TRUE(runner.WaitIdle());
        // Starting from -1 keeps a selection that was never filled in from passing as a real one.
        int32 start = -1, end = -1;
        window->Lock();
        entry->GetSelection(&start, &end);
        window->Unlock();
        return {start, end};
    }

    // The pointer is returned after the lock is released, so it is meant for comparing, not for
    // calls on the view.
    BView* Focused()
    {
        EXPECT_TRUE(runner.WaitIdle());
        window->Lock();
        BView* focus = window->CurrentFocus();
        window->Unlock();
        return focus;
    }

    AppRunner runner;
    BWindow* window;
    LibEditEntry* name;
    LibEditFrame* nameFrame;
    LibEditReal* duration;
    LibEditReal* offset;
    LibEditEntry* narrow;
    BButton* outside;
};

TEST_F(LibEditTest, ARealEntryOfThreeCharactersIsTwentySixUnitsWideAndHoldsThree)
{
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(26, duration->Frame().Width());
    EXPECT_EQ(16, duration->Frame().Height());
    EXPECT_EQ(3, duration->MaxBytes());
    EXPECT_EQ(B_ALIGN_RIGHT, duration->Alignment());
    // The frame takes the entry's place, with the label in front of it.
    EXPECT_EQ(BRect(8, 40, 108, 60), duration->Parent()->Frame());
    // The entry lies 72 in and 2 down in its frame: 70 for the label and 2 for the border. With
    // the entry placed at (80, 42), the frame starts at 80 - 72 = 8 and 42 - 2 = 40, and ends 2
    // past the entry, at 80 + 26 + 2 = 108 and 42 + 16 + 2 = 60.
    EXPECT_EQ(BPoint(72, 2), duration->Frame().LeftTop());
    BStringView* prefix = dynamic_cast<BStringView*>(duration->Parent()->FindView("prefix"));
    BStringView* colon = dynamic_cast<BStringView*>(duration->Parent()->FindView("colon"));
    ASSERT_NE(nullptr, prefix);
    ASSERT_NE(nullptr, colon);
    EXPECT_STREQ("Step", prefix->Text());
    EXPECT_STREQ(":", colon->Text());
    // This frame was given no label, so it must not make the label's view at all.
    EXPECT_EQ(nullptr, narrow->Parent()->FindView("prefix"));
    window->Unlock();
    Focus(duration, "");
    // The fourth key meets a full entry and is dropped; it neither replaces a digit nor shifts the
    // text.
    runner.Type(window, "1234");
    EXPECT_EQ("123", Text(duration));
}

TEST_F(LibEditTest, AValueOutOfRangeKeepsTheFocusAndAValidOneMovesItOn)
{
    Focus(duration, "");
    // 7 is above the maximum of 2, so Tab replaces it with 2.0, keeps the focus and selects the
    // whole text.
    runner.Type(window, "7");
    runner.PressKey(window, kKeyTab);
    EXPECT_EQ("2.0", Text(duration));
    EXPECT_EQ(duration, Focused());
    EXPECT_EQ(std::make_pair(0, 3), Selection(duration));

    // Typed without calling Focus: the selection left by the refused value is replaced. Were it
    // not selected, the three characters of 2.0 would already fill the entry.
    runner.Type(window, "0.5");
    EXPECT_EQ("0.5", Text(duration));
    runner.PressKey(window, kKeyTab);
    EXPECT_EQ("0.5", Text(duration));
    EXPECT_EQ(offset, Focused());
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(0.5, duration->Value());
    window->Unlock();
}

// A comma is a decimal separator as a point is; a value outside the range becomes its nearest
// end, shown in the entry's format, and is refused this once.
TEST_F(LibEditTest, ACommaSeparatesDecimalsAndAValueOutOfRangeShowsAsTheNearestEnd)
{
    // The valid field is the answer of the first validation only; shown and value are what the
    // entry holds after it.
    struct Case
    {
        LibEditReal* entry;
        const char* typed;
        const char* shown;
        double value;
        bool valid;
    };
    // In the case ,05 the value 0.05 is within range and kept, while one decimal shows it as 0.1.
    // Empty text reads as 0, below the minimum, and becomes 0.05. The case -,5 is three typed
    // characters but shows as -0.5, four: the typing limit does not cut the formatted text.
    const Case cases[] = {
        {duration, "0,1", "0.1", 0.1, true},   {duration, "0,5", "0.5", 0.5, true},
        {duration, "1,5", "1.5", 1.5, true},   {duration, ",05", "0.1", 0.05, true},
        {duration, "2,", "2.0", 2.0, true},    {offset, "-,5", "-0.5", -0.5, true},
        {duration, "7", "2.0", 2.0, false},    {duration, "2,5", "2.0", 2.0, false},
        {duration, "0,0", "0.1", 0.05, false}, {duration, "", "0.1", 0.05, false},
        {offset, "-7", "-5.0", -5.0, false},   {offset, "9,9", "5.0", 5.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Focus(c.entry, "");
        runner.Type(window, c.typed);
        ASSERT_TRUE(runner.WaitIdle());
        ASSERT_TRUE(window->Lock());
        EXPECT_EQ(c.valid, c.entry->Validate());
        EXPECT_STREQ(c.shown, c.entry->Text());
        EXPECT_EQ(c.value, c.entry->Value());
        // The value shown is the one taken: validating again accepts it.
        EXPECT_TRUE(c.entry->Validate());
        // Matters where text and value differ: after 0,0 the text is 0.1 but the value 0.05. A
        // second validation that read the text again would turn the value into 0.1.
        EXPECT_EQ(c.value, c.entry->Value());
        window->Unlock();
    }
}

TEST_F(LibEditTest, AnEmptyNumberReadsAsZeroAndValidatesToItsFormat)
{
    ASSERT_TRUE(window->Lock());
    offset->SetText("");
    EXPECT_EQ(0.0, offset->Value());
    // Asking for the value leaves the text alone; it is Validate that rewrites it in the entry's
    // format.
    EXPECT_STREQ("", offset->Text());
    EXPECT_TRUE(offset->Validate());
    EXPECT_STREQ("0.0", offset->Text());
    window->Unlock();
}

TEST_F(LibEditTest, AValueKeepsItsPrecisionWhileTheTextShowsItRounded)
{
    Focus(duration, "");
    runner.Type(window, ".05");
    runner.PressKey(window, kKeyTab);
    EXPECT_EQ("0.1", Text(duration));
    EXPECT_EQ(offset, Focused());
    ASSERT_TRUE(window->Lock());
    // The value typed survives the rounding of the text, and the check after it shows that reading
    // the value does not touch the text either.
    EXPECT_EQ(0.05, duration->Value());
    EXPECT_STREQ("0.1", duration->Text());
    window->Unlock();
}

// One case: the text put in first, the selection made over it, the keys typed and the text that
// must result. Equal selection ends mean a caret.
struct CharacterCase
{
    const char* name;
    int32 entry; // 0 name, 1 duration (0.05 to 2), 2 offset (-5 to 5)
    const char* initial;
    int32 selectionStart;
    int32 selectionEnd;
    const char* typed;
    const char* expected;
};

TEST_F(LibEditTest, EachKindOfEntryRefusesItsCharacters)
{
    const char* symbols = "~`!@#$%^&*()_-+={}[];:\"<>,.?/|' \\";
    // The list has 33 characters, so the limit of 30 keeps everything up to the bar and drops the
    // single quote, the space and the backslash. This string has to outlive the table below, which
    // holds only a pointer into it.
    const std::string firstThirty = std::string(symbols).substr(0, 30);
    // Keys are judged one at a time: aZ+ 1 leaves the 1. A separator is refused while the text
    // holds one, even if that one is selected and about to be replaced, and a refused key leaves
    // the selected text in place. So a comma over the point of 1.5 changes nothing, while a 2
    // there gives 125.
    const std::vector<CharacterCase> cases = {
        {"a second point", 1, "1.", 2, 2, ".", "1."},
        {"a comma", 1, "1", 1, 1, ",", "1,"},
        {"a comma after a point", 1, "1.", 2, 2, ",", "1."},
        {"a point after a comma", 1, "1,", 2, 2, ".", "1,"},
        {"a second comma", 1, "1,", 2, 2, ",", "1,"},
        {"a comma over the only point", 1, "1.5", 1, 2, ",", "1.5"},
        {"a point over the only point", 1, "1.5", 0, 2, ".", "1.5"},
        {"a digit over the point", 1, "1.5", 1, 2, "2", "125"},
        {"no minus above a positive minimum", 1, "", 0, 0, "-", ""},
        {"a minus at the start below zero", 2, "", 0, 0, "-1", "-1"},
        {"a minus before the text", 2, "1", 0, 0, "-", "-1"},
        {"no minus after the start", 2, "1", 1, 1, "-", "1"},
        {"no second minus", 2, "-1", 0, 0, "-", "-1"},
        {"letters, symbols and spaces in a number", 1, "", 0, 0, "aZ+ 1", "1"},
        {"letters, digits and more in a plain entry", 0, "", 0, 0, "Ab9 \xc3\xa9", "Ab9 \xc3\xa9"},
        // Every symbol goes into a plain entry, up to its 30 characters.
        {"symbols up to the limit", 0, "", 0, 0, symbols, firstThirty.c_str()},
    };
    // The order has to match the numbers in CharacterCase::entry.
    LibEditEntry* entries[] = {name, duration, offset};
    for (const CharacterCase& test : cases) {
        SCOPED_TRACE(test.name);
        LibEditEntry* entry = entries[test.entry];
        Focus(entry, test.initial);
        ASSERT_TRUE(window->Lock());
        // Done after Focus, which leaves the caret at the end of the text.
        entry->Select(test.selectionStart, test.selectionEnd);
        window->Unlock();
        runner.Type(window, test.typed);
        EXPECT_EQ(test.expected, Text(entry));
    }
}

TEST_F(LibEditTest, EnterSelectsTheWholeTextAndInsertsNothing)
{
    // Focus leaves just a caret at the end, so a selection from 0 to 3 can only come from Enter.
    Focus(name, "abc");
    runner.PressKey(window, kKeyEnter);
    EXPECT_EQ("abc", Text(name));
    EXPECT_EQ(std::make_pair(0, 3), Selection(name));
    // A number is validated too.
    Focus(duration, "1");
    runner.PressKey(window, kKeyEnter);
    EXPECT_EQ("1.0", Text(duration));
    EXPECT_EQ(std::make_pair(0, 3), Selection(duration));
}

TEST_F(LibEditTest, TabWalksTheNavigableViewsOfTheTopLevelViewAndWraps)
{
    // Starts at the first entry, so Shift+Tab must wrap to the last. The later steps pass through
    // duration and offset without typing: duration still holds the 1.0 from SetUp and an empty
    // offset reads as 0, both in range, so validation does not hold the focus back.
    Focus(name, "");
    runner.PressKey(window, kKeyTab, B_SHIFT_KEY);
    EXPECT_EQ(narrow, Focused());
    runner.PressKey(window, kKeyTab);
    EXPECT_EQ(name, Focused());
    runner.PressKey(window, kKeyTab);
    EXPECT_EQ(duration, Focused());
    runner.PressKey(window, kKeyTab);
    runner.PressKey(window, kKeyTab);
    EXPECT_EQ(narrow, Focused());
    runner.PressKey(window, kKeyTab);
    EXPECT_EQ(name, Focused());
    // Two steps back from name: first round to narrow, then to offset, where the hidden-entry
    // check below begins.
    runner.PressKey(window, kKeyTab, B_SHIFT_KEY);
    runner.PressKey(window, kKeyTab, B_SHIFT_KEY);
    EXPECT_EQ(offset, Focused());

    // A hidden entry is passed over.
    ASSERT_TRUE(window->Lock());
    narrow->Hide();
    window->Unlock();
    // From offset the next entry would be narrow; with that hidden the walk goes past it and wraps
    // to name.
    runner.PressKey(window, kKeyTab);
    EXPECT_EQ(name, Focused());
}

TEST_F(LibEditTest, TabLeavesAnEntryThatIsAloneInItsTopLevelViewThroughTheWindow)
{
    // With the other entries hidden, the walk through the panel would only come back to the
    // entry: Tab and Shift+Tab go on to the window's other views instead.
    ASSERT_TRUE(window->Lock());
    name->Hide();
    offset->Hide();
    narrow->Hide();
    window->Unlock();
    Focus(duration, "0.5");
    runner.PressKey(window, kKeyTab);
    EXPECT_EQ(outside, Focused());
    // The focus moved to the button, so it is brought back to try the other direction. With one
    // other view to go to, both directions end there.
    Focus(duration, "0.5");
    runner.PressKey(window, kKeyTab, B_SHIFT_KEY);
    EXPECT_EQ(outside, Focused());
    // An invalid value still keeps the focus.
    Focus(duration, "7");
    runner.PressKey(window, kKeyTab);
    EXPECT_EQ(duration, Focused());
    EXPECT_EQ("2.0", Text(duration));
}

TEST_F(LibEditTest, HidingTwiceHidesOnceAndShowingShowsFrameLabelAndEntry)
{
    ASSERT_TRUE(window->Lock());
    BView* prefix = nameFrame->FindView("prefix");
    // The calls are made on the entry, but its frame and label have to follow. A plain BView
    // counts its Hide calls and needs as many Show calls; here one Show must undo two Hides.
    name->Hide();
    EXPECT_TRUE(nameFrame->IsHidden());
    EXPECT_TRUE(name->IsHidden());
    EXPECT_TRUE(prefix->IsHidden());
    name->Hide();
    name->Show();
    EXPECT_FALSE(nameFrame->IsHidden());
    EXPECT_FALSE(name->IsHidden());
    EXPECT_FALSE(prefix->IsHidden());
    window->Unlock();
}

TEST_F(LibEditTest, AnEntryNarrowerThanItsLimitScrollsItsText)
{
    ASSERT_TRUE(window->Lock());
    // The text rectangle is laid out for the full character limit, not for the visible width, so
    // it reaches past the view's right edge even while the entry is empty.
    const BRect wide = narrow->TextRect();
    EXPECT_EQ(1, wide.left);
    EXPECT_GT(wide.right, narrow->Bounds().right);
    window->Unlock();
    Focus(narrow, "");
    runner.Type(window, "12345678901234567890");
    EXPECT_EQ("12345678901234567890", Text(narrow));
    ASSERT_TRUE(window->Lock());
    const BPoint start = narrow->PointAt(0);
    const BPoint end = narrow->PointAt(narrow->TextLength());
    // Twenty digits do not fit in 40 units: the start has moved out to the left, while the caret's
    // end stays inside the view.
    EXPECT_LT(start.x, 0);
    EXPECT_GT(end.x, 0);
    EXPECT_LT(end.x, narrow->Bounds().right);
    window->Unlock();
}

TEST_F(LibEditTest, TheFocusRingTakesTheKeyboardFocusColour)
{
    // The ring is the second pixel in from the frame's edge, right of the label.
    const BPoint ring = runner.InWindow(nameFrame, BPoint(100, 1));
    // Reads the screen again at each call, so the same point can be compared before, during and
    // after the focus.
    auto pixel = [&] { return runner.Pixel(window, int32(ring.x), int32(ring.y)); };
    auto argb = [](rgb_color color) {
        return 0xff000000u | uint32(color.red) << 16 | uint32(color.green) << 8 | color.blue;
    };
    EXPECT_EQ(argb(lib_nearest_system_color(72, 72, 72, 255)), pixel());
    Focus(name, "Arrow");
    // Focus does not wait, and the ring changes colour only when the frame is drawn again.
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(argb(keyboard_navigation_color()), pixel());
    runner.Dump(window, "entries-focused.png");
    // Moves the focus on to the next entry, so this ring must return to its unfocused grey.
    runner.PressKey(window, kKeyTab);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(argb(lib_nearest_system_color(72, 72, 72, 255)), pixel());
    runner.Dump(window, "entries.png");
}

TEST_F(LibEditTest, PastingIsHeldToWhatTypingIsAllowed)
{
    struct Case
    {
        LibEditEntry* entry;
        const char* clipboard;
        const char* expected;
    };
    // The offset entry takes one '-' at the start and one '.'; letters never reach a number.
    const Case cases[] = {
        {duration, "..5", ".5"},
        {duration, ",,5", ",5"},
        {duration, "1,.", "1,"},
        {duration, "1a5", "15"},
        {offset, "-2-", "-2"},
        {duration, "-1", "1"},
        {name, "Watch 1\nWatch 2", "Watch 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        Focus(c.entry, "");
        // The clipboard has to be filled before the shortcut, which pastes at the caret that Focus
        // left in the emptied entry.
        runner.Screen().SetClipboardText(c.clipboard);
        runner.Shortcut(window, 'v');
        EXPECT_EQ(c.expected, Text(c.entry));
    }
}

} // namespace
