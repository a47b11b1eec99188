// Cursors moving between documents and within one: Copy and Paste through the application's
// buffer, Cut, Duplicate, the suffixes that keep names unique and the limit of a name's length.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/TallisApp.h"
#include "document/CursorListItem.h"
#include "document/CursorListView.h"
#include "document/TalsWindow.h"
#include "foundation/LibString.h"
#include "model/CursorBlocks.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/testing/AppRunner.h"
#include "tests/app/AppTestSupport.h"

namespace {

using app_test::ScratchFolder;

// GetCursor is handed only a pointer to these 68 bytes, so the array has to be as large as the
// block it writes. Being an array, it compares by value, and one EXPECT_EQ checks a whole cursor.
typedef std::array<uint8, 68> Block;

// A name of the length, made of the letter.
std::string NameOf(size_t length, char letter = 'n')
{
    return std::string(length, letter);
}

// Launch has to come first, since it starts the application that the other helpers drive. Commands
// go in as shortcuts or posted messages and are carried out on the program's side, so the helpers
// wait for idle before a test reads names, blocks or menu states. An ASSERT inside a void helper
// ends that helper only; the test itself goes on with the failure recorded.
class TransferTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // A test that ends before Launch has started the program has no application, and so no
        // documents to discard.
        if (runner.App() != nullptr)
            app_test::ThrowAwayDocuments(runner);
    }

    // Starts the program with a document of the named cursors; the first is drawn as the
    // I-beam (with its hot spot inside), the others as the spinning wheel.
    TalsWindow* Launch(const std::vector<std::string>& names)
    {
        // The records follow in the order of the names, so names[i] becomes row i of the list.
        std::string bytes = app_test::DocumentBytes(0);
        // Row 0 gets a picture unlike the others, so a copy taken from the wrong row shows up when
        // its block is compared with that of row 0.
        for (size_t i = 0; i < names.size(); i++)
            bytes +=
                app_test::CursorRecord(names[i], i == 0 ? B_I_BEAM_CURSOR : Spinwheel45.Data());
        app_test::WriteBytes(folder.Join("A.tals"), bytes);
        runner.Start([] { return new TallisApp; }, {folder.Join("A.tals")});
        return app_test::WaitForDocument(runner, "A.tals");
    }

    // A new untitled document, made with New in the window.
    TalsWindow* New(TalsWindow* from, const std::string& title)
    {
        // The title is the one the caller expects the new window to get; the wait finds the window
        // by it, and the tests check the result for null.
        runner.Shortcut(from, 'N');
        return app_test::WaitForDocument(runner, title);
    }

    // For shortcuts that run through without a question. Where an alert is expected the tests call
    // runner.Shortcut directly, so that Refused can look for the alert and answer it before
    // waiting for idle.
    void Press(TalsWindow* window, char letter)
    {
        runner.Shortcut(window, letter);
        ASSERT_TRUE(runner.WaitIdle());
    }

    void Post(TalsWindow* window, uint32 command)
    {
        // Posting only queues the command; without the wait a test could read the list before the
        // window has acted.
        window->PostMessage(command);
        ASSERT_TRUE(runner.WaitIdle());
    }

    void Select(TalsWindow* window, int32 index)
    {
        ASSERT_TRUE(app_test::SelectRow(runner, window, index));
    }

    // Answers the stop alert with the text and waits until the program is idle again.
    bool Refused(const std::string& text)
    {
        // The order matters: the button can be clicked only once the alert is found, and the
        // program settles only after the answer. A missing alert gives false and skips the rest.
        BAlert* alert = app_test::WaitForAlertText(runner, text);
        return alert != nullptr && app_test::ClickAlertButton(runner, alert, 0) &&
               runner.WaitIdle();
    }

    // Reads the row under the window's lock, because the test runs outside the window's thread. If
    // there is no item at the index the block stays all zeros, so comparing two missing rows would
    // succeed; the tests therefore check the names as well.
    static Block BlockAt(TalsWindow* window, int32 index)
    {
        Block block{};
        window->Lock();
        if (const CursorListItem* item =
                static_cast<const CursorListItem*>(window->List()->ItemAt(index)))
            item->GetCursor(block.data());
        window->Unlock();
        return block;
    }

    static std::vector<std::string> Names(TalsWindow* window)
    {
        return app_test::CursorNames(window);
    }

    // An item that is not found counts as not offered, so a false result does not tell a disabled
    // item from an absent one.
    static bool Offers(TalsWindow* window, uint32 command)
    {
        return app_test::ItemEnabled(window, command).value_or(false);
    }

    // Declared before the runner and so destroyed after it: the folder with the document outlasts
    // the program that has it open.
    ScratchFolder folder;
    AppRunner runner;
};

} // namespace

TEST_F(TransferTest, PasteTakesTheNextFreeSuffixAndEveryWindowOffersIt)
{
    TalsWindow* a = Launch({"Arrow", "Hand"});
    ASSERT_NE(nullptr, a);
    TalsWindow* b = New(a, "Untitled 2");
    ASSERT_NE(nullptr, b);
    EXPECT_FALSE(Offers(a, TalsWindow::kPaste));
    EXPECT_FALSE(Offers(b, TalsWindow::kPaste));
    const Block arrow = BlockAt(a, 0);

    Select(a, 0);
    Press(a, 'C');
    EXPECT_TRUE(Offers(a, TalsWindow::kPaste));
    EXPECT_TRUE(Offers(b, TalsWindow::kPaste));
    EXPECT_FALSE(app_test::IsDirty(a)) << "Copy alone changes nothing";

    // Arrow is taken, so the first paste becomes Arrow1; then both are taken and the second
    // becomes Arrow2. The suffix counts up from the copied name, not from the last paste.
    Press(a, 'V');
    Press(a, 'V');
    EXPECT_EQ(Names(a), (std::vector<std::string>{"Arrow", "Hand", "Arrow1", "Arrow2"}));
    EXPECT_EQ(BlockAt(a, 2), arrow);
    EXPECT_EQ(BlockAt(a, 3), arrow);
    EXPECT_TRUE(app_test::IsDirty(a));

    // Names need to be unique only within a document: in the empty one Arrow is free and keeps its
    // name, although the first document holds it.
    Press(b, 'V');
    EXPECT_EQ(Names(b), std::vector<std::string>{"Arrow"});
    EXPECT_EQ(BlockAt(b, 0), arrow);
    EXPECT_TRUE(app_test::IsDirty(b));
    EXPECT_FALSE(Offers(b, TalsWindow::kAnimate)) << "one cursor is no animation";
    Press(b, 'V');
    EXPECT_EQ(Names(b), (std::vector<std::string>{"Arrow", "Arrow1"}));
    EXPECT_TRUE(Offers(b, TalsWindow::kAnimate));

    // A window made after the first copy offers Paste from the start.
    TalsWindow* c = New(b, "Untitled 3");
    ASSERT_NE(nullptr, c);
    EXPECT_TRUE(Offers(c, TalsWindow::kPaste));

    // A paste asked for by a window that has closed meanwhile goes nowhere.
    const long gone = c->DocumentId();
    runner.CloseBox(c);
    ASSERT_TRUE(app_test::WaitForDocuments(runner, 2));
    // The message goes straight to the application with the closed window's id in "index", as a
    // request that arrives too late. The unchanged counts below show that it is not passed on to
    // another window.
    BMessage paste(TalsWindow::kPaste);
    paste.AddInt32("index", int32(gone));
    runner.App()->PostMessage(&paste);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Names(a).size(), 4u);
    EXPECT_EQ(Names(b).size(), 2u);
}

TEST_F(TransferTest, CutRemovesTheCursorWithoutAQuestionAndPasteBringsItBack)
{
    TalsWindow* a = Launch({"Arrow", "Hand", "Cross"});
    ASSERT_NE(nullptr, a);
    const Block hand = BlockAt(a, 1);
    // Saved and unchanged: Generate is offered, Save is not.
    ASSERT_TRUE(Offers(a, TalsWindow::kGenerate));
    ASSERT_FALSE(Offers(a, 'SAVE'));

    // Without a selection nothing is cut.
    Post(a, TalsWindow::kCut);
    EXPECT_EQ(Names(a).size(), 3u);
    EXPECT_FALSE(Offers(a, TalsWindow::kPaste));

    Select(a, 1);
    Press(a, 'X');
    EXPECT_EQ(nullptr, runner.ShownAlert());
    EXPECT_EQ(Names(a), (std::vector<std::string>{"Arrow", "Cross"}));
    EXPECT_TRUE(app_test::IsDirty(a));
    EXPECT_TRUE(Offers(a, 'SAVE'));
    EXPECT_TRUE(Offers(a, TalsWindow::kGenerate)) << "changed, and still holding cursors";
    EXPECT_TRUE(Offers(a, TalsWindow::kPaste));
    EXPECT_FALSE(Offers(a, TalsWindow::kCopy)) << "the cut cursor took the selection with it";

    // Cutting freed the name, so Hand returns without a suffix. It is appended at the end, not put
    // back at its old row 1.
    Press(a, 'V');
    EXPECT_EQ(Names(a), (std::vector<std::string>{"Arrow", "Cross", "Hand"}));
    EXPECT_EQ(BlockAt(a, 2), hand);
}

TEST_F(TransferTest, DuplicateAppendsACopyNamedAfterTheOriginal)
{
    TalsWindow* a = Launch({"Arrow", "Hand"});
    ASSERT_NE(nullptr, a);
    const Block arrow = BlockAt(a, 0);

    Post(a, TalsWindow::kDuplicate);
    EXPECT_EQ(Names(a).size(), 2u) << "nothing is duplicated without a selection";
    EXPECT_FALSE(app_test::IsDirty(a));

    // The selection stays on Arrow after the first duplicate, so the second starts from Arrow
    // again: ArrowCopy is taken and it becomes ArrowCopy1. Only selecting row 2, ArrowCopy itself,
    // gives ArrowCopyCopy.
    Select(a, 0);
    Post(a, TalsWindow::kDuplicate);
    Post(a, TalsWindow::kDuplicate);
    Select(a, 2);
    Post(a, TalsWindow::kDuplicate);
    EXPECT_EQ(Names(a), (std::vector<std::string>{"Arrow", "Hand", "ArrowCopy", "ArrowCopy1",
                                                  "ArrowCopyCopy"}));
    for (int32 i : {2, 3, 4})
        EXPECT_EQ(BlockAt(a, i), arrow) << "row " << i;
    EXPECT_TRUE(app_test::IsDirty(a));
    // Nothing went to the buffer.
    EXPECT_FALSE(Offers(a, TalsWindow::kPaste));
}

TEST_F(TransferTest, NamesThatWouldGrowPastThirtyCharactersAreRefused)
{
    // The lengths sit on both sides of the limit. Any suffix takes 30 to 31. With 29, the suffixes
    // 1 to 9 just fit but are all taken below, and 10 would make 31. "Copy" takes 26 to 30, which
    // is allowed, and 27 to 31, which is not.
    const std::string n30 = NameOf(30, 'a');
    const std::string n29 = NameOf(29, 'b');
    const std::string n26 = NameOf(26, 'c');
    const std::string n27 = NameOf(27, 'd');
    std::vector<std::string> names = {n30, n29, n26, n27};
    for (int suffix = 1; suffix <= 9; suffix++)
        names.push_back(n29 + std::to_string(suffix));
    TalsWindow* a = Launch(names);
    ASSERT_NE(nullptr, a);
    TalsWindow* b = New(a, "Untitled 2");
    ASSERT_NE(nullptr, b);

    {
        SCOPED_TRACE("thirty characters");
        Select(a, 0);
        Press(a, 'C');
        Press(b, 'V');
        EXPECT_EQ(Names(b), std::vector<std::string>{n30});
        runner.Shortcut(a, 'V');
        EXPECT_TRUE(Refused("Unable to paste '" + n30 + "'.  The name is too long"));
        EXPECT_EQ(Names(a), names);
    }
    {
        SCOPED_TRACE("twenty-nine characters, taken with the suffixes 1 to 9");
        Select(a, 1);
        Press(a, 'C');
        runner.Shortcut(a, 'V');
        EXPECT_TRUE(Refused("Unable to paste '" + n29 + "'.  The name is too long"));
        EXPECT_EQ(Names(a), names);
        // The refused paste left the buffer as it was: the same cursor goes into the other
        // document, where its name is free and needs no suffix.
        Press(b, 'V');
        EXPECT_EQ(Names(b), (std::vector<std::string>{n30, n29}));
    }
    {
        SCOPED_TRACE("duplicates of twenty-six and twenty-seven characters");
        Select(a, 2);
        Post(a, TalsWindow::kDuplicate);
        EXPECT_EQ(Names(a).back(), n26 + "Copy");
        Select(a, 3);
        a->PostMessage(TalsWindow::kDuplicate);
        EXPECT_TRUE(Refused("Unable to duplicate '" + n27 + "Copy'.  The name is too long"));
        // Only the duplicate of the 26-character name was added; the refused one left no row
        // behind.
        EXPECT_EQ(Names(a).size(), names.size() + 1);
    }
}

TEST_F(TransferTest, CheckForNameFindsTheSmallestFreeSuffixWithinTheLimit)
{
    const std::string n30 = NameOf(30);
    TalsWindow* a = Launch({"Arrow", "Arrow1", "Arrow3", "ArrowX", n30, NameOf(28) + "1"});
    ASSERT_NE(nullptr, a);
    struct Case
    {
        std::string name;
        bool ok;
        std::string result;
    };
    // The search fills gaps: with Arrow1 and Arrow3 taken, Arrow gets 2. A digit at the end is
    // part of the name and is not counted up, so Arrow1 becomes Arrow11. Case matters, so arrow is
    // free.
    const Case cases[] = {
        {"Hand", true, "Hand"},
        {"Arrow", true, "Arrow2"},
        {"Arrow1", true, "Arrow11"},
        {"arrow", true, "arrow"},
        {"Arrow3", true, "Arrow31"},
        {n30.substr(0, 29), true, n30.substr(0, 29)},
        {n30, false, n30},
        // A name that is too long fails at once, taken or not.
        {NameOf(31), false, NameOf(31)},
        // Free with the suffix 2 at thirty characters.
        {NameOf(28), true, NameOf(28)},
        {NameOf(28) + "1", true, NameOf(28) + "11"},
        {NameOf(29, 'z'), true, NameOf(29, 'z')},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        LibString name(each.name.c_str());
        a->Lock();
        // CheckForName writes the free name back into its argument; on failure the argument must
        // keep the wanted name, which the refused cases check below.
        const bool ok = a->CheckForName(name);
        a->Unlock();
        EXPECT_EQ(ok, each.ok);
        EXPECT_EQ(std::string(name.String()), each.result);
    }
}

// The smallest free suffix, found by reading every name, as the answer to compare with.
std::string FreeNameByReading(const std::vector<std::string>& names, const std::string& wanted)
{
    auto taken = [&](const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (wanted.size() > 30)
        return "<refused>";
    std::string candidate = wanted;
    // With Arrow and Arrow1 taken, Arrow is tried first, then Arrow1, then Arrow2 is returned. The
    // loop ends even if every candidate is taken, because the growing number finally passes thirty
    // characters.
    for (int n = 1; taken(candidate); n++) {
        candidate = wanted + std::to_string(n);
        if (candidate.size() > 30)
            return "<refused>";
    }
    return candidate;
}

// The free name and the duplicate test follow every change of the list: those the window makes
// (adding, renaming, deleting) and those made on the list itself (an item added or moved).
TEST_F(TransferTest, TheFreeNameFollowsEveryChangeOfTheList)
{
    TalsWindow* a = Launch({"Arrow", "Arrow1", NameOf(29)});
    ASSERT_NE(nullptr, a);
    CursorListItem model("model");
    struct Step
    {
        const char* what;
        std::function<void()> act;
    };
    // Each step works on the list the previous ones left, so the row numbers hold only in this
    // order. After the rename and the two deletions the rows are Hand, the 29-character name and
    // Arrow2; the Arrow added to the list becomes row 3, and moving row 0 to 3 puts Hand last,
    // where the next step renames it.
    const Step steps[] = {
        {"loaded", [] {}},
        {"added Arrow2", [&] { a->AddItem("Arrow2", model.Image(), model.Mask()); }},
        {"added a second Arrow2", [&] { a->AddItem("Arrow2", model.Image(), model.Mask()); }},
        {"renamed Arrow1 to Hand", [&] { a->ModifyItem(1, "Hand", model.Image(), model.Mask()); }},
        {"deleted Arrow", [&] { a->RemoveItem(0, false); }},
        {"deleted one Arrow2", [&] { a->RemoveItem(3, false); }},
        {"an Arrow added to the list itself",
         [&] { a->List()->AddItem(new CursorListItem("Arrow")); }},
        {"moved on the list itself", [&] { a->List()->ItemReordered(0, 3); }},
        {"renamed the moved Hand to Arrow1",
         [&] { a->ModifyItem(3, "Arrow1", model.Image(), model.Mask()); }},
        {"added the longest name with 1",
         [&] { a->AddItem((NameOf(29) + "1").c_str(), model.Image(), model.Mask()); }},
    };
    const std::vector<std::string> probes = {"Arrow", "Arrow1",   "Arrow2",
                                             "Hand",  NameOf(29), NameOf(28)};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        a->Lock();
        step.act();
        a->Unlock();
        const std::vector<std::string> names = Names(a);
        a->Lock();
        // All probes run after each step, so a free name remembered from an earlier state of the
        // list would differ from the answer read afresh from the names.
        for (const std::string& probe : probes) {
            LibString name(probe.c_str());
            const bool ok = a->CheckForName(name);
            EXPECT_EQ(ok ? std::string(name.String()) : "<refused>",
                      FreeNameByReading(names, probe))
                << probe;
            // Here -1 leaves out no row, and each other value leaves out one, as when a cursor is
            // checked against all but itself. While two rows are called Arrow2, leaving out one
            // still finds the other; once one is deleted, leaving out the remaining row finds
            // none.
            for (long except = -1; except < long(names.size()); except++) {
                size_t bearers = 0;
                for (size_t i = 0; i < names.size(); i++)
                    bearers += long(i) != except && names[i] == probe ? 1 : 0;
                EXPECT_EQ(a->DuplicateName(probe.c_str(), except), bearers > 0)
                    << probe << " except " << except;
            }
        }
        a->Unlock();
    }
}
