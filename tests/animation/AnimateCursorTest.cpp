// The pointer animator: the sleep asked for between frames, the order of the frames on the
// screen, pausing and going on, and stopping for good with the hand back and the thread gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "animation/AnimateCursor.h"
#include "model/CursorBlocks.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/kernel/LayerThread.h"
#include "platform/kernel/OS.h"
#include "platform/testing/AppRunner.h"
#include "tests/animation/AnimationTestSupport.h"
#include "tests/platform/kernel/WaitFor.h"

namespace {

using animation_test::Block;
using animation_test::BlockOf;
using animation_test::Watcher;

// Blocks are compared by value, all 68 bytes, so a recorded pointer can be told apart as the hand,
// the marker or one particular frame.
const Block kHand = BlockOf(B_HAND_CURSOR);
const Block kMarker = BlockOf(B_I_BEAM_CURSOR);

// The order here is the order the tests expect on the screen: after kWheel[i] comes kWheel[(i + 1)
// % 4], so 135 is followed by 0 again.
const CursorBlock* const kWheel[] = {&Spinwheel0, &Spinwheel45, &Spinwheel90, &Spinwheel135};

std::vector<Block> WheelBlocks()
{
    std::vector<Block> blocks;
    for (const CursorBlock* frame : kWheel)
        blocks.push_back(BlockOf(frame->Data()));
    return blocks;
}

// Gives frame i the block that WheelBlocks() has at i. An animator made with fewer than four
// frames ignores the indexes it does not have, so this also serves the two-frame animators below.
void FillWheel(AnimateCursor& animator)
{
    for (long i = 0; i < 4; i++)
        animator.SetCursor(i, *kWheel[i]);
}

class AnimateCursorTest : public ::testing::Test
{
protected:
    // The observer and the sleep switch are global and outlive a test. Left as they are, a later
    // test would run with sleeps turned off or have its snoozes reported to an old watch.
    void TearDown() override
    {
        set_snooze_observer(nullptr);
        set_snooze_sleeps(true);
    }
};

// An application on the in-memory screen whose pointer record starts empty.
class AnimateCursorPointerTest : public AnimateCursorTest
{
protected:
    void SetUp() override
    {
        fRunner.Start([] { return new BApplication("application/x-vnd.test-animate-cursor"); });
        fRunner.ClearPointerHistory();
    }

    std::vector<Block> History() const { return fRunner.PointerHistory(); }
    // Waits for at least count blocks. With real sleeps more may have arrived by the time the
    // history is read, so an exact comparison needs the thread held, paused or ended.
    bool WaitForHistory(size_t count)
    {
        return WaitFor([&] { return History().size() >= count; });
    }
    // Sets a block of our own and waits until the screen has it: everything set before it has
    // then reached the screen too.
    std::vector<Block> HistoryUpToMarker()
    {
        auto markers = [](const std::vector<Block>& history) {
            return std::count(history.begin(), history.end(), kMarker);
        };
        // Counted before the new marker is set, because the history may still hold one from an
        // earlier call. With one there already, the wait ends only at the second, and only while
        // it is the newest entry, so a frame set after it keeps the wait going.
        const auto before = markers(History());
        be_app->SetCursor(B_I_BEAM_CURSOR);
        EXPECT_TRUE(WaitFor([&] {
            std::vector<Block> history = History();
            return markers(history) > before && history.back() == kMarker;
        }));
        return History();
    }

    // A fixture member outlives the locals of the test body, so the application is still there
    // when a test's animator is destroyed and sets the hand.
    AppRunner fRunner;
};

} // namespace

TEST_F(AnimateCursorTest, EachFrameSleepsTheStepInWholeMicroseconds)
{
    struct Case
    {
        float step;
        bigtime_t expected;
    };
    // Steps are in seconds and sleeps in microseconds: 0.05 becomes 50000. Each case makes a new
    // animator, so the step kept for 0 and -1 is the one it starts with, 0.1 s.
    const Case cases[] = {
        {0.1f, 100000},
        {0.05f, 50000},
        {2.0f, 2000000},
        // A step that is not positive keeps the one the animator has.
        {0.0f, 100000},
        {-1.0f, 100000},
    };
    set_snooze_sleeps(false);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.step);
        // No application runs here: the frames go nowhere, and the sleeps go on.
        AnimateCursor animator("Stepper", 2);
        // The watch is in place before Run, so that the very first snooze is recorded and held.
        Watcher watch("Stepper", true);
        animator.Run(each.step);
        ASSERT_TRUE(watch.WaitForSnoozes(1));
        EXPECT_TRUE(animator.IsRunning());
        // A snooze is recorded before it is held, so the count runs one ahead of the permits: the
        // first is there with none, and two permits bring the total to three.
        watch.Allow(2);
        ASSERT_TRUE(watch.WaitForSnoozes(3));
        const thread_id thread = find_thread("Stepper");
        for (const auto& snooze : watch.Snoozes()) {
            EXPECT_EQ(snooze.first, thread);
            EXPECT_EQ(snooze.second, each.expected);
        }
    }
}

TEST_F(AnimateCursorPointerTest, ANewStepTakesEffectAtTheNextFrameAndTheSequenceGoesOn)
{
    set_snooze_sleeps(false);
    AnimateCursor animator("Wheel", 4);
    FillWheel(animator);
    Watcher watch("Wheel", true);
    animator.Run(0.1f);
    watch.Allow(1);
    ASSERT_TRUE(watch.WaitForSnoozes(2));
    // The thread has set frames 0 and 1 and asked for its sleep after frame 1.
    animator.Resume(0.5f);
    // The second sleep was already asked for with the old step. The two permits let frames 2 and 3
    // be set, and these are the first to ask for 500000.
    watch.Allow(2);
    ASSERT_TRUE(watch.WaitForSnoozes(4));
    // A step of 0 keeps the 0.5 s in force, so the fifth sleep, after the wheel has come round to
    // frame 0, is 500000 as well.
    animator.Resume(0);
    watch.Allow(1);
    ASSERT_TRUE(watch.WaitForSnoozes(5));

    EXPECT_EQ(watch.Durations(), (std::vector<bigtime_t>{100000, 100000, 500000, 500000, 500000}));
    std::vector<Block> expected = WheelBlocks();
    expected.push_back(expected[0]);
    // The frames may reach the screen later than the snoozes are recorded, hence the wait. The
    // exact comparison holds because the thread is stopped in its fifth snooze and cannot set a
    // sixth frame.
    ASSERT_TRUE(WaitForHistory(expected.size()));
    EXPECT_EQ(History(), expected);
}

TEST_F(AnimateCursorPointerTest, OneFrameIsSetAgainAfterEverySleep)
{
    set_snooze_sleeps(false);
    AnimateCursor animator("Single", 1);
    animator.SetCursor(0, Spinwheel90);
    // Indexes outside the frames are ignored.
    animator.SetCursor(1, Spinwheel0);
    animator.SetCursor(-1, Spinwheel0);
    Watcher watch("Single", true);
    animator.Run(0.1f);
    watch.Allow(2);
    ASSERT_TRUE(watch.WaitForSnoozes(3));
    ASSERT_TRUE(WaitForHistory(3));
    EXPECT_EQ(History(), std::vector<Block>(3, BlockOf(Spinwheel90.Data())));
}

TEST_F(AnimateCursorPointerTest, SuspendShowsTheHandAndResumeGoesOnAfterTheFrameThatShowed)
{
    // Real sleeps of a millisecond: the thread is mostly inside its snooze, sometimes between.
    AnimateCursor animator("Pausing", 4);
    FillWheel(animator);
    const std::vector<Block> wheel = WheelBlocks();
    animator.Run(0.001f);
    ASSERT_TRUE(WaitForHistory(3));

    animator.Suspend();
    EXPECT_FALSE(animator.IsRunning());
    // Checked without waiting: Suspend must not return before the thread is really suspended.
    EXPECT_EQ(StateOf(find_thread("Pausing")), B_THREAD_SUSPENDED);
    // Suspending again must not set a second hand. One would be left among the frames once the
    // last two entries are cut off, and the search in the wheel would fail on it.
    animator.Suspend();
    std::vector<Block> history = HistoryUpToMarker();
    // Frames in their order, the hand once, and nothing set after it.
    ASSERT_GE(history.size(), 3u);
    ASSERT_EQ(std::vector<Block>(history.end() - 2, history.end()),
              (std::vector<Block>{kHand, kMarker}));
    history.resize(history.size() - 2);
    if (history.size() < HeadlessBackend::kCursorHistoryLength) {
        EXPECT_EQ(history.front(), wheel[0]);
    }
    // Index of the frame seen last. Each entry must be its successor, so after 3 comes (3 + 1) % 4
    // = 0. The first entry has no predecessor to compare with. After the loop this is the frame
    // that showed when the animation paused, from which the frame expected after Resume is worked
    // out.
    size_t shown = 0;
    for (size_t i = 0; i < history.size(); i++) {
        auto found = std::find(wheel.begin(), wheel.end(), history[i]);
        ASSERT_NE(found, wheel.end());
        if (i > 0) {
            ASSERT_EQ(history[i], wheel[(shown + 1) % wheel.size()]) << "frame " << i;
        }
        shown = size_t(found - wheel.begin());
    }

    // The marker has arrived by now, so nothing older can still come in, and the first entry after
    // this belongs to Resume.
    fRunner.ClearPointerHistory();
    animator.Resume(0);
    EXPECT_TRUE(animator.IsRunning());
    ASSERT_TRUE(WaitForHistory(1));
    EXPECT_EQ(History().front(), wheel[(shown + 1) % wheel.size()]);
}

TEST_F(AnimateCursorPointerTest, ResumeShowsTheNextFrameAtOnceWithTheNewStep)
{
    // Paused in the middle of a minute-long step, and resumed with a short one: the next frame
    // comes at once, not after the rest of the old step.
    AnimateCursor animator("Long step", 4);
    FillWheel(animator);
    const std::vector<Block> wheel = WheelBlocks();
    // The gate stays open because Suspend must catch the thread inside its real one-minute sleep,
    // not in the observer.
    Watcher watch("Long step", false);
    animator.Run(60.0f);
    ASSERT_TRUE(watch.WaitForSnoozes(1));
    ASSERT_TRUE(WaitForHistory(1));
    animator.Suspend();
    ASSERT_EQ(HistoryUpToMarker(), (std::vector<Block>{wheel[0], kHand, kMarker}));

    fRunner.ClearPointerHistory();
    animator.Resume(0.05f);
    EXPECT_TRUE(animator.IsRunning());
    ASSERT_TRUE(WaitForHistory(2));
    // Only the first two entries are compared, since the animation is running and may have added
    // more.
    const std::vector<Block> history = History();
    EXPECT_EQ(std::vector<Block>(history.begin(), history.begin() + 2),
              (std::vector<Block>{wheel[1], wheel[2]}));
    // The first entry is the sleep that was cut short, 60 s or 60000000. Those after it must all
    // use the new step, 0.05 s or 50000.
    const std::vector<bigtime_t> asked = watch.Durations();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked.front(), 60000000);
    for (size_t i = 1; i < asked.size(); i++)
        EXPECT_EQ(asked[i], 50000) << "sleep " << i;
}

TEST_F(AnimateCursorPointerTest, StoppingLeavesTheHandAndNoThread)
{
    enum Stop
    {
        kQuitTwiceThenDestroy,
        kDestroyWhileRunning,
        kDestroyWhileSuspended,
    };
    struct Case
    {
        const char* name;
        Stop stop;
        // Hands set after the last frame: Suspend gives one, and only the first Quit another.
        size_t hands;
    };
    // In the first case the first Quit sets the one hand, and the second Quit, Resume, Suspend and
    // the destructor add none. Destroying a running animator sets one. A suspended one already has
    // the hand from Suspend and gets another from its destruction, which makes two.
    const Case cases[] = {
        {"quit twice, then destroy", kQuitTwiceThenDestroy, 1},
        {"destroy while running", kDestroyWhileRunning, 1},
        {"destroy while suspended", kDestroyWhileSuspended, 2},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        fRunner.ClearPointerHistory();
        // Held by pointer so that the destructor runs at a chosen point, before the history is
        // read.
        auto animator = std::make_unique<AnimateCursor>("Stopping", 4);
        FillWheel(*animator);
        animator->Run(0.001f);
        ASSERT_TRUE(WaitForHistory(2));
        // The id is taken while the thread lives, since its name can no longer be looked up once
        // it has ended.
        const thread_id thread = find_thread("Stopping");
        ASSERT_GE(thread, 0);

        switch (each.stop) {
        case kQuitTwiceThenDestroy:
            animator->Quit();
            // The thread has ended by the time Quit returns.
            EXPECT_EQ(StateOf(thread), thread_state(0));
            EXPECT_FALSE(animator->IsRunning());
            animator->Quit();
            animator->Resume(0.5f);
            animator->Suspend();
            break;
        case kDestroyWhileRunning:
            break;
        case kDestroyWhileSuspended:
            animator->Suspend();
            ASSERT_EQ(StateOf(thread), B_THREAD_SUSPENDED);
            break;
        }
        animator.reset();
        EXPECT_EQ(StateOf(thread), thread_state(0));

        std::vector<Block> history = HistoryUpToMarker();
        std::vector<Block> tail(each.hands, kHand);
        tail.push_back(kMarker);
        ASSERT_GT(history.size(), tail.size());
        EXPECT_EQ(std::vector<Block>(history.end() - long(tail.size()), history.end()), tail);
        // The entry before the tail must be a frame. Without this check an extra hand would go
        // unnoticed, as the tail alone only proves a minimum. The size check above keeps the index
        // in range.
        EXPECT_NE(history[history.size() - tail.size() - 1], kHand);
    }
}

TEST_F(AnimateCursorPointerTest, AnAnimatorThatNeverStartedLeavesThePointerAlone)
{
    struct Case
    {
        const char* label;
        const char* name;
        bool run;
    };
    // With an empty or null name Run starts nothing, so these cases must behave like the animator
    // that was never run: no call, nor the destructor, sets the hand.
    const Case cases[] = {
        {"an empty name", "", true},
        {"no name", nullptr, true},
        {"a name, never run", "Idle", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        fRunner.ClearPointerHistory();
        {
            AnimateCursor animator(each.name, 2);
            FillWheel(animator);
            if (each.run)
                animator.Run(0.1f);
            EXPECT_FALSE(animator.IsRunning());
            animator.Suspend();
            animator.Resume(0.5f);
            EXPECT_FALSE(animator.IsRunning());
            animator.Quit();
        }
        EXPECT_EQ(HistoryUpToMarker(), std::vector<Block>{kMarker});
    }
}

TEST_F(AnimateCursorPointerTest, WithoutFramesTheThreadEndsAtOnceAndShowsNothing)
{
    // A count of zero or below leaves no valid index, so the SetCursor call below is ignored and
    // the thread finds nothing to show.
    for (long count : {0L, -3L}) {
        SCOPED_TRACE(count);
        fRunner.ClearPointerHistory();
        auto animator = std::make_unique<AnimateCursor>("Empty", count);
        animator->SetCursor(0, Spinwheel0);
        animator->Run(0.1f);
        ASSERT_TRUE(WaitFor([] { return find_thread("Empty") == B_NAME_NOT_FOUND; }));
        EXPECT_FALSE(animator->IsRunning());
        EXPECT_EQ(HistoryUpToMarker(), std::vector<Block>{kMarker});
        // Stopping an animation that was started gives the hand back, even one that ended.
        animator.reset();
        // The history was not cleared in between, so the marker of the previous check comes first,
        // then the hand from the destructor, then the new marker.
        EXPECT_EQ(HistoryUpToMarker(), (std::vector<Block>{kMarker, kHand, kMarker}));
    }
}

TEST_F(AnimateCursorTest, ALongTitleStillNamesItsThread)
{
    const std::string title = "A document title of more than thirty-five characters.tals";
    set_snooze_sleeps(false);
    AnimateCursor animator(title.c_str(), 1);
    // One character of B_OS_NAME_LENGTH goes to the terminating zero. The watch compares whole
    // names, so with the uncut title it would match no thread and the wait below would fail.
    const std::string kept = title.substr(0, B_OS_NAME_LENGTH - 1);
    Watcher watch(kept.c_str(), true);
    animator.Run(0.1f);
    ASSERT_TRUE(watch.WaitForSnoozes(1));
    EXPECT_TRUE(animator.IsRunning());
    EXPECT_EQ(watch.Snoozes().front().first, find_thread(kept.c_str()));
}
