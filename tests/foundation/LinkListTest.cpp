// Tests of LinkList: cursor walking, ownership, searches by value and unlinking.
#include "foundation/LinkList.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// An item that counts its live instances, so tests can see which items the list deleted.
class Counted
{
public:
    // This constructor does the counting up and the destructor the counting down, so build items
    // from an int; a copied item would upset the count.
    explicit Counted(int value) : fValue(value) { sLive++; }
    virtual ~Counted() { sLive--; }

    // The list's searches match with this operator, so a separate item of equal value finds a
    // listed one.
    bool operator==(const Counted& other) const { return fValue == other.fValue; }
    int Value() const { return fValue; }

    static int sLive;

private:
    int fValue;
};

int Counted::sLive = 0;

// A derived item: deleting it through Counted* must run this destructor too.
class CountedChild : public Counted
{
public:
    explicit CountedChild(int value) : Counted(value) { sChildren++; }
    ~CountedChild() override { sChildren--; }

    static int sChildren;
};

int CountedChild::sChildren = 0;

class LinkListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The counters are static and outlive a test, while GoogleTest builds a new fixture, and
        // so an empty list, for each one.
        Counted::sLive = 0;
        CountedChild::sChildren = 0;
    }

    // Appends items of the given values.
    void Fill(std::initializer_list<int> values)
    {
        // The list owns what Insert accepts, so nothing is deleted here. A failed ASSERT_TRUE
        // leaves Fill but not the test that called it.
        for (int value : values)
            ASSERT_TRUE(fList.Insert(new Counted(value)));
    }

    // The values from First and Next until the first null.
    std::vector<int> Walk()
    {
        std::vector<int> values;
        // Walking uses the list's single cursor, so a position set earlier is lost and no cursor
        // remains afterwards.
        for (Counted* item = fList.First(); item != nullptr; item = fList.Next())
            values.push_back(item->Value());
        return values;
    }

    LinkList<Counted> fList;
};

TEST_F(LinkListTest, WalksInInsertionOrderThenNull)
{
    Fill({1, 2, 3});
    EXPECT_EQ(fList.Size(), 3);
    EXPECT_EQ(fList.First()->Value(), 1);
    EXPECT_EQ(fList.Next()->Value(), 2);
    EXPECT_EQ(fList.Next()->Value(), 3);
    EXPECT_EQ(fList.Next(), nullptr);
    // Once past the end, Next keeps returning null and does not start over.
    EXPECT_EQ(fList.Next(), nullptr);
}

TEST_F(LinkListTest, InsertDoesNotMoveTheCursor)
{
    Fill({1, 2});
    EXPECT_EQ(fList.First()->Value(), 1);
    Fill({3});
    // The cursor still rests on 1 after 3 was appended, so the walk goes on to 2 and then reaches
    // the new item.
    EXPECT_EQ(fList.Next()->Value(), 2);
    EXPECT_EQ(fList.Next()->Value(), 3);
}

TEST_F(LinkListTest, InsertRefusesANullItem)
{
    EXPECT_FALSE(fList.Insert(nullptr));
    EXPECT_EQ(fList.Size(), 0);
    EXPECT_EQ(fList.First(), nullptr);
}

TEST_F(LinkListTest, RemoveWithoutCursorChangesNothing)
{
    EXPECT_FALSE(fList.Remove());
    Fill({1, 2});
    // Inserting places no cursor, so a filled list that was not walked has nothing to remove.
    EXPECT_FALSE(fList.Remove());
    fList.First();
    fList.Next();
    // With two items, this second Next steps past the end and leaves no cursor.
    fList.Next();
    EXPECT_FALSE(fList.Remove());
    EXPECT_EQ(fList.Size(), 2);
    EXPECT_EQ(Counted::sLive, 2);
}

struct RemoveCase
{
    const char* name;
    std::vector<int> values;
    int steps;             // Next calls after First, which place the cursor
    int cursorAfter;       // the item under the cursor after Remove, 0 for none
    std::vector<int> left; // the list after Remove, without the item under the cursor
};

TEST_F(LinkListTest, RemoveDeletesTheItemAndMovesTheCursor)
{
    // Remove moves the cursor to the previous node, or to the next one if the first was removed.
    // In "middle of three" one step puts it on 2; removing 2 moves it back to 1, and taking 1
    // leaves {3}.
    const RemoveCase cases[] = {
        {"first of two", {1, 2}, 0, 2, {}},       {"last of two", {1, 2}, 1, 1, {}},
        {"first of three", {1, 2, 3}, 0, 2, {3}}, {"middle of three", {1, 2, 3}, 1, 1, {3}},
        {"last of three", {1, 2, 3}, 2, 2, {1}},  {"only one", {1}, 0, 0, {}},
    };
    for (const RemoveCase& c : cases) {
        // The cases share one list, so the leftovers of the previous case are deleted first, which
        // also brings sLive back to 0.
        fList.Clear();
        for (int value : c.values)
            fList.Insert(new Counted(value));
        fList.First();
        for (int i = 0; i < c.steps; i++)
            fList.Next();
        EXPECT_TRUE(fList.Remove()) << c.name;
        EXPECT_EQ(Counted::sLive, int(c.values.size()) - 1) << c.name;
        EXPECT_EQ(fList.Size(), int32(c.values.size()) - 1) << c.name;
        // Taking the cursor's own node shows where the cursor went.
        Counted* atCursor = fList.UnLinkNext(nullptr);
        // 0 stands for no cursor, so the values in the table must not be 0.
        EXPECT_EQ(atCursor != nullptr ? atCursor->Value() : 0, c.cursorAfter) << c.name;
        // UnLinkNext hands over ownership. In the "only one" case the pointer is null, which
        // delete accepts.
        delete atCursor;
        EXPECT_EQ(Walk(), c.left) << c.name;
    }
}

TEST_F(LinkListTest, ClearDeletesEveryItemAndTheListStaysUsable)
{
    // Clearing an empty list is allowed.
    fList.Clear();
    EXPECT_EQ(fList.Size(), 0);
    Fill({1, 2, 3});
    ASSERT_EQ(Counted::sLive, 3);
    fList.Clear();
    EXPECT_EQ(Counted::sLive, 0);
    EXPECT_EQ(fList.Size(), 0);
    EXPECT_EQ(fList.First(), nullptr);
    Fill({4});
    EXPECT_EQ(Walk(), std::vector<int>({4}));
}

TEST_F(LinkListTest, DestructorDeletesItemsThroughTheirVirtualDestructor)
{
    {
        LinkList<Counted> list;
        list.Insert(new Counted(1));
        list.Insert(new CountedChild(2));
        list.Insert(new CountedChild(3));
        // A child counts in both counters, since its base constructor runs too: three live items,
        // two of them children.
        ASSERT_EQ(Counted::sLive, 3);
        ASSERT_EQ(CountedChild::sChildren, 2);
    }
    // The inner scope has ended, so the list's destructor has run before the counters are read.
    EXPECT_EQ(Counted::sLive, 0);
    EXPECT_EQ(CountedChild::sChildren, 0);
}

TEST_F(LinkListTest, GetReturnsTheListsOwnEqualItem)
{
    Fill({1, 2, 3});
    Counted* listed = nullptr;
    for (Counted* item = fList.First(); item != nullptr; item = fList.Next()) {
        if (item->Value() == 2)
            listed = item;
    }
    const Counted sought(2);
    // The result must be the address noted during the walk, not that of the equal item used for
    // the search.
    EXPECT_EQ(fList.Get(&sought), listed);
    // The cursor rests on the match.
    EXPECT_EQ(fList.Next()->Value(), 3);
}

TEST_F(LinkListTest, GetStopsAtTheFirstMatch)
{
    Fill({5, 7});
    Counted* first = fList.First();
    // The list is now 5, 7, 5, so a search that ran on to the last match would return another
    // address.
    Fill({5});
    const Counted sought(5);
    EXPECT_EQ(fList.Get(&sought), first);
}

TEST_F(LinkListTest, FailedSearchLeavesNoCursor)
{
    Fill({1, 2});
    // The cursor is put on a valid item first, to show that a failed search drops it. Otherwise
    // the Remove below would delete an item that was not sought.
    fList.First();
    const Counted missing(9);
    EXPECT_EQ(fList.Get(&missing), nullptr);
    EXPECT_EQ(fList.Next(), nullptr);
    EXPECT_FALSE(fList.Remove());
    fList.First();
    EXPECT_FALSE(fList.InList(&missing));
    EXPECT_FALSE(fList.Remove());
    EXPECT_EQ(fList.Size(), 2);
}

TEST_F(LinkListTest, InListFindsByValue)
{
    Fill({1, 2});
    const Counted two(2);
    EXPECT_TRUE(fList.InList(&two));
    // The cursor rests on the match, so this deletes 2 and not the first item.
    ASSERT_TRUE(fList.Remove());
    EXPECT_FALSE(fList.InList(&two));
    EXPECT_EQ(Walk(), std::vector<int>({1}));
}

TEST_F(LinkListTest, UnLinkOfAnUnlistedItemChangesNothing)
{
    Fill({1, 2});
    Counted missing(3);
    EXPECT_EQ(fList.UnLink(&missing), nullptr);
    EXPECT_EQ(fList.Size(), 2);
    // The failed search has left no cursor, so Next has nowhere to go on from.
    EXPECT_EQ(fList.Next(), nullptr);
}

TEST_F(LinkListTest, UnLinkHandsTheItemBackUndeleted)
{
    Fill({1, 2, 3});
    const Counted sought(2);
    Counted* taken = fList.UnLink(&sought);
    ASSERT_NE(taken, nullptr);
    EXPECT_NE(taken, &sought);
    EXPECT_EQ(taken->Value(), 2);
    EXPECT_EQ(fList.Size(), 2);
    // Three list items and the local sought make four: the unlinked item is still alive.
    EXPECT_EQ(Counted::sLive, 4);
    // The cursor moved to the node that followed.
    EXPECT_EQ(fList.Next(), nullptr);
    EXPECT_EQ(Walk(), std::vector<int>({1, 3}));
    // The list no longer owns the item, so the caller deletes it.
    delete taken;
}

TEST_F(LinkListTest, UnLinkOfTheLastMovesTheCursorBack)
{
    Fill({1, 2});
    const Counted two(2);
    Counted* taken = fList.UnLink(&two);
    ASSERT_NE(taken, nullptr);
    delete taken;
    // Nothing followed 2, so the cursor fell back to 1; taking the cursor's node proves it.
    Counted* first = fList.UnLinkNext(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Value(), 1);
    delete first;
    EXPECT_EQ(fList.Size(), 0);
    EXPECT_EQ(fList.UnLinkNext(nullptr), nullptr);
}

TEST_F(LinkListTest, UnLinkNextSearchesOnlyFromTheCursor)
{
    Fill({1, 2, 3});
    fList.First();
    fList.Next();
    const Counted one(1);
    // The cursor is on 2, so the search covers 2 and 3 and does not go back to 1.
    EXPECT_EQ(fList.UnLinkNext(&one), nullptr);
    EXPECT_EQ(fList.Size(), 3);
    fList.First();
    fList.Next();
    const Counted two(2);
    // The cursor's own node is part of the search: 2 is found right where the cursor stands.
    Counted* taken = fList.UnLinkNext(&two);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->Value(), 2);
    delete taken;
}

TEST_F(LinkListTest, UnLinkNextWithoutItemTakesTheCursorsNode)
{
    Fill({1, 2, 3});
    // No cursor has been placed yet, so there is no node to take, although the list holds three
    // items.
    EXPECT_EQ(fList.UnLinkNext(nullptr), nullptr);
    fList.First();
    Counted* first = fList.UnLinkNext(nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Value(), 1);
    delete first;
    // The cursor followed to the next node.
    Counted* second = fList.UnLinkNext(nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Value(), 2);
    delete second;
    EXPECT_EQ(Walk(), std::vector<int>({3}));
}

} // namespace
