// The about box: its size follows its four measured lines, its link turns red while pressed
// and opens the maker's address only when released on it, and it tells the application once
// as it closes.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "TallisConfig.h"
#include "about/LibAboutView.h"
#include "about/LibAboutWindow.h"
#include "about/WebLinkStringView.h"
#include "foundation/LibFiles.h"
#include "framework/DocWindow.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BFont.h"
#include "platform/interface/BStringView.h"
#include "tests/about/AboutTestSupport.h"

using namespace about_test;

namespace {

const char kTitle[] = "About Tallis";

float Width(const BFont* face, float size, const std::string& text)
{
    BFont font(face);
    font.SetSize(size);
    return font.StringWidth(text.c_str());
}

using about_test::TextOf;

BRect BoundsOf(BWindow* window)
{
    BRect bounds;
    if (window->Lock()) {
        bounds = window->Bounds();
        window->Unlock();
    }
    return bounds;
}

// The box is as wide as the widest of its name, version, release and maker lines and 20 more,
// each measured in its own font, and always 175 high; the lines read as they should.
struct SizeCase
{
    const char* label;
    const char* name;
};

class AboutBoxSizeTest : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(AboutBoxSizeTest, TheBoxIsTwentyWiderThanItsWidestMeasuredLine)
{
    const SizeCase& size = GetParam();
    AppRunner runner;
    runner.Start([&] { return new CountingApp(size.name); });
    const std::string title = std::string("About ") + size.name;
    BWindow* about = OpenBox(runner, DocWindow::kAboutCommand, title.c_str());
    ASSERT_NE(about, nullptr);

    const std::string version = "Version: " + std::string(LibGetAppVersion(nullptr).String());
    EXPECT_EQ(TextOf(runner, about, "app_name"), size.name);
    EXPECT_EQ(TextOf(runner, about, "version"), version);
    EXPECT_EQ(TextOf(runner, about, "rel_date"), "Released: 29 December 1998");
    EXPECT_EQ(TextOf(runner, about, "company"), "Plumbrook");
    EXPECT_EQ(TextOf(runner, about, "url"), TALLIS_WEB_ADDRESS);
    EXPECT_EQ(TextOf(runner, about, "copyright"), TALLIS_COPYRIGHT);
    EXPECT_EQ(TextOf(runner, about, "email"), "e-mail: " TALLIS_SUPPORT_ADDRESS);

    const float widest =
        std::max({Width(be_plain_font, 36, size.name), Width(be_plain_font, 12, version),
                  Width(be_plain_font, 12, "Released: 29 December 1998"),
                  Width(be_bold_font, 36, "Plumbrook")});
    const BRect bounds = BoundsOf(about);
    EXPECT_EQ(bounds.Width(), widest + 20);
    EXPECT_EQ(bounds.Height(), 175);

    // The widest line shows whole, its margins inside the box.
    BView* name = runner.FindView(about, "app_name");
    ASSERT_NE(name, nullptr);
    const BRect line = InWindow(runner, name);
    EXPECT_GE(line.left, 0);
    EXPECT_LE(line.right, bounds.right);
    EXPECT_GE(line.Width() + 1, Width(be_plain_font, 36, size.name));
    runner.Dump(about, (std::string("about-") + size.label + ".png").c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Names, AboutBoxSizeTest,
    ::testing::Values(SizeCase{"Tallis", "Tallis"},
                      SizeCase{"LongName", "Tallis, the Cursor Workshop of Plumbrook"}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.label; });

// The notices that the box does not measure still fit the box the program is built with.
TEST(AboutBoxTest, TheAddressRightsAndEmailLinesShowWhole)
{
    AppRunner runner;
    runner.Start([] { return new CountingApp; });
    BWindow* about = OpenBox(runner, DocWindow::kAboutCommand, kTitle);
    ASSERT_NE(about, nullptr);
    // Centred, each keeps at least 5 pixels from the box's edges.
    const float room = BoundsOf(about).Width() + 1 - 10;
    EXPECT_LE(Width(be_plain_font, 12, TALLIS_WEB_ADDRESS), room);
    EXPECT_LE(Width(be_plain_font, 12, TALLIS_COPYRIGHT), room);
    EXPECT_LE(Width(be_plain_font, 12, "e-mail: " TALLIS_SUPPORT_ADDRESS), room);
}

class AboutLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runner.Start([] { return new CountingApp; });
        about = OpenBox(runner, DocWindow::kAboutCommand, kTitle);
        ASSERT_NE(about, nullptr);
        BView* url = runner.FindView(about, "url");
        ASSERT_NE(url, nullptr);
        link = InWindow(runner, url) & BoundsOf(about);
        onLink = BPoint(std::floor((link.left + link.right) / 2), link.top + 7);
        ASSERT_TRUE(ShowsOnly(runner, about, link, Hue::Blue));
    }

    bool WaitForHue(Hue hue)
    {
        return AppRunner::WaitFor([&] { return ShowsOnly(runner, about, link, hue); });
    }

    BrowserRecorder browser;
    AppRunner runner;
    BWindow* about = nullptr;
    BRect link;
    BPoint onLink;
};

TEST_F(AboutLinkTest, ReleasedOnTheLinkItTurnsMagentaAndOpensTheAddress)
{
    runner.MouseDown(about, onLink);
    EXPECT_TRUE(WaitForHue(Hue::Red)) << "red while pressed";
    EXPECT_TRUE(browser.Addresses().empty());

    // Moving within the line keeps the press.
    runner.MouseMove(about, onLink + BPoint(30, 2));
    runner.MouseUp(about, onLink + BPoint(30, 2));
    EXPECT_TRUE(WaitForHue(Hue::Magenta));
    EXPECT_TRUE(AppRunner::WaitFor([&] { return !browser.Addresses().empty(); }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(browser.Addresses(), std::vector<std::string>{TALLIS_WEB_ADDRESS});
    runner.Dump(about, "about-followed.png");

    // A followed link stays magenta; following it again opens the address again.
    runner.Click(about, onLink);
    EXPECT_TRUE(AppRunner::WaitFor([&] { return browser.Addresses().size() == 2; }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(ShowsOnly(runner, about, link, Hue::Magenta));
}

TEST_F(AboutLinkTest, LeavingTheLinkWhilePressedTurnsItBlueAndOpensNothing)
{
    runner.MouseDown(about, onLink);
    EXPECT_TRUE(WaitForHue(Hue::Red));
    // Off the line, onto the rights notice below it: the press is given up at once, with the
    // button still down.
    const BPoint off(onLink.x, link.bottom + 12);
    runner.MouseMove(about, off);
    EXPECT_TRUE(WaitForHue(Hue::Blue));
    // Coming back before the release does not take the press up again.
    runner.MouseMove(about, onLink);
    runner.MouseUp(about, onLink);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(ShowsOnly(runner, about, link, Hue::Blue));
    EXPECT_TRUE(browser.Addresses().empty());
}

// Closing the box tells the application once; the next command builds a new box, whose link
// is blue again.
TEST_F(AboutLinkTest, ClosingTellsTheApplicationOnceAndTheNextCommandBuildsAFreshBox)
{
    runner.Click(about, onLink);
    ASSERT_TRUE(WaitForHue(Hue::Magenta));
    // While the box is open, the command only brings it forward.
    runner.App()->PostMessage(DocWindow::kAboutCommand);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(CountWindowsTitled(kTitle), 1);
    EXPECT_TRUE(ShowsOnly(runner, about, link, Hue::Magenta));

    runner.CloseBox(about);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return !IsListed(about); }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Counting(runner)->aboutClosed, 1);

    about = OpenBox(runner, DocWindow::kAboutCommand, kTitle);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(CountWindowsTitled(kTitle), 1);
    EXPECT_TRUE(ShowsOnly(runner, about, link, Hue::Blue));
    EXPECT_EQ(Counting(runner)->aboutClosed, 1);
    EXPECT_EQ(browser.Addresses().size(), 1u);
}

// A followed link that no browser shows is told, with its address, once the opener has given
// up; the box stays as it was.
TEST(AboutLinkFailureTest, ALinkThatNoBrowserShowsIsToldWithItsAddress)
{
    OpenerOnPath opener(3);
    AppRunner runner;
    runner.Start([] { return new CountingApp; });
    BWindow* about = OpenBox(runner, DocWindow::kAboutCommand, kTitle);
    ASSERT_NE(about, nullptr);
    BView* url = runner.FindView(about, "url");
    ASSERT_NE(url, nullptr);
    const BRect link = InWindow(runner, url) & BoundsOf(about);
    runner.Click(about, BPoint(std::floor((link.left + link.right) / 2), link.top + 7));
    BAlert* alert = runner.WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(runner.ShownAlertText(),
              "Unable to show '" TALLIS_WEB_ADDRESS "': no web browser was found.");
    runner.Click(runner.FindView(alert, "button0"), BPoint(10, 10));
    ASSERT_TRUE(AppRunner::WaitFor([&] { return runner.ShownAlert() == nullptr; }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_TRUE(IsListed(about));
    EXPECT_TRUE(ShowsOnly(runner, about, link, Hue::Magenta));
}

} // namespace
