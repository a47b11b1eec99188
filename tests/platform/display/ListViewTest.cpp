// List views: clicks, double clicks and keys select and invoke, rows are laid out from their
// items' heights (exactly, however long the list), adding and removing keep the selection right,
// a press that drags asks the list whether to drag, and a list in a scroll view tells the bar
// its height.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/app/BApplication.h"
#include "platform/app/BMessage.h"
#include "platform/display/KeyCodes.h"
#include "platform/interface/BListView.h"
#include "platform/interface/BScrollBar.h"
#include "platform/interface/BScrollView.h"
#include "platform/interface/BStringItem.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/ControlLook.h"
#include "platform/support/BList.h"
#include "platform/testing/AppRunner.h"

namespace {

// Checks a list of thirty rows in a scroll view through simulated clicks and keys as well as
// direct calls. The list sends its selection and invocation messages to the window, which queues
// them until a test takes them, so each check sees just what came since the last one. Tests lock
// the window around calls on the list and wait for the application to be idle before judging the
// outcome. Items belong to the tests and not to the list: TearDown empties the list and deletes
// what it held, so an item on the stack must not stay in it.
const uint32 kSelected = 'lsel';
const uint32 kInvoked = 'linv';
const float kRow = 17; // items of height 16 and the unit between rows

struct Sent
{
    uint32 what;
    int32 index;
};

class ListWindow : public BWindow
{
public:
    ListWindow() : BWindow(BRect(100, 100, 339, 339), "List", B_TITLED_WINDOW, 0) {}

    void MessageReceived(BMessage* message) override
    {
        if (message->what != kSelected && message->what != kInvoked) {
            BWindow::MessageReceived(message);
            return;
        }
        std::lock_guard<std::mutex> guard(lock);
        // A missing index is stored as -100, since -1 is a real answer: it says that nothing is
        // selected.
        sent.push_back(Sent{message->what, message->GetInt32("index", -100)});
    }

    // Swaps the queue for an empty one in a single step under the lock, so no message is lost or
    // seen twice.
    std::vector<Sent> Take()
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<Sent> taken;
        taken.swap(sent);
        return taken;
    }

    std::mutex lock;
    std::vector<Sent> sent;
};

// Records every InitiateDrag; declines it.
class DragList : public BListView
{
public:
    DragList() : BListView(BRect(10, 10, 209, 209), "list") {}

    // Returning false tells the list that no drag was started, and the press goes on as an
    // ordinary one. The record is read later by the test, hence the lock.
    bool InitiateDrag(BPoint where, int32 index, bool wasSelected) override
    {
        std::lock_guard<std::mutex> guard(lock);
        drags.push_back(Drag{where, index, wasSelected});
        return false;
    }

    struct Drag
    {
        BPoint where;
        int32 index;
        // Whether the row was selected before the press, which by itself already selects it.
        bool wasSelected;
    };
    std::mutex lock;
    std::vector<Drag> drags;
};

class ListViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runner.Start([] { return new BApplication("application/x-vnd.test-list"); });
        window = new ListWindow;
        list = new DragList;
        for (int32 i = 0; i < 30; i++)
            Add(i);
        list->SetSelectionMessage(new BMessage(kSelected));
        list->SetInvocationMessage(new BMessage(kInvoked));
        scroll = new BScrollView("scroll", list, B_FOLLOW_ALL, 0, false, true, B_FANCY_BORDER);
        window->AddChild(scroll);
        window->Show();
        ASSERT_TRUE(runner.WaitIdle());
    }

    void TearDown() override
    {
        window->Lock();
        // The cast picks the RemoveItem that takes an index, as a bare 0 could also mean a null
        // item. An empty list gives null, which ends the loop.
        while (BListItem* item = list->RemoveItem(int32(0)))
            delete item;
        window->Unlock();
    }

    // A negative index, the default, appends the item.
    void Add(int32 number, int32 index = -1)
    {
        BStringItem* item = new BStringItem(("Cursor " + std::to_string(number)).c_str());
        if (index < 0)
            list->AddItem(item);
        else
            list->AddItem(item, index);
        // Set after the item has joined, because measuring it on joining could replace a height
        // set earlier.
        item->SetHeight(16);
    }

    // The middle of a row, in the window's coordinates, with the list not scrolled.
    BPoint Row(int32 index) { return runner.InWindow(list, BPoint(60, kRow * index + 8)); }

    // Locks the window for the read, so callers must not rely on a selection staying put
    // afterwards.
    int32 Selection()
    {
        window->Lock();
        const int32 selection = list->CurrentSelection();
        window->Unlock();
        return selection;
    }

    // Waits for the window to have received exactly these messages.
    void ExpectSent(std::vector<Sent> expected)
    {
        ASSERT_TRUE(runner.WaitIdle());
        const std::vector<Sent> sent = window->Take();
        // Stops here when the counts differ, since the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(expected.size(), sent.size());
        for (size_t i = 0; i < sent.size(); i++) {
            EXPECT_EQ(expected[i].what, sent[i].what) << i;
            EXPECT_EQ(expected[i].index, sent[i].index) << i;
        }
    }

    AppRunner runner;
    ListWindow* window = nullptr;
    DragList* list = nullptr;
    BScrollView* scroll = nullptr;
};

TEST_F(ListViewTest, AClickSelectsADoubleClickAndEnterInvoke)
{
    runner.Click(window, Row(2));
    ExpectSent({{kSelected, 2}});
    EXPECT_EQ(2, Selection());
    // Pressed again away from the first press, it is not a double click.
    runner.Click(window, Row(2) + BPoint(40, 3));
    // The row was already selected, so a plain click on it changes nothing and sends nothing.
    ExpectSent({});

    runner.DoubleClick(window, Row(4));
    // The first press of the pair selects the row and the second invokes it, so the selection
    // message comes first.
    ExpectSent({{kSelected, 4}, {kInvoked, 4}});

    // No selection message this time: Enter invokes the row that is already selected.
    runner.PressKey(window, kKeyEnter);
    ExpectSent({{kInvoked, 4}});
}

TEST_F(ListViewTest, KeysMoveTheSelectionAndKeepItVisible)
{
    list->LockLooper();
    list->MakeFocus(true);
    // A known starting row for the key presses, which build on one another.
    list->Select(1);
    list->UnlockLooper();
    struct Case
    {
        int32 key;
        int32 selection;
    };
    // One walk, not separate cases: each key starts from the row the one before it reached. Up on
    // row 0 stays there. Page Down from row 0 goes to 11, because a view of 200 pixels holds 11
    // whole rows of 17.
    const Case cases[] = {
        {kKeyDown, 2}, {kKeyUp, 1},        {kKeyUp, 0},    {kKeyUp, 0},    {kKeyEnd, 29},
        {kKeyHome, 0}, {kKeyPageDown, 11}, {kKeyDown, 12}, {kKeyDown, 13},
    };
    for (const Case& c : cases) {
        runner.PressKey(window, c.key);
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(c.selection, Selection()) << c.key;
        window->Lock();
        const BRect bounds = list->Bounds();
        const BRect frame = list->ItemFrame(c.selection);
        // The whole row has to be in view, not just a part of it.
        EXPECT_TRUE(bounds.Contains(frame)) << c.key;
        // The bar must agree with the list's own scrolling, also when keys caused it.
        EXPECT_EQ(bounds.top, list->ScrollBar(B_VERTICAL)->Value());
        window->Unlock();
    }
}

TEST_F(ListViewTest, APageShorterThanARowStillMovesByOne)
{
    list->LockLooper();
    // With a height of 8 not one whole row of 17 fits, so a page counted in rows would be zero and
    // the selection would stand still.
    list->ResizeTo(list->Bounds().Width(), 8);
    list->MakeFocus(true);
    list->Select(1);
    list->UnlockLooper();
    runner.PressKey(window, kKeyPageDown);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(2, Selection());
    runner.PressKey(window, kKeyPageUp);
    runner.PressKey(window, kKeyPageUp);
    runner.PressKey(window, kKeyPageUp);
    ASSERT_TRUE(runner.WaitIdle());
    // Three steps up from row 2 are one more than there are rows above, so the last one must stop
    // at 0.
    EXPECT_EQ(0, Selection());
}

TEST_F(ListViewTest, RowsFollowTheItemsHeightsAndEndBelowTheLast)
{
    window->Lock();
    // A height of 30 and the unit between rows make this row 31 pixels: it covers 17 to 47 and
    // moves the rows below it down. InvalidateItem has the list take note.
    static_cast<BStringItem*>(list->ItemAt(1))->SetHeight(30);
    list->InvalidateItem(1);
    struct Case
    {
        float y;
        int32 index;
    };
    // Row 2 starts at 48, and 28 rows of 17 follow from there, so the list ends at 48 + 476 = 524.
    // Position 523 still belongs to row 29, and 524 to none.
    const Case cases[] = {
        {-1, -1},
        {0, 0},
        {16, 0},
        {17, 1},
        {47, 1},
        {48, 2},
        {48 + 17 * 28 - 1, 29},
        {48 + 17 * 28, -1},
        {100000, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.index, list->IndexOf(BPoint(5, c.y))) << c.y;
    // Frames include their last pixel, so the bottom is 47 and the next row starts at 48.
    EXPECT_EQ(BRect(0, 17, 199, 47), list->ItemFrame(1));
    // Row 5 is three rows after row 2: 48 + 51 = 99, down to 115.
    EXPECT_EQ(BRect(0, 48 + 17 * 3, 199, 48 + 17 * 3 + 16), list->ItemFrame(5));
    // Thirty rows end at index 29, and an index past them gives an invalid frame.
    EXPECT_FALSE(list->ItemFrame(30).IsValid());
    window->Unlock();
}

TEST_F(ListViewTest, AddingAndRemovingKeepTheSelectionOnItsItem)
{
    window->Lock();
    list->Select(5);
    BListItem* selected = list->ItemAt(5);
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    // Throws away the message from Select, so that the first case starts with none waiting.
    window->Take();

    struct Case
    {
        const char* what;
        int32 add;    // index to add at, or -1
        int32 remove; // index to remove, or -1
        int32 selection;
        bool selectionSent;
    };
    // The cases run in order on the same list, so the selection carries over: 5 becomes 6 after
    // the first, 7 after "add at it", and 6 again after "remove before". A mere change of index
    // sends nothing; losing the selected item sends -1.
    const Case cases[] = {
        {"add before", 0, -1, 6, false},    {"add after", 10, -1, 6, false},
        {"add at it", 6, -1, 7, false},     {"remove before", -1, 0, 6, false},
        {"remove after", -1, 20, 6, false}, {"remove it", -1, 6, -1, true},
    };
    for (const Case& c : cases) {
        window->Lock();
        if (c.add >= 0) {
            Add(100, c.add);
        } else {
            BListItem* removed = list->RemoveItem(c.remove);
            // Holds for the selected item too: an item that leaves the list must not go on calling
            // itself selected.
            EXPECT_FALSE(removed->IsSelected()) << c.what;
            // The selected item is kept alive because its address is compared on each round, and
            // is deleted after the loop.
            if (removed != selected)
                delete removed;
        }
        EXPECT_EQ(c.selection, list->CurrentSelection()) << c.what;
        if (c.selection >= 0) {
            EXPECT_EQ(selected, list->ItemAt(c.selection)) << c.what;
        }
        window->Unlock();
        if (c.selectionSent)
            ExpectSent({{kSelected, -1}});
        else
            ExpectSent({});
    }
    delete selected;
    window->Lock();
    // A null item, an index past the end and a negative index are refused. The item used is on the
    // stack, so a list that accepted it would have TearDown delete it.
    EXPECT_FALSE(list->AddItem(nullptr));
    BStringItem outside("outside");
    EXPECT_FALSE(list->AddItem(&outside, list->CountItems() + 1));
    EXPECT_FALSE(list->AddItem(&outside, -1));
    window->Unlock();
}

// Items their maker has sized already join without being touched: no Update, the rows as high
// as the list was told, laid out after the rows before them. A row added earlier whose height
// changed since is still looked at again when the list next lays out, wherever the new rows
// went.
TEST_F(ListViewTest, ASizedListJoinsUntouchedAndEarlierChangesStillShow)
{
    // Counts the calls to Update, which is where an item is measured, while still measuring as
    // usual.
    struct Counted : BStringItem
    {
        using BStringItem::BStringItem;
        void Update(BView* owner, const BFont* font) override
        {
            updates++;
            BStringItem::Update(owner, font);
        }
        int updates = 0;
    };
    window->Lock();
    BStringItem* changed = new BStringItem("Cursor changed");
    list->AddItem(changed);
    // Changed behind the list's back, with no InvalidateItem: the list has to find this out by
    // itself at its next layout.
    changed->SetHeight(40);
    BList sized;
    std::vector<Counted*> added;
    for (int i = 0; i < 3; i++) {
        added.push_back(new Counted(("Cursor sized " + std::to_string(i)).c_str()));
        added.back()->SetHeight(20);
        // This list only lends the pointers. Once added, the items are deleted by TearDown with
        // the rest.
        sized.AddItem(added.back());
    }
    const uint64 before = list->ChangeCount();
    EXPECT_TRUE(list->AddSizedList(&sized, 1, 20));
    // Three items at once count as a single change.
    EXPECT_EQ(list->ChangeCount(), before + 1);
    // Thirty from the fixture, the changed one and three new ones.
    EXPECT_EQ(list->CountItems(), 34);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(list->ItemAt(1 + i), added[size_t(i)]);
        EXPECT_EQ(added[size_t(i)]->updates, 0);
        EXPECT_EQ(list->ItemFrame(1 + i).Height(), 20) << i;
    }
    // The new rows must join up with the row before them and the one after them, without gap or
    // overlap.
    EXPECT_EQ(list->ItemFrame(1).top, list->ItemFrame(0).bottom + 1);
    EXPECT_EQ(list->ItemFrame(4).top, list->ItemFrame(3).bottom + 1);
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
    window->Lock();
    // The list has drawn: the changed row, now last, has its new height.
    EXPECT_EQ(list->IndexOf(changed), 33);
    // The changed row was at index 30 and moved down by three.
    EXPECT_EQ(list->ItemFrame(33).Height(), 40);
    EXPECT_FALSE(list->AddSizedList(nullptr, 0, 20));
    // There are 34 items, so 34 would be the highest index allowed and 35 is refused.
    EXPECT_FALSE(list->AddSizedList(&sized, 35, 20));
    window->Unlock();
}

// A list of items joins as the same AddItem calls would (order, sizes, the selection moving
// with its item, selected newcomers deselected), as one change; a bad list adds nothing.
TEST_F(ListViewTest, AddListAddsAsManyAddItemCallsWould)
{
    window->Lock();
    list->Select(5);
    BListItem* selected = list->ItemAt(5);
    // Added by AddItem to serve as the measure for what AddList should give its items.
    BStringItem* single = new BStringItem("Cursor single");
    list->AddItem(single, 0);
    const uint64 before = list->ChangeCount();

    BList three;
    std::vector<BStringItem*> added;
    for (const char* name : {"Cursor a", "Cursor b", "Cursor c"}) {
        added.push_back(new BStringItem(name));
        three.AddItem(added.back());
    }
    // Left selected, this newcomer would make a second selected row beside the real one.
    added[1]->Select();
    EXPECT_TRUE(list->AddList(&three, 2));
    EXPECT_EQ(list->ChangeCount(), before + 1);
    EXPECT_EQ(list->CountItems(), 34);
    for (int32 i = 0; i < 3; i++) {
        EXPECT_EQ(list->ItemAt(2 + i), added[size_t(i)]) << i;
        EXPECT_FALSE(added[size_t(i)]->IsSelected()) << i;
        // Equal sizes show that these items were measured on joining, unlike those of a sized
        // list.
        EXPECT_EQ(added[size_t(i)]->Height(), single->Height()) << i;
        EXPECT_EQ(added[size_t(i)]->Width(), single->Width()) << i;
    }
    // Row 5 moved by one for the single item and by three for the list, which went in at index 2.
    EXPECT_EQ(list->CurrentSelection(), 9);
    EXPECT_EQ(list->ItemAt(9), selected);
    // The rows after them moved down by theirs.
    EXPECT_EQ(list->ItemFrame(5).top, list->ItemFrame(4).bottom + 1);

    BList tail;
    BStringItem* last = new BStringItem("Cursor last");
    tail.AddItem(last);
    // Without an index the items go to the end.
    EXPECT_TRUE(list->AddList(&tail));
    EXPECT_EQ(list->ItemAt(list->CountItems() - 1), last);

    // Kept to show that none of the calls below counts as a change.
    const uint64 good = list->ChangeCount();
    BList holed;
    BStringItem outside("outside");
    // A good item stands before the null, so a list that added items as it went would have taken
    // it in before noticing. IndexOf below proves that it did not.
    holed.AddItem(&outside);
    holed.AddItem(nullptr);
    BList empty;
    EXPECT_FALSE(list->AddList(nullptr));
    EXPECT_FALSE(list->AddList(&holed));
    EXPECT_FALSE(list->AddList(&tail, -1));
    EXPECT_FALSE(list->AddList(&tail, list->CountItems() + 1));
    // An empty list is accepted, but as there is nothing to add, the change count stays the same.
    EXPECT_TRUE(list->AddList(&empty));
    EXPECT_EQ(list->CountItems(), 35);
    EXPECT_EQ(list->ChangeCount(), good);
    EXPECT_EQ(list->IndexOf(&outside), -1);
    window->Unlock();
    ASSERT_TRUE(runner.WaitIdle());
}

TEST_F(ListViewTest, APressThatDragsAsksWithThePressPointTheIndexAndTheOldSelection)
{
    const BPoint press = Row(3);
    runner.MouseDown(window, press);
    // Starts with a single pixel before moving further, so the press grows into a drag step by
    // step.
    runner.MouseMove(window, BPoint(press.x, press.y + 1));
    runner.MouseMove(window, BPoint(press.x, press.y + 10));
    runner.MouseMove(window, BPoint(press.x, press.y + 20));
    runner.MouseUp(window, BPoint(press.x, press.y + 20));
    ASSERT_TRUE(runner.WaitIdle());
    // Away from the first press, so that it is not a double click.
    const BPoint again = press + BPoint(40, 3);
    // The first press left row 3 selected, so this one must report it as selected beforehand. It
    // moves sideways, which is a drag as well.
    runner.MouseDown(window, again);
    runner.MouseMove(window, BPoint(again.x + 5, again.y));
    runner.MouseUp(window, BPoint(again.x + 5, again.y));
    ASSERT_TRUE(runner.WaitIdle());
    // A click without moving is no drag.
    runner.Click(window, Row(6));
    ASSERT_TRUE(runner.WaitIdle());

    std::lock_guard<std::mutex> guard(list->lock);
    // One question for each of the two presses that moved: having been declined, the first was not
    // asked again as the pointer went on.
    ASSERT_EQ(2u, list->drags.size());
    // The point is where the button went down, not where the pointer was when the drag was
    // noticed.
    EXPECT_EQ(BPoint(60, kRow * 3 + 8), list->drags[0].where);
    EXPECT_EQ(3, list->drags[0].index);
    EXPECT_FALSE(list->drags[0].wasSelected);
    EXPECT_EQ(BPoint(100, kRow * 3 + 11), list->drags[1].where);
    EXPECT_EQ(3, list->drags[1].index);
    EXPECT_TRUE(list->drags[1].wasSelected);
    // Declined, the press went on as a plain selection.
    EXPECT_EQ(6, list->CurrentSelection());
}

TEST_F(ListViewTest, TheScrollBarHearsTheListsHeight)
{
    BScrollBar* bar = scroll->ScrollBar(B_VERTICAL);
    struct Case
    {
        int32 count;
        float max;
    };
    // The list shows 200 pixels; rows are 17 high.
    const Case cases[] = {{30, 30 * 17 - 200}, {5, 0}, {12, 12 * 17 - 200}, {0, 0}};
    for (const Case& c : cases) {
        window->Lock();
        // Removed from the end, and deleted here because the list gives the item up.
        while (list->CountItems() > c.count)
            delete list->RemoveItem(list->CountItems() - 1);
        while (list->CountItems() < c.count)
            Add(list->CountItems());
        window->Unlock();
        ASSERT_TRUE(runner.WaitIdle());
        window->Lock();
        // The range starts at values the bar is not expected to give, so a call that left them
        // alone would be noticed.
        float min = -1, max = -1, smallStep = 0, bigStep = 0;
        bar->GetRange(&min, &max);
        bar->GetSteps(&smallStep, &bigStep);
        EXPECT_EQ(0, min) << c.count;
        // The range is what does not fit: 30 rows need 510 pixels, which leaves 310, and 12 rows
        // leave 4. Five rows fit, and the range is 0 rather than negative.
        EXPECT_EQ(c.max, max) << c.count;
        if (c.count > 0) {
            EXPECT_EQ(17, smallStep);
            // A big step is a whole view of 200 pixels, a small one a single row.
            EXPECT_EQ(200, bigStep);
            // The share of the rows in view: 200 of 510 for thirty rows, and no more than 1 when
            // they all fit.
            EXPECT_NEAR(std::min(1.0f, 200.0f / (17 * c.count)), bar->Proportion(), 1e-5);
        }
        window->Unlock();
    }
}

TEST_F(ListViewTest, SelectedRowsAreBandsOfTheSelectionColour)
{
    runner.Click(window, Row(1));
    ASSERT_TRUE(runner.WaitIdle());
    const rgb_color blue = control_look::kSelection;
    // Packs the colour the way Pixel returns it: alpha in the top byte, then red, green and blue.
    const uint32 band = 0xff000000u | uint32(blue.red) << 16 | uint32(blue.green) << 8 | blue.blue;
    // Row 1 covers y 17 to 33. The two points are near its upper left corner and at its lower
    // right one, so the band must span the full width and height.
    const BPoint left = runner.InWindow(list, BPoint(1, 17));
    const BPoint right = runner.InWindow(list, BPoint(199, 33));
    EXPECT_EQ(band, runner.Pixel(window, int32(left.x), int32(left.y)));
    EXPECT_EQ(band, runner.Pixel(window, int32(right.x), int32(right.y)));
    // The last line of row 0, just above the band, has to stay white.
    const BPoint above = runner.InWindow(list, BPoint(1, 16));
    EXPECT_EQ(0xffffffffu, runner.Pixel(window, int32(above.x), int32(above.y)));
    runner.Dump(window, "list-view.png");
}

// A row of a fixed height that fills its frame in one of two colours, by the parity of its
// number, under a black line along its top, so that the pixels tell which row lies where.
class BandItem : public BListItem
{
public:
    explicit BandItem(int32 number) : fNumber(number) { SetHeight(16); }

    void DrawItem(BView* owner, BRect frame, bool) override
    {
        owner->SetHighColor(fNumber % 2 == 0 ? make_color(200, 0, 0) : make_color(0, 0, 200));
        owner->FillRect(frame);
        owner->SetHighColor(make_color(0, 0, 0));
        owner->StrokeLine(frame.LeftTop(), frame.RightTop());
    }

private:
    int32 fNumber;
};

// A list of a million rows 17 pixels apart is 17,000,000 pixels high, past what a float holds
// exactly (2^24): the rows at its end still lie 17 pixels apart, each where it belongs, and a
// click on a row's first pixel finds that row, one on the pixel above it the row before.
TEST_F(ListViewTest, TheRowsOfAMillionLieExactlyInPlaceAtItsEnd)
{
    const int32 count = 1000000;
    std::vector<std::unique_ptr<BandItem>> items;
    items.reserve(size_t(count));
    BList bands(count);
    for (int32 i = 0; i < count; i++) {
        items.emplace_back(new BandItem(i));
        bands.AddItem(items.back().get());
    }
    // The list lets go of the rows before they go, whatever the test finds (the fixture's own
    // cleaning, one row at a time, is for short lists).
    struct Emptied
    {
        ~Emptied()
        {
            window->Lock();
            list->MakeEmpty();
            window->Unlock();
        }
        BWindow* window;
        BListView* list;
    } emptied{window, list};
    window->Lock();
    while (BListItem* item = list->RemoveItem(int32(0)))
        delete item;
    ASSERT_TRUE(list->AddSizedList(&bands, 0, 16));
    // An odd visible height, so that the end is shown from an odd origin.
    list->ResizeBy(0, -1);
    list->MakeFocus(true);
    const BRect frame = list->Frame();
    window->Unlock();
    runner.PressKey(window, kKeyEnd);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(count - 1, Selection());
    runner.Dump(window, "list-view-million-end.png");

    // Each row covers 17 pixels (its height and one), its line on the first. End shows the last
    // row down to its last unit on the list's last pixel row: the list shows from 17,000,000
    // less its visible height on, an odd number here, which a float does not hold.
    const int32 visible = int32(frame.Height()) + 1;
    const int64 origin = int64(count) * 17 - visible;
    const uint32 even = 0xffc80000u, odd = 0xff0000c8u, line = 0xff000000u;
    for (int32 y = 0; y < visible; y++) {
        const int64 at = origin + y;
        const uint32 expected = at % 17 == 0 ? line : (at / 17) % 2 == 0 ? even : odd;
        const BPoint point = runner.InWindow(scroll, BPoint(frame.left + 50, frame.top + y));
        ASSERT_EQ(expected, runner.Pixel(window, int32(point.x), int32(point.y)))
            << "list pixel row " << y << ", row " << at / 17 << " + " << at % 17;
    }

    // The rows shown, from the second on: a click on its first pixel, then one on the pixel
    // just above it, the last of the row before.
    const int64 firstShown = origin / 17 + 1;
    for (int64 row = firstShown; row < firstShown + 3; row++) {
        const float y = frame.top + float(row * 17 - origin);
        runner.Click(window, runner.InWindow(scroll, BPoint(frame.left + 50 + float(row % 2), y)));
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(row, Selection());
        runner.Click(window,
                     runner.InWindow(scroll, BPoint(frame.left + 80 + float(row % 2), y - 1)));
        ASSERT_TRUE(runner.WaitIdle());
        EXPECT_EQ(row - 1, Selection());
    }
}

} // namespace
