// Alerts: Go() answers with the button chosen by mouse or key, from any thread, while the
// application's other windows take no input; the picture, the title and the text's layout.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/BApplication.h"
#include "platform/app/BInvoker.h"
#include "platform/app/BMessage.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/AlertView.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BButton.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/ControlLook.h"
#include "platform/testing/AppRunner.h"

namespace {

const uint32 kAsk = 'ask ';
const uint32 kPressed = 'prss';
const uint32 kChosen = 'chsn';
// Stands for "no answer yet". Button indices start at 0, and Receiver falls back to -1 when a
// message carries no index, so -100 can't be mistaken for either.
const int32 kNoAnswer = -100;

// Runs the alert that make builds, and its Go(), on a thread of its own: Go() blocks.
class AlertThread
{
public:
    // The function is copied into the thread, because the parameter may refer to a temporary that
    // is gone once the constructor returns. What the callers' lambdas capture by reference is
    // theirs to keep alive until the join in the destructor.
    explicit AlertThread(const std::function<BAlert*()>& make)
        : fThread([this, make] { fAnswer = make()->Go(); })
    {
    }
    // Waits until Go() has returned, so the alert has to be answered before an AlertThread leaves
    // its scope.
    ~AlertThread() { fThread.join(); }

    int32 Answer() const { return fAnswer; }
    // Turns true once Go() has returned and its result is stored, which says nothing about whether
    // the alert's window has already left the application's list. Tests that care poll NoAlert()
    // afterwards.
    bool Answered() const { return fAnswer != kNoAnswer; }

private:
    // Must stay declared before fThread: members are initialised in order of declaration, and the
    // thread may store its answer as soon as it starts.
    std::atomic<int32> fAnswer{kNoAnswer};
    std::thread fThread;
};

// Asks a question with an alert from its own thread when it receives kAsk: the window stays
// locked all the while Go() waits.
class AskingWindow : public BWindow
{
public:
    // The frame includes both edges, so the window is 200 by 100 and the point (100, 50) that a
    // test samples is in its middle.
    AskingWindow() : BWindow(BRect(40, 40, 239, 139), "Asking", B_TITLED_WINDOW, 0) {}

    void MessageReceived(BMessage* message) override
    {
        if (message->what == kAsk) {
            // The window's own thread blocks in this call, so the member changes only after a
            // button has been chosen and Go() has returned.
            answer = (new BAlert("", "Save changes?", "Don't save", "Cancel", "Save"))->Go();
            return;
        }
        if (message->what == kPressed) {
            // Counts the messages of the button that one test adds to this window.
            presses++;
            return;
        }
        BWindow::MessageReceived(message);
    }

    // Written by the window's thread and polled by the test's thread, hence atomic.
    std::atomic<int32> answer{kNoAnswer};
    std::atomic<int32> presses{0};
};

// Asks the same question from the application's thread.
class AskingApp : public BApplication
{
public:
    AskingApp() : BApplication("application/x-vnd.test-alert") {}

    void MessageReceived(BMessage* message) override
    {
        if (message->what == kAsk) {
            // Here it is the application's own loop that stands still inside Go(), and it handles
            // its next message only after the answer.
            answer = (new BAlert("", "Save changes?", "Don't save", "Cancel", "Save"))->Go();
            return;
        }
        BApplication::MessageReceived(message);
    }

    std::atomic<int32> answer{kNoAnswer};
};

class AlertTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factory must build an AskingApp, since a test casts runner.App() to that type.
        runner.Start([] { return new AskingApp; });
    }

    // The shown alert, once there is one.
    BAlert* WaitForAlert()
    {
        BAlert* alert = nullptr;
        // The first alert in the window list decides, so a caller should have one alert open at a
        // time. This is EXPECT and not ASSERT because the function returns a value. A failed wait
        // therefore doesn't stop the test, and callers check the result for null themselves.
        EXPECT_TRUE(AppRunner::WaitFor([&] {
            // WindowAt() ends the loop by returning null past the last window.
            for (int32 i = 0; BWindow* window = runner.App()->WindowAt(i); i++) {
                alert = dynamic_cast<BAlert*>(window);
                if (alert != nullptr)
                    return runner.NativeState(alert).shown;
            }
            return false;
        }));
        return alert;
    }

    // True if no window in the application's list is an alert at this moment. Callers poll it
    // through WaitFor(), since the window may outlast the return of Go() for a while.
    bool NoAlert()
    {
        for (int32 i = 0; BWindow* window = runner.App()->WindowAt(i); i++) {
            if (dynamic_cast<BAlert*>(window) != nullptr)
                return false;
        }
        return true;
    }

    void ClickButton(BAlert* alert, int32 index)
    {
        // The alert's buttons are looked up by view name, so index 2 is "button2". A failed ASSERT
        // here leaves only this helper, not the calling test, which then fails at its own wait for
        // an answer.
        BView* button = runner.FindView(alert, ("button" + std::to_string(index)).c_str());
        ASSERT_NE(nullptr, button);
        runner.Click(button, BPoint(10, 10));
    }

    // GoogleTest builds a new fixture for each test, so windows and answers don't carry over from
    // one test to the next.
    AppRunner runner;
};

TEST_F(AlertTest, GoAnswersWithTheIndexOfTheClickedButton)
{
    // A null label means that the button doesn't exist. The table covers alerts of one, two and
    // three buttons and clicks each index of each.
    struct Case
    {
        const char* labels[3];
        int32 clicked;
    };
    // clang-format off
    const Case cases[] = {
        {{"OK", nullptr, nullptr}, 0},
        {{"Cancel", "OK", nullptr}, 0},
        {{"Cancel", "OK", nullptr}, 1},
        {{"Don't save", "Cancel", "Save"}, 0},
        {{"Don't save", "Cancel", "Save"}, 1},
        {{"Don't save", "Cancel", "Save"}, 2},
    };
    // clang-format on
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.labels[0]) + " clicked " + std::to_string(each.clicked));
        // Capturing the loop variable by reference works because the thread is joined at the end
        // of this pass, before the variable moves on.
        AlertThread thread([&] {
            return new BAlert("", "Question?", each.labels[0], each.labels[1], each.labels[2]);
        });
        BAlert* alert = WaitForAlert();
        ASSERT_NE(nullptr, alert);
        ASSERT_TRUE(runner.WaitIdle());
        // Left to right in index order, the last one the default.
        ASSERT_TRUE(alert->Lock());
        // Comparing one button's right edge with the next one's left edge checks both order and
        // overlap. With a single button the loop has nothing to compare, and that button must be
        // the default.
        for (int32 i = 1; i < alert->CountButtons(); i++)
            EXPECT_LT(alert->ButtonAt(i - 1)->Frame().right, alert->ButtonAt(i)->Frame().left);
        EXPECT_EQ(alert->ButtonAt(alert->CountButtons() - 1), alert->DefaultButton());
        // The lock has to be given back before the click, because the alert's own thread needs it
        // to handle the input.
        alert->Unlock();

        ClickButton(alert, each.clicked);
        ASSERT_TRUE(AppRunner::WaitFor([&] { return thread.Answered(); }));
        EXPECT_EQ(each.clicked, thread.Answer());
        // Without this wait, WaitForAlert() in the next pass could find the alert that has just
        // been answered.
        EXPECT_TRUE(AppRunner::WaitFor([&] { return NoAlert(); }));
    }
}

TEST_F(AlertTest, KeysChooseAButton)
{
    struct Case
    {
        const char* name;
        // Given to button 0, "Don't save"; 0 sets no shortcut. That is why the shortcut cases
        // expect 0, while Enter expects 2, the default button at the right.
        char shortcut;
        std::function<void(AppRunner&, BWindow*)> press;
        int32 expected;
    };
    const Case cases[] = {
        {"Enter presses the default", 0,
         [](AppRunner& runner, BWindow* alert) { runner.PressKey(alert, kKeyEnter); }, 2},
        {"Escape as a shortcut", B_ESCAPE,
         [](AppRunner& runner, BWindow* alert) { runner.PressKey(alert, kKeyEscape); }, 0},
        {"the close box as Escape", B_ESCAPE,
         [](AppRunner& runner, BWindow* alert) { runner.CloseBox(alert); }, 0},
        {"a letter as a shortcut, in either case", 'D',
         [](AppRunner& runner, BWindow* alert) { runner.Type(alert, "d"); }, 0},
        {"Tab moves on, the space bar presses", 0,
         [](AppRunner& runner, BWindow* alert) {
             // Two Tabs and a space have to end on button 1, "Cancel", which is neither the
             // default nor the one with the shortcut, so the answer can only come from moving the
             // focus.
             runner.PressKey(alert, kKeyTab);
             runner.PressKey(alert, kKeyTab);
             runner.PressKey(alert, kKeyPrintable + ' ');
         },
         1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        AlertThread thread([&] {
            BAlert* alert = new BAlert("", "Save changes?", "Don't save", "Cancel", "Save");
            // The shortcut is set before the alert is returned to AlertThread, and so before Go()
            // shows it and keys can arrive.
            alert->SetShortcut(0, each.shortcut);
            EXPECT_EQ(each.shortcut, alert->Shortcut(0));
            return alert;
        });
        BAlert* alert = WaitForAlert();
        ASSERT_NE(nullptr, alert);
        // Escape and the close box without a shortcut for Escape do nothing.
        if (each.shortcut != B_ESCAPE) {
            // Runs for the cases with shortcut 0 or 'D'. Waiting for idle matters: checked at
            // once, the alert would look unanswered merely because the input had not been handled
            // yet.
            runner.PressKey(alert, kKeyEscape);
            runner.CloseBox(alert);
            ASSERT_TRUE(runner.WaitIdle());
            EXPECT_FALSE(thread.Answered());
        }
        each.press(runner, alert);
        ASSERT_TRUE(AppRunner::WaitFor([&] { return thread.Answered(); }));
        EXPECT_EQ(each.expected, thread.Answer());
        EXPECT_TRUE(AppRunner::WaitFor([&] { return NoAlert(); }));
    }
}

TEST_F(AlertTest, GoWaitsInAWindowThatStaysLockedAndInTheApplicationsThread)
{
    AskingWindow* window = new AskingWindow;
    window->Show();
    ASSERT_TRUE(runner.WaitIdle());
    // Taken before the question is asked, as the reference for the comparison made while the
    // window's thread is blocked.
    const uint32 before = runner.Pixel(window, 100, 50);

    // Posting returns at once; the window's thread picks the message up and stays in Go() while
    // this thread looks for the alert and clicks it.
    window->PostMessage(kAsk);
    BAlert* alert = WaitForAlert();
    ASSERT_NE(nullptr, alert);
    // The asking window is held by its own thread, and still shows what it drew.
    EXPECT_EQ(window->Thread(), window->LockingThread());
    EXPECT_EQ(before, runner.Pixel(window, 100, 50));
    ClickButton(alert, 1);
    // Button 1 is "Cancel". The answer appears only when the blocked handler continues, so this
    // also shows that Go() came back in the window's thread.
    ASSERT_TRUE(AppRunner::WaitFor([&] { return window->answer == 1; }));
    EXPECT_TRUE(AppRunner::WaitFor([&] { return NoAlert(); }));

    // The cast holds because SetUp() created the application as an AskingApp.
    AskingApp* app = static_cast<AskingApp*>(runner.App());
    // The same question again, now with the application's thread blocked instead of a window's.
    // The first alert has to be gone by now, or WaitForAlert() could return it.
    app->PostMessage(kAsk);
    alert = WaitForAlert();
    ASSERT_NE(nullptr, alert);
    ClickButton(alert, 2);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return app->answer == 2; }));
    // Both loops go on.
    ASSERT_TRUE(runner.WaitIdle());
}

TEST_F(AlertTest, OtherWindowsTakeNoInputWhileTheAlertIsOpen)
{
    AskingWindow* window = new AskingWindow;
    // The button covers (10, 10) to (89, 33), so the clicks at (40, 20) below fall on it.
    window->AddChild(new BButton(BRect(10, 10, 89, 33), "press", "Press", new BMessage(kPressed)));
    window->Show();
    ASSERT_TRUE(runner.WaitIdle());

    {
        // The inner scope ends the alert's thread before the second half of the test, which needs
        // the window to take input again.
        AlertThread thread([] { return new BAlert("", "Wait.", "OK"); });
        BAlert* alert = WaitForAlert();
        ASSERT_NE(nullptr, alert);
        runner.Click(window, BPoint(40, 20));
        runner.PressKey(window, kKeyPrintable + ' ');
        // Both inputs must have been dealt with before the count is read, or a count of 0 would
        // prove nothing.
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(0, window->presses);
        ClickButton(alert, 0);
        ASSERT_TRUE(AppRunner::WaitFor([&] { return thread.Answered(); }));
    }
    ASSERT_TRUE(AppRunner::WaitFor([&] { return NoAlert(); }));
    ASSERT_TRUE(runner.WaitIdle());
    // The same click as before now counts. This shows that the earlier one was held back by the
    // alert and did not simply miss the button.
    runner.Click(window, BPoint(40, 20));
    ASSERT_TRUE(AppRunner::WaitFor([&] { return window->presses == 1; }));
}

TEST_F(AlertTest, TheTitleIsTheWindowsTitle)
{
    // The empty title is a case of its own: it must stay empty in the window and in the native
    // state, with no default put in its place.
    for (const char* title : {"", "Attention"}) {
        SCOPED_TRACE(title);
        AlertThread thread([&] { return new BAlert(title, "Text.", "OK"); });
        BAlert* alert = WaitForAlert();
        ASSERT_NE(nullptr, alert);
        EXPECT_STREQ(title, alert->Title());
        EXPECT_EQ(title, runner.NativeState(alert).setup.title);
        EXPECT_TRUE(runner.NativeState(alert).setup.modal);
        EXPECT_FALSE(runner.NativeState(alert).setup.resizable);
        // Enter presses the alert's only button, which lets Go() return and the thread be joined.
        runner.PressKey(alert, kKeyEnter);
        ASSERT_TRUE(AppRunner::WaitFor([&] { return thread.Answered(); }));
    }
}

TEST_F(AlertTest, EachTypeDrawsItsPicture)
{
    // Pixels hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the shift binds
    // tighter than the mask. The bare panel, 0xffd8d8d8, has 216 in each channel and fails all
    // three colour tests: too much green for red, too little red for yellow, too much red for
    // blue.
    auto red = [](uint32 p) { return (p >> 16 & 0xff) > 180 && (p >> 8 & 0xff) < 80; };
    auto yellow = [](uint32 p) {
        return (p >> 16 & 0xff) > 230 && (p >> 8 & 0xff) > 180 && (p & 0xff) < 100;
    };
    auto blue = [](uint32 p) { return (p & 0xff) > 160 && (p >> 16 & 0xff) < 60; };
    // Compared exactly, since an alert without a picture must leave the plain panel colour at that
    // spot.
    auto panel = [](uint32 p) { return p == 0xffd8d8d8; };
    struct Case
    {
        alert_type type;
        const char* dump;
        BPoint where; // in the picture
        std::function<bool(uint32)> looks;
    };
    // Each point must lie on the coloured part of its picture, so a redrawn icon may need another
    // point here.
    const Case cases[] = {
        {B_STOP_ALERT, "alert-stop.png", BPoint(5, 16), red},
        {B_WARNING_ALERT, "alert-warning.png", BPoint(10, 25), yellow},
        {B_INFO_ALERT, "alert-info.png", BPoint(7, 16), blue},
        {B_IDEA_ALERT, "alert-idea.png", BPoint(16, 14), yellow},
        {B_EMPTY_ALERT, "alert-empty.png", BPoint(16, 16), panel},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.dump);
        AlertThread thread([&] {
            return new BAlert("", "The document could not be saved.  The disk is full.", "Cancel",
                              "Try Again", nullptr, B_WIDTH_AS_USUAL, each.type);
        });
        BAlert* alert = WaitForAlert();
        ASSERT_NE(nullptr, alert);
        ASSERT_TRUE(runner.WaitIdle());
        const BRect icon = AlertView::IconFrame();
        // The offset is added to the picture's corner and used as a position in the window. For
        // the stop alert that is 5 right of and 16 below the icon's top left.
        const uint32 pixel =
            runner.Pixel(alert, int32(icon.left + each.where.x), int32(icon.top + each.where.y));
        // On failure the pixel is printed in hexadecimal, so that its channels can be read off.
        EXPECT_TRUE(each.looks(pixel)) << std::hex << pixel;
        runner.Dump(alert, each.dump);
        runner.PressKey(alert, kKeyEnter);
        ASSERT_TRUE(AppRunner::WaitFor([&] { return thread.Answered(); }));
    }
}

TEST_F(AlertTest, LongTextWrapsAndMakesTheAlertTallerAndWider)
{
    const std::string shortText = "Cursor name required.";
    // Becomes 40 copies of a 45 character sentence, 1800 characters without a line break, so that
    // the line count depends on wrapping alone.
    std::string longText;
    for (int32 i = 0; i < 40; i++)
        longText += "You may not replace a document that is open. ";
    // Index 0 is the short text and 1 the long one. Lines and frames are copied out while each
    // alert is open, as they are compared after both have been answered.
    int32 lines[2] = {0, 0};
    BRect frames[2];
    const std::string texts[2] = {shortText, longText};
    for (int32 i = 0; i < 2; i++) {
        AlertThread thread([&] {
            return new BAlert("", texts[i].c_str(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL,
                              B_STOP_ALERT);
        });
        BAlert* alert = WaitForAlert();
        ASSERT_NE(nullptr, alert);
        ASSERT_TRUE(alert->Lock());
        // The cast relies on the view named "alert_view" being an AlertView. The lock keeps the
        // alert's thread from changing the layout between this read and the next.
        lines[i] = static_cast<AlertView*>(alert->FindView("alert_view"))->CountLines();
        frames[i] = alert->Frame();
        alert->Unlock();
        ASSERT_TRUE(runner.WaitIdle());
        runner.Dump(alert, i == 0 ? "alert-short.png" : "alert-long.png");
        runner.PressKey(alert, kKeyEnter);
        ASSERT_TRUE(AppRunner::WaitFor([&] { return thread.Answered(); }));
    }
    EXPECT_EQ(1, lines[0]);
    EXPECT_GT(lines[1], 5);
    // IntegerWidth() is the distance between the edges, one less than the number of pixels, so a
    // width of 310 pixels is 309 here plus 1.
    EXPECT_EQ(310, frames[0].IntegerWidth() + 1);
    EXPECT_GT(frames[1].Height(), frames[0].Height());
    EXPECT_GT(frames[1].Width(), frames[0].Width());
    // However long the text, the alert may take at most half of the 1024 pixel wide screen, 512
    // pixels; beyond that it has to grow in height.
    EXPECT_LE(frames[1].IntegerWidth() + 1, 1024 / 2);
    // Centred across the screen, a third of the way down.
    EXPECT_NEAR(1024 / 2, (frames[0].left + frames[0].right) / 2, 1);
    // A third of the free height goes above the alert: with a Height() of 108, 660 are left over
    // and the top is expected near 220. The tolerance of 1 allows for rounding.
    EXPECT_NEAR((768 - frames[0].Height()) / 3, frames[0].top, 1);
}

TEST_F(AlertTest, ButtonWidthsAndSpacing)
{
    struct Case
    {
        const char* name;
        button_width width;
        button_spacing spacing;
        std::function<void(const BRect[3], const BRect& bounds)> check;
    };
    const Case cases[] = {
        {"as usual: at least 75 wide, together at the right", B_WIDTH_AS_USUAL, B_EVEN_SPACING,
         [](const BRect buttons[3], const BRect& bounds) {
             // The short label "No" is widened to the minimum of 75 pixels. Such a button has a
             // Width() of 74, the bound that the case sized from the label must stay under.
             EXPECT_EQ(75, buttons[0].IntegerWidth() + 1);
             EXPECT_GT(buttons[1].Width(), buttons[0].Width());
             EXPECT_EQ(bounds.right - AlertView::kMargin, buttons[2].right);
             // Edges are inclusive, so a step of 9 from right to left leaves 8 free pixels between
             // two buttons.
             EXPECT_EQ(buttons[1].right + 9, buttons[2].left);
             EXPECT_EQ(buttons[0].right + 9, buttons[1].left);
         }},
        {"from the widest: all alike", B_WIDTH_FROM_WIDEST, B_EVEN_SPACING,
         [](const BRect buttons[3], const BRect&) {
             // The middle button has the longest label, "Cancel the whole thing", and so sets the
             // width for the other two.
             EXPECT_EQ(buttons[1].Width(), buttons[0].Width());
             EXPECT_EQ(buttons[1].Width(), buttons[2].Width());
         }},
        {"from the label: narrow ones stay narrow", B_WIDTH_FROM_LABEL, B_EVEN_SPACING,
         [](const BRect buttons[3], const BRect&) { EXPECT_LT(buttons[0].Width(), 74); }},
        {"offset: the first one apart at the left", B_WIDTH_AS_USUAL, B_OFFSET_SPACING,
         [](const BRect buttons[3], const BRect& bounds) {
             EXPECT_EQ(AlertView::kMargin, buttons[0].left);
             EXPECT_EQ(bounds.right - AlertView::kMargin, buttons[2].right);
             // Under even spacing this difference is 9; more than 20 shows that the first button
             // really stands apart.
             EXPECT_GT(buttons[1].left - buttons[0].right, 20);
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The alert is never shown: the frames are read straight after construction, so the
        // constructor must already have laid out the buttons.
        BAlert* alert = new BAlert("", "Save changes?", "No", "Cancel the whole thing", "Yes",
                                   each.width, each.spacing, B_WARNING_ALERT);
        const BRect buttons[3] = {alert->ButtonAt(0)->Frame(), alert->ButtonAt(1)->Frame(),
                                  alert->ButtonAt(2)->Frame()};
        each.check(buttons, alert->Bounds());
        EXPECT_EQ(nullptr, alert->ButtonAt(3));
        // Go() is never called for this alert, so the test has to end it itself.
        alert->Quit();
    }
}

TEST(AlertText, WrapsAtSpacesKeepsLineBreaksAndBreaksLongWords)
{
    const BFont font(be_plain_font);
    // The exact width of the whole text, so that one case just fits and the case one unit narrower
    // has to break.
    const float word = font.StringWidth("Stop.  Go");
    typedef std::vector<std::string> Lines;
    struct Case
    {
        const char* text;
        float width;
        Lines expected;
    };
    // At a break the spaces are dropped, so neither "Stop." nor "Go" keeps one, while spaces
    // within a line stay. Two line breaks in a row keep the blank line between them, and an empty
    // text gives one empty line, not none.
    const Case cases[] = {
        {"Stop.  Go", word, {"Stop.  Go"}},
        {"Stop.  Go", word - 1, {"Stop.", "Go"}},
        {"one\n\ntwo", word, {"one", "", "two"}},
        {"", word, {""}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text);
        EXPECT_EQ(each.expected, AlertView::WrapText(each.text, font, each.width));
    }

    // A word wider than a line goes in pieces that each fit and together give the word.
    const char* longWord = "Unbreakablewordthatgoesonandon";
    const float width = font.StringWidth("Unbreak");
    const Lines pieces = AlertView::WrapText(longWord, font, width);
    // The word has 30 letters and a line holds about the 7 of "Unbreak", so more than three pieces
    // are needed.
    EXPECT_GT(pieces.size(), 3u);
    std::string joined;
    for (const std::string& piece : pieces) {
        EXPECT_LE(font.StringWidth(piece.c_str()), width) << piece;
        joined += piece;
    }
    // Equality with the original shows that no letter is lost or repeated and no hyphen added.
    EXPECT_EQ(longWord, joined);
}

// Keeps what the alert's invoker sends.
class Receiver : public BLooper
{
public:
    Receiver() : BLooper("receiver") {}
    void MessageReceived(BMessage* message) override
    {
        if (message->what == kChosen)
            which = message->GetInt32("which", -1);
    }
    // Stays at kNoAnswer until a message arrives, which keeps "nothing sent" apart from the -1 of
    // a message without an index.
    std::atomic<int32> which{kNoAnswer};
};

TEST_F(AlertTest, GoWithAnInvokerReturnsAtOnceAndSendsWhich)
{
    Receiver* receiver = new Receiver;
    receiver->Run();
    BAlert* alert = new BAlert("", "Question?", "No", "Yes");
    // With an invoker the result is a status, not a button index, and the call doesn't block, so
    // no AlertThread is needed. The choice arrives later as a kChosen message in the receiver's
    // thread.
    EXPECT_EQ(B_OK, alert->Go(new BInvoker(new BMessage(kChosen), receiver)));
    ASSERT_EQ(alert, WaitForAlert());
    EXPECT_EQ(kNoAnswer, receiver->which);
    ClickButton(alert, 0);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return receiver->which == 0; }));
    EXPECT_TRUE(AppRunner::WaitFor([&] { return NoAlert(); }));
    // A looper must be locked by the thread that calls Quit(), which also deletes it, so the
    // pointer can't be used after this.
    receiver->Lock();
    receiver->Quit();
}

} // namespace
