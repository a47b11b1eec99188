// Loopers: the thread messages run in, their order, locking against dispatch (by hand and by a
// scoped BAutolock), and quitting.
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/AppDefs.h"
#include "platform/app/BLooper.h"
#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/app/LooperRegistry.h"
#include "platform/kernel/OS.h"
#include "platform/support/BAutolock.h"
#include "tests/platform/kernel/WaitFor.h"

namespace {

// The message the tests count and put in order; Numbered gives it an int32 named "number".
const uint32 kNumbered = 'NUMB';
// Makes a TestLooper call Quit from inside its own dispatch.
const uint32 kQuitInside = 'QINS';

// What a looper saw; owned by the test, so it outlives the looper.
struct Record
{
    // Guards the two vectors and currentMatched, which the looper's thread writes while the test's
    // thread reads. The atomic fields are read without it.
    std::mutex lock;
    std::vector<int32> numbers;
    std::vector<thread_id> threads;
    std::atomic<int32> quitAsks{0};
    std::atomic<bool> destroyed{false};
    std::atomic<bool> ranAfterQuit{false};
    bool currentMatched = false;

    // Takes the lock itself, so it can be polled while the looper dispatches. It must not be
    // called by a thread that already holds the lock, as a std::mutex cannot be locked twice by
    // one thread.
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return numbers.size();
    }
};

// Writes down what happens to it in a Record, so a test can still ask after the looper has deleted
// itself. With allowQuit false it turns down each request to quit, though a direct call of Quit
// still ends it.
class TestLooper : public BLooper
{
public:
    TestLooper(Record* record, bool allowQuit = true)
        : BLooper("test looper"), fRecord(record), fAllowQuit(allowQuit)
    {
    }
    ~TestLooper() override { fRecord->destroyed = true; }

    void MessageReceived(BMessage* message) override
    {
        if (message->what == kQuitInside) {
            // In the looper's own thread Quit returns to its caller, and the object must still
            // exist then, as the next line goes through fRecord. Returning after it keeps this
            // message out of the recorded numbers.
            Quit();
            fRecord->ranAfterQuit = true;
            return;
        }
        std::lock_guard<std::mutex> guard(fRecord->lock);
        // A message without a number is recorded as -1 and still counts, which the handler test
        // uses for a message passed on to the looper.
        fRecord->numbers.push_back(message->GetInt32("number", -1));
        fRecord->threads.push_back(find_thread(nullptr));
        fRecord->currentMatched = CurrentMessage() == message;
    }

    bool QuitRequested() override
    {
        fRecord->quitAsks++;
        return fAllowQuit;
    }

    // Runs the loop in the calling thread and returns when the loop ends, where Run starts a
    // thread of its own.
    void RunHere() { task_looper(); }

private:
    Record* fRecord;
    bool fAllowQuit;
};

// Counts the numbered messages and hands all others to BHandler, which passes them on to the next
// handler in the chain.
class CountingHandler : public BHandler
{
public:
    CountingHandler() : BHandler("counter") {}
    void MessageReceived(BMessage* message) override
    {
        if (message->what == kNumbered)
            received++;
        else
            BHandler::MessageReceived(message);
    }
    std::atomic<int32> received{0};
};

BMessage Numbered(int32 number)
{
    BMessage message(kNumbered);
    message.AddInt32("number", number);
    return message;
}

// Quits with the lock held, as a caller outside the looper's thread does. The looper is deleted by
// the time this returns, so the caller's pointer must not be used again. A failed ASSERT leaves
// just this function, not the test that called it.
void QuitFromHere(BLooper* looper)
{
    ASSERT_TRUE(looper->Lock());
    looper->Quit();
}

} // namespace

TEST(LooperTest, MessagesRunInTheLoopersThreadInTheOrderPosted)
{
    Record record;
    TestLooper* looper = new TestLooper(&record);
    // A new looper is locked by the thread that made it, and Run gives that lock up, as the second
    // check below shows.
    EXPECT_TRUE(looper->IsLocked());
    thread_id thread = looper->Run();
    ASSERT_GT(thread, 0);
    EXPECT_EQ(looper->Thread(), thread);
    EXPECT_FALSE(looper->IsLocked());
    thread_info info;
    ASSERT_EQ(get_thread_info(thread, &info), B_OK);
    EXPECT_STREQ(info.name, "test looper");

    for (int32 i = 0; i < 200; i++) {
        BMessage message = Numbered(i);
        ASSERT_EQ(looper->PostMessage(&message), B_OK);
    }
    // Posting returns before the message is handled, so the test waits for the count before it
    // looks at the numbers.
    ASSERT_TRUE(WaitFor([&] { return record.Count() == 200; }));
    {
        // Held in a scope of its own, so that it is free again before the looper quits and the
        // Record goes away.
        std::lock_guard<std::mutex> guard(record.lock);
        for (int32 i = 0; i < 200; i++) {
            EXPECT_EQ(record.numbers[i], i);
            EXPECT_EQ(record.threads[i], thread);
        }
        EXPECT_TRUE(record.currentMatched);
    }
    EXPECT_NE(thread, find_thread(nullptr));
    QuitFromHere(looper);
    EXPECT_TRUE(record.destroyed);
}

TEST(LooperTest, MessagesPostedBeforeRunArriveAfterIt)
{
    Record record;
    TestLooper* looper = new TestLooper(&record);
    BMessage early = Numbered(1);
    // No thread reads yet, so the message has to wait in the looper until Run starts one.
    ASSERT_EQ(looper->PostMessage(&early), B_OK);
    looper->Run();
    EXPECT_TRUE(WaitFor([&] { return record.Count() == 1; }));
    QuitFromHere(looper);
}

TEST(LooperTest, HoldingTheLockFromAnotherThreadHoldsBackDispatch)
{
    Record record;
    TestLooper* looper = new TestLooper(&record);
    looper->Run();
    // Dispatch needs this same lock, so the loop thread may take the message in but cannot hand it
    // out before Unlock.
    ASSERT_TRUE(looper->Lock());
    EXPECT_EQ(looper->LockingThread(), find_thread(nullptr));
    BMessage message = Numbered(5);
    looper->PostMessage(&message);
    // A negative check: while we hold the lock nothing may be dispatched.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(record.Count(), 0u);
    looper->Unlock();
    EXPECT_TRUE(WaitFor([&] { return record.Count() == 1; }));
    QuitFromHere(looper);
}

TEST(LooperTest, AnAutolockHoldsTheLooperForItsScope)
{
    Record record;
    TestLooper* looper = new TestLooper(&record);
    looper->Run();
    {
        BAutolock lock(looper);
        ASSERT_TRUE(lock.IsLocked());
        EXPECT_EQ(looper->LockingThread(), find_thread(nullptr));
        BMessage message = Numbered(5);
        looper->PostMessage(&message);
    }
    // The BAutolock gave the lock back at the end of the scope, with no call of Unlock.
    EXPECT_FALSE(looper->IsLocked());
    // Dispatch goes on once the scope has given the lock back.
    EXPECT_TRUE(WaitFor([&] { return record.Count() == 1; }));
    QuitFromHere(looper);
}

TEST(LooperTest, QuitFromAnotherThreadWhileTheLoopWaitsForTheLock)
{
    Record record;
    TestLooper* looper = new TestLooper(&record);
    thread_id thread = looper->Run();
    BMessenger messenger(looper);
    // Waits until the loop thread is blocked on an empty looper. The change to running that is
    // awaited below can then only come from the posted message.
    ASSERT_TRUE(WaitFor([&] { return StateOf(thread) == B_THREAD_RECEIVING; }));

    ASSERT_TRUE(looper->Lock());
    BMessage message = Numbered(1);
    looper->PostMessage(&message);
    // Woken, the loop thread now waits for the lock that we hold.
    ASSERT_TRUE(WaitFor([&] { return StateOf(thread) == B_THREAD_RUNNING; }));
    // Called with the lock held while the loop thread is waiting for it. That thread has to give
    // up and end without dispatching, which is why the count below stays 0.
    looper->Quit();

    EXPECT_TRUE(record.destroyed);
    EXPECT_EQ(record.Count(), 0u);
    thread_info info;
    EXPECT_EQ(get_thread_info(thread, &info), B_BAD_THREAD_ID);
    // The messenger was made while the looper lived. It must notice that its target is gone and
    // refuse the message rather than reach for the deleted object.
    EXPECT_FALSE(messenger.IsValid());
    EXPECT_EQ(messenger.SendMessage(kNumbered), B_BAD_HANDLER);
}

TEST(LooperTest, QuitFromAnotherThreadWhileTheLoopIsIdle)
{
    Record record;
    TestLooper* looper = new TestLooper(&record);
    thread_id thread = looper->Run();
    ASSERT_TRUE(WaitFor([&] { return StateOf(thread) == B_THREAD_RECEIVING; }));
    // Quit takes the lock itself when the caller does not hold it.
    looper->Quit();
    EXPECT_TRUE(record.destroyed);
    // The thread has ended too by the time Quit returns, so it no longer has any of the real
    // thread states.
    EXPECT_EQ(StateOf(thread), thread_state(0));
}

TEST(LooperTest, QuitRequestedFalseKeepsTheLooperAlive)
{
    Record record;
    // With false, QuitRequested is still called and counted, but its answer keeps the loop going.
    TestLooper* looper = new TestLooper(&record, false);
    looper->Run();
    BMessenger messenger(looper);
    ASSERT_EQ(messenger.SendMessage(B_QUIT_REQUESTED), B_OK);
    ASSERT_TRUE(WaitFor([&] { return record.quitAsks == 1; }));

    // Posted after the refused request, so its arrival shows that the loop went on and did not
    // merely delay its end.
    BMessage message = Numbered(2);
    EXPECT_EQ(messenger.SendMessage(&message), B_OK);
    EXPECT_TRUE(WaitFor([&] { return record.Count() == 1; }));
    EXPECT_TRUE(messenger.IsValid());
    EXPECT_FALSE(record.destroyed);
    // Quit does not ask QuitRequested, so it ends even a looper that refuses.
    QuitFromHere(looper);
    EXPECT_TRUE(record.destroyed);
}

TEST(LooperTest, QuitRequestedTrueEndsTheLooperAndItsMessengersFailCleanly)
{
    Record record;
    TestLooper* looper = new TestLooper(&record);
    thread_id thread = looper->Run();
    BMessenger messenger(looper);
    ASSERT_TRUE(messenger.IsValid());
    ASSERT_EQ(looper->PostMessage(B_QUIT_REQUESTED), B_OK);

    // Starts at a value other than B_OK, so the check below shows that the thread's exit value was
    // really stored.
    status_t exitValue = -1;
    // The looper deletes itself in its own thread here, so after this wait the test looks only at
    // the Record and the messenger, not at the looper.
    ASSERT_EQ(wait_for_thread(thread, &exitValue), B_OK);
    EXPECT_EQ(exitValue, B_OK);
    EXPECT_EQ(record.quitAsks, 1);
    EXPECT_TRUE(record.destroyed);
    EXPECT_FALSE(messenger.IsValid());
    BMessage message = Numbered(3);
    EXPECT_EQ(messenger.SendMessage(&message), B_BAD_HANDLER);
}

TEST(LooperTest, QuitInsideADispatchFinishesThatDispatchFirst)
{
    Record record;
    TestLooper* looper = new TestLooper(&record);
    thread_id thread = looper->Run();
    BMessenger messenger(looper);
    looper->PostMessage(kQuitInside);
    BMessage late = Numbered(9);
    ASSERT_EQ(wait_for_thread(thread, nullptr), B_OK);
    // Set on the line after Quit in MessageReceived, so the dispatch ran to its end before the
    // looper was destroyed.
    EXPECT_TRUE(record.ranAfterQuit);
    EXPECT_TRUE(record.destroyed);
    EXPECT_EQ(messenger.SendMessage(&late), B_BAD_HANDLER);
}

TEST(LooperTest, QuitOfANeverRunLooperDeletesIt)
{
    Record record;
    TestLooper* looper = new TestLooper(&record);
    BMessage pending = Numbered(1);
    looper->PostMessage(&pending);
    // There is no thread to end, so Quit deletes the looper at once, and the message still waiting
    // is dropped without being dispatched.
    looper->Quit();
    EXPECT_TRUE(record.destroyed);
    EXPECT_EQ(record.Count(), 0u);
}

TEST(LooperTest, MessagesReachTheirHandlerAndNotARemovedOne)
{
    Record record;
    TestLooper* looper = new TestLooper(&record);
    // Lives on the stack, so it has to be removed from the looper before the test ends; the looper
    // must not be left holding it.
    CountingHandler handler;
    looper->AddHandler(&handler);
    EXPECT_EQ(handler.Looper(), looper);
    EXPECT_EQ(handler.NextHandler(), looper);
    // The looper is a handler as well and counts itself, so one added handler makes two.
    EXPECT_EQ(looper->CountHandlers(), 2);
    looper->Run();

    BMessenger toHandler(&handler);
    ASSERT_TRUE(toHandler.IsValid());
    BMessage message = Numbered(1);
    ASSERT_EQ(toHandler.SendMessage(&message), B_OK);
    ASSERT_TRUE(WaitFor([&] { return handler.received == 1; }));
    EXPECT_EQ(record.Count(), 0u);

    // What the handler does not take goes on to its next handler, the looper.
    BMessage other('OTHR');
    ASSERT_EQ(looper->PostMessage(&other, &handler), B_OK);
    ASSERT_TRUE(WaitFor([&] { return record.Count() == 1; }));

    ASSERT_TRUE(looper->Lock());
    // Posted while the test holds the lock, so it cannot be dispatched before the handler is
    // removed. Its target is then no longer in the looper when its turn comes.
    ASSERT_EQ(looper->PostMessage(&message, &handler), B_OK);
    EXPECT_TRUE(looper->RemoveHandler(&handler));
    looper->Unlock();
    // Messages are handled in the order posted, so once the marker has arrived the one for the
    // removed handler has had its turn, and the handler's count is still 1.
    BMessage marker = Numbered(77);
    looper->PostMessage(&marker);
    ASSERT_TRUE(WaitFor([&] { return record.Count() == 2; }));
    EXPECT_EQ(handler.received, 1);

    // Never added to a looper. PostMessage refuses it as not belonging to this looper, and a
    // messenger made for it starts out invalid and gives the reason in result.
    CountingHandler stranger;
    EXPECT_EQ(looper->PostMessage(&message, &stranger), B_MISMATCHED_VALUES);
    status_t result = B_OK;
    BMessenger nowhere(&stranger, nullptr, &result);
    EXPECT_EQ(result, B_BAD_HANDLER);
    EXPECT_FALSE(nowhere.IsValid());
    EXPECT_EQ(nowhere.SendMessage(kNumbered), B_BAD_HANDLER);
    QuitFromHere(looper);
}

TEST(LooperTest, DetachedMessagesOutliveTheirDispatch)
{
    // Takes each message away from the looper during dispatch, so the looper no longer deletes it
    // afterwards and whoever holds the pointer must.
    struct Detacher : BLooper
    {
        std::atomic<BMessage*> kept{nullptr};
        void MessageReceived(BMessage*) override { kept = DetachCurrentMessage(); }
    };
    Detacher* looper = new Detacher;
    looper->Run();
    BMessage message = Numbered(12);
    looper->PostMessage(&message);
    ASSERT_TRUE(WaitFor([&] { return looper->kept.load() != nullptr; }));
    // Takes over the detached message and deletes it at the end of the test.
    std::unique_ptr<BMessage> kept(looper->kept.load());
    EXPECT_EQ(kept->GetInt32("number", 0), 12);
    QuitFromHere(looper);
}

TEST(LooperTest, ALoopRunsInTheCallersThreadWithTaskLooper)
{
    Record record;
    TestLooper* looper = new TestLooper(&record);
    // Run would give up the lock that the constructor took. As this test never calls Run, it has
    // to unlock by hand, or the loop in the other thread could not dispatch anything.
    looper->Unlock();
    thread_id loopThread = -1;
    std::thread runner([&] {
        loopThread = find_thread(nullptr);
        looper->RunHere();
    });
    BMessage message = Numbered(4);
    looper->PostMessage(&message);
    ASSERT_TRUE(WaitFor([&] { return record.Count() == 1; }));
    ASSERT_TRUE(looper->Lock());
    looper->Quit();
    // After the join loopThread can be read without a lock, and the loop is certain to have left
    // the looper before it is deleted below.
    runner.join();
    // The loop ended without deleting the looper; its owner does that.
    EXPECT_FALSE(record.destroyed);
    {
        std::lock_guard<std::mutex> guard(record.lock);
        EXPECT_EQ(record.threads[0], loopThread);
    }
    delete looper;
    EXPECT_TRUE(record.destroyed);
}

TEST(LooperTest, AnIdleLooperThreadCanBeSuspendedAndResumed)
{
    Record record;
    TestLooper* looper = new TestLooper(&record);
    thread_id thread = looper->Run();
    // Suspends the thread only once it is waiting for a message, so it holds no lock at that
    // moment and is not in the middle of a dispatch.
    ASSERT_TRUE(WaitFor([&] { return StateOf(thread) == B_THREAD_RECEIVING; }));
    ASSERT_EQ(suspend_thread(thread), B_OK);
    EXPECT_EQ(StateOf(thread), B_THREAD_SUSPENDED);
    BMessage message = Numbered(1);
    looper->PostMessage(&message);
    // A negative check: a suspended looper dispatches nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(record.Count(), 0u);
    // A looper with a message still to handle is not idle, even though its thread is standing
    // still.
    EXPECT_FALSE(LooperRegistry::AllIdle());
    ASSERT_EQ(resume_thread(thread), B_OK);
    EXPECT_TRUE(WaitFor([&] { return record.Count() == 1; }));
    // Idle comes a little after the count, as the thread first has to finish the dispatch and go
    // back to waiting.
    EXPECT_TRUE(WaitFor([] { return LooperRegistry::AllIdle(); }));
    QuitFromHere(looper);
}

TEST(LooperTest, MessengersRacingWithQuitEitherDeliverOrFailCleanly)
{
    Record record;
    TestLooper* looper = new TestLooper(&record);
    looper->Run();
    BMessenger messenger(looper);
    std::atomic<int32> delivered{0}, refused{0}, other{0};
    std::vector<std::thread> senders;
    // Four threads share one messenger and send 500 messages each, 2000 in all, while the test's
    // thread quits the looper under them.
    for (int t = 0; t < 4; t++) {
        senders.emplace_back([&] {
            for (int i = 0; i < 500; i++) {
                BMessage message = Numbered(i);
                status_t status = messenger.SendMessage(&message);
                if (status == B_OK)
                    delivered++;
                else if (status == B_BAD_HANDLER)
                    refused++;
                else
                    other++;
            }
        });
    }
    // Quits only after a first message has arrived, so the looper is known to be at work when the
    // race begins.
    ASSERT_TRUE(WaitFor([&] { return record.Count() > 0; }));
    QuitFromHere(looper);
    for (std::thread& sender : senders)
        sender.join();
    // Each send must end in one of the two ways, wherever Quit falls. How the 2000 divide is left
    // to chance. B_OK says that the looper took the message, not that it was dispatched, so the
    // sum is not compared with the Record.
    EXPECT_EQ(delivered + refused, 2000);
    EXPECT_EQ(other, 0);
    EXPECT_TRUE(record.destroyed);
}
