// The cursor application: where its document windows go and what they are called, the cursor
// buffer that every window can paste from, and the identity it sets up at start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TallisApp.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BMessage.h"
#include "platform/storage/BAppFileInfo.h"
#include "platform/storage/BFile.h"
#include "platform/storage/BMimeType.h"
#include "platform/storage/entry_paths.h"
#include "platform/storage/fd_path.h"
#include "tests/app/AppTestSupport.h"

using namespace app_test;

namespace {

// The function every test hands to the runner's Start, so that each test runs against a freshly
// built application.
BApplication* MakeApp()
{
    return new TallisApp;
}

// Makes windows with New from the first one until there are count of them.
void MakeWindows(AppRunner& runner, int32 count)
{
    TalsWindow* first = DocumentAt(runner, 1);
    ASSERT_NE(first, nullptr);
    // Counting starts from the windows already open, so asking for one window after a plain launch
    // makes none. Each window is awaited before the next shortcut is sent, which makes the numbers
    // and places come out in a fixed order. Window 1 must still be open, as it receives every
    // shortcut.
    for (int32 n = CountDocuments(runner); n < count; n++) {
        runner.Shortcut(first, 'N');
        ASSERT_TRUE(WaitForDocuments(runner, n + 1)) << "window " << n + 1;
    }
}

struct PlaceCase
{
    // Becomes the end of the test's name, so it has to be unique among the cases and made of
    // letters and digits only.
    const char* label;
    int32 screenWidth;
    int32 screenHeight;
    // Windows made, and the frames expected of some of them (by document id).
    int32 windows;
    // Only the windows listed here are checked; the small screen makes fourteen and looks at the
    // last three.
    std::vector<std::pair<long, BRect>> frames;
};

class PlacementTest : public ::testing::TestWithParam<PlaceCase>
{
};

TEST_P(PlacementTest, EachWindowGoesTwentyUnitsOnUntilItWouldLeaveTheScreen)
{
    const PlaceCase& place = GetParam();
    AppRunner runner(place.screenWidth, place.screenHeight);
    runner.Start(MakeApp);
    ASSERT_NE(WaitForDocument(runner, "Untitled 1"), nullptr);
    MakeWindows(runner, place.windows);
    // No document is opened in these runs, so the number in a title equals the document id and one
    // number serves for both.
    for (const auto& expected : place.frames) {
        SCOPED_TRACE("window " + std::to_string(expected.first));
        TalsWindow* window = DocumentAt(runner, expected.first);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(TitleOf(window), "Untitled " + std::to_string(expected.first));
        const BRect frame = FrameOf(window);
        EXPECT_EQ(frame, expected.second)
            << frame.left << ", " << frame.top << ", " << frame.right << ", " << frame.bottom;
        EXPECT_TRUE(runner.NativeState(window).shown);
    }
}

// On the staircase, window n starts at left 20n and top 50 + 20(n - 1) and is 280 wide and 200
// high. For n = 12 that gives 240, 270, 520, 470. For n = 13 the right edge would be 540, still on
// a screen 640 wide, so it is the height that ends the staircase there.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlacementTest,
    ::testing::Values(
        PlaceCase{"PlainLaunch", 1024, 768, 1, {{1, BRect(20, 50, 300, 250)}}},
        PlaceCase{"Staircase",
                  1024,
                  768,
                  3,
                  {{1, BRect(20, 50, 300, 250)},
                   {2, BRect(40, 70, 320, 270)},
                   {3, BRect(60, 90, 340, 290)}}},
        // On a screen of (0, 0, 639, 479) the twelfth window still ends at 470; the thirteenth
        // would end at 490, and it and every later one go to the fixed place.
        PlaceCase{"SmallScreen",
                  640,
                  480,
                  14,
                  {{12, BRect(240, 270, 520, 470)},
                   {13, BRect(100, 100, 380, 300)},
                   {14, BRect(100, 100, 380, 300)}}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.label; });

TEST(TallisAppTest, APlaceIsCountedFromTheWindowsOpenNow)
{
    AppRunner runner;
    runner.Start(MakeApp);
    ASSERT_NE(WaitForDocument(runner, "Untitled 1"), nullptr);
    MakeWindows(runner, 3);
    // Windows 1 and 3 stay open. With two open, the next window gets the third place, the very
    // frame window 3 already has, while its number goes on to 4 because the number of a closed
    // window is not used again.
    runner.CloseBox(DocumentAt(runner, 2));
    ASSERT_TRUE(WaitForDocuments(runner, 2));

    runner.Shortcut(DocumentAt(runner, 1), 'N');
    TalsWindow* fourth = WaitForDocument(runner, "Untitled 4");
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->DocumentId(), 4);
    EXPECT_EQ(FrameOf(fourth), BRect(60, 90, 340, 290));
}

TEST(TallisAppTest, TitlesSkipTheNumbersOfWindowsThatOpenedDocuments)
{
    // Declared before the runner and so destroyed after it: the files are still there while the
    // application is taken down.
    ScratchFolder folder;
    const std::string one = WriteDocument(folder.Join("one.tals"), 2);
    const std::string two = WriteDocument(folder.Join("two.tals"), 1);
    AppRunner runner;
    // A document named at launch goes into window 1, so no "Untitled 1" is expected here.
    runner.Start(MakeApp, {one});
    TalsWindow* first = WaitForDocument(runner, "one.tals");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->DocumentId(), 1);

    // The file manager opens a second document: window 1 holds cursors, so it goes into a new
    // window, which takes number 2 for good.
    BMessage refs(B_REFS_RECEIVED);
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path(two.c_str(), &ref), B_OK);
    refs.AddRef("refs", &ref);
    runner.App()->PostMessage(&refs);
    TalsWindow* second = WaitForDocument(runner, "two.tals");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->DocumentId(), 2);
    // The place follows the same staircase as for New: with one window open, the second is 20
    // units further right and down.
    EXPECT_EQ(FrameOf(second), BRect(40, 70, 320, 270));

    runner.Shortcut(first, 'N');
    TalsWindow* third = WaitForDocument(runner, "Untitled 3");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->DocumentId(), 3);
    EXPECT_EQ(FindDocument(runner, "Untitled 2"), nullptr);
    EXPECT_EQ(CountDocuments(runner), 3);
}

TEST(TallisAppTest, ACopiedCursorIsOfferedForPastingInEveryWindowAndEveryNewOne)
{
    AppRunner runner;
    runner.Start(MakeApp);
    ASSERT_NE(WaitForDocument(runner, "Untitled 1"), nullptr);
    MakeWindows(runner, 2);
    // Paste is checked in a window from launch and, below, in one made by New, both before
    // anything was copied. Without this the later checks could pass on an item that is simply
    // enabled from the start.
    EXPECT_EQ(ItemEnabled(DocumentAt(runner, 1), TalsWindow::kPaste), false);
    runner.Shortcut(DocumentAt(runner, 1), 'N');
    ASSERT_TRUE(WaitForDocuments(runner, 3));
    EXPECT_EQ(ItemEnabled(DocumentAt(runner, 3), TalsWindow::kPaste), false);

    // The message goes straight to the application instead of through a window's Copy item, so
    // only the spreading to the windows is tested.
    BMessage copied(TallisApp::kCopyBuffer);
    copied.AddString("name", "Arrow");
    runner.App()->PostMessage(&copied);
    // Posting returns before the message is handled, so the menus may be read only once the
    // application is idle.
    ASSERT_TRUE(runner.WaitIdle());
    for (long id = 1; id <= 3; id++)
        EXPECT_EQ(ItemEnabled(DocumentAt(runner, id), TalsWindow::kPaste), true) << id;

    // No second copy is made: this window has to learn at its creation that the buffer is already
    // filled.
    runner.Shortcut(DocumentAt(runner, 1), 'N');
    TalsWindow* later = WaitForDocument(runner, "Untitled 4");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(ItemEnabled(later, TalsWindow::kPaste), true);
}

TEST(TallisAppTest, TheApplicationOpensDocumentsOfItsType)
{
    AppRunner runner;
    runner.Start(MakeApp);
    ASSERT_NE(WaitForDocument(runner, "Untitled 1"), nullptr);
    char signature[B_MIME_TYPE_LENGTH] = "";
    // The type's preferred application is read only after the first window is up, when the start
    // has done its registering.
    ASSERT_EQ(BMimeType("text/x-tals").GetPreferredApp(signature, B_OPEN), B_OK);
    EXPECT_STREQ(signature, "application/x-vnd.Plumbrook.TALS");

    // The version is stamped into the running executable's record at every start.
    BFile program(executable_path().c_str(), B_READ_ONLY);
    BAppFileInfo info(&program);
    version_info version;
    ASSERT_EQ(info.GetVersionInfo(&version, B_APP_VERSION_KIND), B_OK);
    EXPECT_EQ(version.major, 1u);
    EXPECT_EQ(version.middle, 1u);
    EXPECT_EQ(version.minor, 1u);
    EXPECT_EQ(version.variety, uint32(B_VERSION_FINAL));
    EXPECT_EQ(version.internal, 0u);
    EXPECT_STREQ(version.short_info, "Creates BeOS Cursors");
    // Only the number is looked for, so the rest of the long text can change without breaking the
    // test.
    EXPECT_NE(std::string(version.long_info).find("1.1.1"), std::string::npos) << version.long_info;
}

} // namespace
