// The animation preview as its user meets it: the dialog and its layout, Animate and Halt with
// the sleep asked for between frames and the order of the frames on the pointer, the steps that
// are refused, pausing while another window is in front, and the preview ending with Cancel or
// with its document.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "animation/AnimateView.h"
#include "animation/AnimateWin.h"
#include "app/TallisApp.h"
#include "document/TalsWindow.h"
#include "kit/LibEditReal.h"
#include "model/CursorBlocks.h"
#include "platform/app/AppDefs.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BButton.h"
#include "platform/kernel/LayerThread.h"
#include "platform/kernel/OS.h"
#include "platform/testing/AppRunner.h"
#include "tests/animation/AnimationTestSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/platform/kernel/WaitFor.h"

namespace {

using animation_test::Block;
using animation_test::BlockOf;
using animation_test::Watcher;
using app_test::ScratchFolder;

const unsigned char* const kFrames[] = {Spinwheel0.Data(), Spinwheel45.Data(), Spinwheel90.Data()};
const Block kHand = BlockOf(B_HAND_CURSOR);
// The animator and its thread are named after the document's title; the window's own thread
// keeps the name it was made with, "Untitled 1".
const char* const kTitle = "Frames.tals";

class AnimationPreviewTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (runner.App() != nullptr)
            app_test::ThrowAwayDocuments(runner);
        set_snooze_observer(nullptr);
    }

    // Starts the program with a document of three cursors drawn as three frames of the wheel.
    TalsWindow* Launch()
    {
        std::string bytes = app_test::DocumentBytes(0);
        const char* const names[] = {"Zero", "One", "Two"};
        for (int i = 0; i < 3; i++)
            bytes += app_test::CursorRecord(names[i], kFrames[i]);
        app_test::WriteBytes(folder.Join(kTitle), bytes);
        runner.Start([] { return new TallisApp; }, {folder.Join(kTitle)});
        return app_test::WaitForDocument(runner, kTitle);
    }

    // "Animate..." in the window, and the dialog once it shows.
    AnimateWin* OpenDialog(TalsWindow* window)
    {
        window->PostMessage(TalsWindow::kAnimate);
        // Listed as its construction begins, the dialog is cast only once it shows, when whole.
        BWindow* dialog = nullptr;
        AppRunner::WaitFor([&] {
            dialog = runner.FindWindow("Animate");
            return dialog != nullptr && runner.NativeState(dialog).shown;
        });
        runner.WaitIdle();
        return dialog != nullptr && runner.NativeState(dialog).shown
                   ? dynamic_cast<AnimateWin*>(dialog)
                   : nullptr;
    }

    void Press(AnimateWin* dialog, const char* button)
    {
        runner.Click(runner.FindView(dialog, button), BPoint(10, 10));
        ASSERT_TRUE(runner.WaitIdle());
    }

    static std::string Label(AnimateWin* dialog, const char* button)
    {
        dialog->Lock();
        const BButton* found = dynamic_cast<BButton*>(dialog->FindView(button));
        const std::string label = found != nullptr ? found->Label() : "<none>";
        dialog->Unlock();
        return label;
    }

    static std::string StepText(AnimateWin* dialog)
    {
        dialog->Lock();
        const std::string text = dialog->Content()->Step()->Text();
        dialog->Unlock();
        return text;
    }

    static bool StepFocused(AnimateWin* dialog)
    {
        dialog->Lock();
        const bool focused = dialog->Content()->Step()->IsFocus();
        dialog->Unlock();
        return focused;
    }

    // Clears the entry and types the text into it, as the user does.
    void TypeStep(AnimateWin* dialog, const char* text)
    {
        dialog->Lock();
        dialog->Content()->Step()->SetText("");
        dialog->Content()->Step()->MakeFocus(true);
        dialog->Unlock();
        runner.Type(dialog, text);
        ASSERT_TRUE(runner.WaitIdle());
    }

    static thread_state AnimatorState() { return StateOf(find_thread(kTitle)); }

    // The pointer history with every frame replaced by its index and the hand by -1.
    std::vector<int> Shown() const
    {
        std::vector<int> shown;
        for (const Block& block : runner.PointerHistory()) {
            int index = -2;
            for (int i = 0; i < 3; i++) {
                if (block == BlockOf(kFrames[i]))
                    index = i;
            }
            shown.push_back(block == kHand ? -1 : index);
        }
        return shown;
    }

    // Whether the frames run in list order from first, each after the one before.
    static bool InOrder(const std::vector<int>& frames, int first)
    {
        for (size_t i = 0; i < frames.size(); i++) {
            if (frames[i] != (first + int(i)) % 3)
                return false;
        }
        return true;
    }

    ScratchFolder folder;
    AppRunner runner;
};

} // namespace

TEST_F(AnimationPreviewTest, AnimateCyclesTheCursorsHaltGivesTheHandAndANewStepGoesOn)
{
    TalsWindow* document = Launch();
    ASSERT_NE(nullptr, document);
    ASSERT_TRUE(app_test::ItemEnabled(document, TalsWindow::kAnimate).value_or(false));
    AnimateWin* dialog = OpenDialog(document);
    ASSERT_NE(nullptr, dialog);

    // The dialog: 150 by 80, centred on its document, no close box; "Cycle" 0.1, Cancel and
    // Animate, the latter the default.
    const BRect frame = app_test::FrameOf(dialog);
    const BRect owner = app_test::FrameOf(document);
    EXPECT_EQ(frame.Width(), 150);
    EXPECT_EQ(frame.Height(), 80);
    EXPECT_LE(std::fabs((frame.left + frame.right) / 2 - (owner.left + owner.right) / 2), 1);
    EXPECT_LE(std::fabs((frame.top + frame.bottom) / 2 - (owner.top + owner.bottom) / 2), 1);
    EXPECT_FALSE(runner.NativeState(dialog).setup.closable);
    EXPECT_EQ(StepText(dialog), "0.1");
    EXPECT_EQ(Label(dialog, "cancel"), "Cancel");
    EXPECT_EQ(Label(dialog, "ok"), "Animate");
    dialog->Lock();
    EXPECT_EQ(dialog->DefaultButton(), dialog->FindView("ok"));
    dialog->Unlock();
    runner.CloseBox(dialog);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(app_test::IsListed(runner, dialog));

    Watcher watch(kTitle, false);
    runner.ClearPointerHistory();
    Press(dialog, "ok");
    EXPECT_EQ(Label(dialog, "ok"), "Halt");
    ASSERT_TRUE(watch.WaitForSnoozes(4)) << "the sequence starts again after the last cursor";
    Press(dialog, "ok");
    EXPECT_EQ(Label(dialog, "ok"), "Animate");
    EXPECT_EQ(AnimatorState(), B_THREAD_SUSPENDED);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return runner.Pointer() == kHand; }));
    for (bigtime_t asked : watch.Durations())
        EXPECT_EQ(asked, 100000);
    std::vector<int> shown = Shown();
    ASSERT_GE(shown.size(), 5u);
    ASSERT_EQ(shown.back(), -1);
    shown.pop_back();
    EXPECT_TRUE(InOrder(shown, 0)) << testing::PrintToString(shown);
    const int last = shown.back();

    // Halted, a new step: the sequence goes on with the next cursor at 1.5 s a cursor.
    TypeStep(dialog, "1.5");
    const size_t before = watch.Snoozes().size();
    runner.ClearPointerHistory();
    Press(dialog, "ok");
    EXPECT_EQ(Label(dialog, "ok"), "Halt");
    ASSERT_TRUE(watch.WaitForSnoozes(before + 1));
    EXPECT_EQ(watch.Durations().back(), 1500000);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return !Shown().empty(); }));
    EXPECT_EQ(Shown().front(), (last + 1) % 3);

    // Cancel ends it all: the hand, no thread, no dialog.
    Press(dialog, "cancel");
    EXPECT_TRUE(app_test::WaitUntilGone(runner, dialog));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(find_thread(kTitle), B_NAME_NOT_FOUND);
    EXPECT_EQ(runner.Pointer(), kHand);
    EXPECT_EQ(Shown().back(), -1);
}

TEST_F(AnimationPreviewTest, AStepOutsideTheRangeDoesNothingAndASmallOneKeepsItsPrecision)
{
    TalsWindow* document = Launch();
    ASSERT_NE(nullptr, document);
    AnimateWin* dialog = OpenDialog(document);
    ASSERT_NE(nullptr, dialog);
    Watcher watch(kTitle, false);
    runner.ClearPointerHistory();
    // The dialog opens with its step focused and selected: typing replaces it.
    EXPECT_TRUE(StepFocused(dialog));
    runner.Type(dialog, "7");
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(StepText(dialog), "7");

    struct Case
    {
        const char* typed;
        const char* shown;
    };
    // A step outside the range shows as the nearest one allowed (0.05 shows as 0.1).
    const Case refused[] = {
        {"7", "2.0"}, {"", "0.1"}, {"0", "0.1"}, {"2,5", "2.0"}, {"0,0", "0.1"}};
    for (const Case& each : refused) {
        SCOPED_TRACE(each.typed);
        TypeStep(dialog, each.typed);
        Press(dialog, "ok");
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(StepText(dialog), each.shown);
        EXPECT_EQ(Label(dialog, "ok"), "Animate");
        EXPECT_TRUE(StepFocused(dialog));
        EXPECT_EQ(find_thread(kTitle), B_NAME_NOT_FOUND);
    }
    EXPECT_TRUE(runner.PointerHistory().empty());

    // The nearest allowed step that the entry shows is taken by the next press.
    Press(dialog, "ok");
    EXPECT_EQ(StepText(dialog), "0.1");
    EXPECT_EQ(Label(dialog, "ok"), "Halt");
    ASSERT_TRUE(watch.WaitForSnoozes(1));
    EXPECT_EQ(watch.Durations().front(), 50000);
    Press(dialog, "ok");
    EXPECT_EQ(Label(dialog, "ok"), "Animate");

    TypeStep(dialog, ".05");
    Press(dialog, "ok");
    EXPECT_EQ(StepText(dialog), "0.1");
    EXPECT_EQ(Label(dialog, "ok"), "Halt");
    const size_t before = watch.Snoozes().size();
    ASSERT_TRUE(watch.WaitForSnoozes(before + 3));
    for (bigtime_t asked : watch.Durations())
        EXPECT_EQ(asked, 50000);
    Press(dialog, "cancel");
    EXPECT_TRUE(app_test::WaitUntilGone(runner, dialog));
}

// Many users type a comma as the decimal separator: the step takes it as the point, once.
TEST_F(AnimationPreviewTest, ACommaIsTheStepsDecimalSeparator)
{
    TalsWindow* document = Launch();
    ASSERT_NE(nullptr, document);
    AnimateWin* dialog = OpenDialog(document);
    ASSERT_NE(nullptr, dialog);
    Watcher watch(kTitle, false);
    struct Case
    {
        const char* typed;
        const char* shown;
        bigtime_t step;
    };
    const Case cases[] = {
        {"0,1", "0.1", 100000},
        {"0,5", "0.5", 500000},
        {"1,5", "1.5", 1500000},
        {",05", "0.1", 50000},
        {"2,0", "2.0", 2000000},
        // A second separator, of either kind, is refused as it is typed.
        {"1,.5", "1.5", 1500000},
        {"0.,5", "0.5", 500000},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.typed);
        TypeStep(dialog, each.typed);
        const size_t before = watch.Snoozes().size();
        Press(dialog, "ok");
        EXPECT_EQ(StepText(dialog), each.shown);
        ASSERT_EQ(Label(dialog, "ok"), "Halt");
        ASSERT_TRUE(watch.WaitForSnoozes(before + 1));
        EXPECT_EQ(watch.Durations().back(), each.step);
        Press(dialog, "ok");
        EXPECT_EQ(Label(dialog, "ok"), "Animate");
    }
    Press(dialog, "cancel");
    EXPECT_TRUE(app_test::WaitUntilGone(runner, dialog));
}

TEST_F(AnimationPreviewTest, ThePreviewPausesWhileTheDialogIsNotInFront)
{
    TalsWindow* document = Launch();
    ASSERT_NE(nullptr, document);
    AnimateWin* dialog = OpenDialog(document);
    ASSERT_NE(nullptr, dialog);
    Watcher watch(kTitle, false);
    Press(dialog, "ok");
    ASSERT_TRUE(watch.WaitForSnoozes(1));

    // Clicking the document's caption puts it in front: the preview pauses with the hand.
    runner.Click(document, runner.InWindow(runner.FindView(document, "banner"), BPoint(5, 5)));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(AnimatorState(), B_THREAD_SUSPENDED);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return runner.Pointer() == kHand; }));
    EXPECT_EQ(Label(dialog, "ok"), "Halt");

    // Back to the dialog: it goes on at the same step.
    const size_t paused = watch.Snoozes().size();
    runner.Click(dialog, runner.InWindow(dialog->Content(), BPoint(5, 5)));
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(watch.WaitForSnoozes(paused + 2));
    EXPECT_EQ(watch.Durations().back(), 100000);

    // "Animate..." again only brings the same dialog forward.
    const int32 id = runner.NativeId(dialog);
    runner.Click(document, runner.InWindow(runner.FindView(document, "banner"), BPoint(5, 5)));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(OpenDialog(document), dialog);
    EXPECT_EQ(runner.NativeId(dialog), id);
    EXPECT_EQ(app_test::CountWindowsTitled(runner, "Animate"), 1);
    EXPECT_TRUE(app_test::InFrontOf(runner, dialog, document));

    Press(dialog, "cancel");
    EXPECT_TRUE(app_test::WaitUntilGone(runner, dialog));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(runner.Pointer(), kHand);
}

TEST_F(AnimationPreviewTest, TabReachesTheButtonsAndEscapeCancels)
{
    TalsWindow* document = Launch();
    ASSERT_NE(nullptr, document);
    AnimateWin* dialog = OpenDialog(document);
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(StepFocused(dialog));
    auto focused = [&] {
        EXPECT_TRUE(runner.WaitIdle());
        dialog->Lock();
        const BView* focus = dialog->CurrentFocus();
        const std::string name = focus != nullptr ? focus->Name() : "<none>";
        dialog->Unlock();
        return name;
    };
    struct Step
    {
        uint32 modifiers;
        const char* focus;
    };
    const Step steps[] = {
        {0, "cancel"},         {0, "ok"}, {0, "step"}, {B_SHIFT_KEY, "ok"}, {B_SHIFT_KEY, "cancel"},
        {B_SHIFT_KEY, "step"},
    };
    for (const Step& step : steps) {
        runner.PressKey(dialog, kKeyTab, step.modifiers);
        EXPECT_EQ(focused(), step.focus) << (step.modifiers != 0 ? "Shift+Tab" : "Tab");
    }
    // A step that is not valid keeps the focus, as it does for Animate.
    TypeStep(dialog, "7");
    runner.PressKey(dialog, kKeyTab);
    EXPECT_EQ(focused(), "step");
    EXPECT_EQ(StepText(dialog), "2.0");
    TypeStep(dialog, "0.5");

    // Escape does what Cancel does, wherever the focus is: the animation ends with the hand,
    // and the dialog goes.
    Watcher watch(kTitle, false);
    Press(dialog, "ok");
    ASSERT_TRUE(watch.WaitForSnoozes(1));
    runner.PressKey(dialog, kKeyTab);
    EXPECT_EQ(focused(), "cancel");
    runner.PressKey(dialog, kKeyEscape);
    EXPECT_TRUE(app_test::WaitUntilGone(runner, dialog));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(find_thread(kTitle), B_NAME_NOT_FOUND);
    EXPECT_EQ(runner.Pointer(), kHand);

    // And with the focus in the entry of a new dialog.
    dialog = OpenDialog(document);
    ASSERT_NE(nullptr, dialog);
    ASSERT_TRUE(StepFocused(dialog));
    runner.PressKey(dialog, kKeyEscape);
    EXPECT_TRUE(app_test::WaitUntilGone(runner, dialog));
}

TEST_F(AnimationPreviewTest, TheDialogStaysAboveItsDocumentWhenTheDocumentIsClicked)
{
    TalsWindow* document = Launch();
    ASSERT_NE(nullptr, document);
    runner.Shortcut(document, 'N');
    TalsWindow* other = app_test::WaitForDocument(runner, "Untitled 2");
    ASSERT_NE(nullptr, other);
    runner.Click(document, runner.InWindow(runner.FindView(document, "banner"), BPoint(5, 5)));
    ASSERT_TRUE(runner.WaitIdle());
    AnimateWin* dialog = OpenDialog(document);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(runner.NativeState(dialog).setup.owner, runner.NativeId(document));

    // Where a click on the dialog's middle lands, by the screen's stacking order.
    const BRect frame = app_test::FrameOf(dialog);
    auto underDialogMiddle = [&] {
        EXPECT_TRUE(runner.WaitIdle());
        return runner.Screen().WindowAt(int32((frame.left + frame.right) / 2),
                                        int32((frame.top + frame.bottom) / 2));
    };
    Watcher watch(kTitle, false);
    Press(dialog, "ok");
    ASSERT_TRUE(watch.WaitForSnoozes(1));

    // Clicking the document pauses the preview, and the dialog stays in sight above it.
    runner.Click(document, runner.InWindow(runner.FindView(document, "banner"), BPoint(5, 5)));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(runner.Screen().Focused(), runner.NativeId(document));
    EXPECT_EQ(AnimatorState(), B_THREAD_SUSPENDED);
    EXPECT_TRUE(app_test::InFrontOf(runner, dialog, document));
    EXPECT_EQ(underDialogMiddle(), runner.NativeId(dialog));
    EXPECT_EQ(Label(dialog, "ok"), "Halt");
    // The same when the program brings the document forward.
    ASSERT_TRUE(document->Lock());
    document->Activate();
    document->Unlock();
    EXPECT_EQ(underDialogMiddle(), runner.NativeId(dialog));
    EXPECT_TRUE(app_test::InFrontOf(runner, dialog, document));

    // The next click meant for the dialog reaches it, and the preview goes on.
    const size_t paused = watch.Snoozes().size();
    runner.Click(dialog, runner.InWindow(dialog->Content(), BPoint(5, 5)));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(runner.Screen().Focused(), runner.NativeId(dialog));
    ASSERT_TRUE(watch.WaitForSnoozes(paused + 1));

    // It floats above its own document only: another document comes in front of both.
    runner.Click(other, runner.InWindow(runner.FindView(other, "banner"), BPoint(5, 5)));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(app_test::InFrontOf(runner, other, dialog));
    EXPECT_TRUE(app_test::InFrontOf(runner, dialog, document));

    Press(dialog, "cancel");
    EXPECT_TRUE(app_test::WaitUntilGone(runner, dialog));
}

TEST_F(AnimationPreviewTest, ADocumentWithoutCursorsLeavesThePointerAlone)
{
    TalsWindow* document = Launch();
    ASSERT_NE(nullptr, document);
    runner.Shortcut(document, 'N');
    TalsWindow* empty = app_test::WaitForDocument(runner, "Untitled 2");
    ASSERT_NE(nullptr, empty);
    EXPECT_FALSE(app_test::ItemEnabled(empty, TalsWindow::kAnimate).value_or(true));
    // The command reaches the window even so (a script, a stale menu): it still works.
    AnimateWin* dialog = OpenDialog(empty);
    ASSERT_NE(nullptr, dialog);
    // (The window's own thread has this name too: it was made untitled.)
    Watcher watch("Untitled 2", false);
    // The first document may still be reading its file behind the busy pointer, which gives the
    // hand back as it ends: only what Animate does from here counts.
    ASSERT_TRUE(runner.WaitIdle());
    runner.ClearPointerHistory();
    Press(dialog, "ok");
    EXPECT_EQ(Label(dialog, "ok"), "Halt");
    Press(dialog, "ok");
    EXPECT_EQ(Label(dialog, "ok"), "Animate");
    EXPECT_TRUE(runner.PointerHistory().empty());
    // The window's own thread may wait a moment for another window's lock (a busy machine);
    // the animator is any other thread of that name.
    const thread_id windowThread = empty->Thread();
    size_t animatorSnoozes = 0;
    for (const auto& snooze : watch.Snoozes())
        animatorSnoozes += snooze.first != windowThread;
    EXPECT_EQ(animatorSnoozes, 0u) << "an animator without frames never sleeps";
    Press(dialog, "cancel");
    EXPECT_TRUE(app_test::WaitUntilGone(runner, dialog));
}

TEST_F(AnimationPreviewTest, ClosingTheDocumentEndsItsPreviewAndTakesTheDialog)
{
    TalsWindow* document = Launch();
    ASSERT_NE(nullptr, document);
    runner.Shortcut(document, 'N');
    TalsWindow* other = app_test::WaitForDocument(runner, "Untitled 2");
    ASSERT_NE(nullptr, other);
    AnimateWin* dialog = OpenDialog(document);
    ASSERT_NE(nullptr, dialog);
    Watcher watch(kTitle, false);
    Press(dialog, "ok");
    ASSERT_TRUE(watch.WaitForSnoozes(2));

    runner.Shortcut(document, 'W');
    ASSERT_TRUE(app_test::WaitForDocuments(runner, 1));
    EXPECT_TRUE(app_test::WaitUntilGone(runner, dialog));
    EXPECT_EQ(find_thread(kTitle), B_NAME_NOT_FOUND);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return runner.Pointer() == kHand; }));
    // The program goes on with its other document.
    EXPECT_EQ(app_test::TitleOf(other), "Untitled 2");
    runner.ClearPointerHistory();
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(runner.PointerHistory().empty()) << "nothing sets the pointer any more";
}
