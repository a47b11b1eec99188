// The application icon item shows the mini icon of the running program's resources (this test
// program carries Tallis's), pixel for pixel over the menu bar.
#include <gtest/gtest.h>

#include "kit/MainMenuBar.h"
#include "platform/app/AppDefs.h"
#include "platform/app/BApplication.h"
#include "platform/interface/BBitmap.h"
#include "platform/interface/BMenuItem.h"
#include "platform/interface/BScreen.h"
#include "platform/interface/BWindow.h"
#include "platform/interface/InterfaceDefs.h"
#include "platform/storage/BAppFileInfo.h"
#include "platform/storage/BFile.h"
#include "platform/testing/AppRunner.h"

namespace {

void SetMenuFontSize(float size)
{
    menu_info info;
    get_menu_info(&info);
    info.font_size = size;
    set_menu_info(&info);
}

uint32 Opaque(const rgb_color& colour)
{
    return 0xff000000u | uint32(colour.red) << 16 | uint32(colour.green) << 8 | colour.blue;
}

class IconMenuTest : public ::testing::Test
{
protected:
    void TearDown() override { SetMenuFontSize(12); }
    AppRunner runner;
};

TEST_F(IconMenuTest, TheBarShowsTheProgramsMiniIcon)
{
    BFile self("/proc/self/exe", B_READ_ONLY);
    BAppFileInfo resources(&self);
    BBitmap expected(BRect(0, 0, 15, 15), B_CMAP8);
    ASSERT_EQ(B_OK, resources.GetIcon(&expected, B_MINI_ICON))
        << "the test program is built with the program's resources";

    // At this size the icon's top row is the bar's row 1, its left column the bar's column 8.
    SetMenuFontSize(13);
    const int32 left = 8, top = 1;
    runner.Start([] { return new BApplication("application/x-vnd.test-icon-menu"); });
    BWindow* window = new BWindow(BRect(60, 60, 259, 159), "Icon menu", B_TITLED_WINDOW, 0);
    MainMenuBar* bar = new MainMenuBar(window, true, false);
    bar->MakeAppIconMenuCurrent();
    bar->AddMenuItem("Quit", B_QUIT_REQUESTED, 'Q', 0, be_app);
    bar->AddMenu("File");
    window->AddChild(bar);
    window->Show();
    ASSERT_TRUE(runner.WaitIdle());
    runner.Dump(window, "icon-menu.png");

    const uint8* bits = static_cast<const uint8*>(expected.Bits());
    const BScreen screen;
    int32 opaque = 0;
    for (int32 y = 0; y < 16; y++) {
        // The bar's own colour on this row, left of the icon.
        const uint32 barColour = runner.Pixel(window, 3, top + y);
        for (int32 x = 0; x < 16; x++) {
            const uint8 index = bits[y * expected.BytesPerRow() + x];
            const uint32 shown = runner.Pixel(window, left + x, top + y);
            if (index == B_TRANSPARENT_MAGIC_CMAP8) {
                EXPECT_EQ(barColour, shown) << x << ", " << y;
            } else {
                EXPECT_EQ(Opaque(screen.ColorForIndex(index)), shown) << x << ", " << y;
                opaque++;
            }
        }
    }
    EXPECT_GT(opaque, 40) << "an icon worth the name covers part of its square";

    ASSERT_TRUE(window->Lock());
    EXPECT_STREQ("#", bar->ItemAt(0)->Label());
    window->Quit();
}

} // namespace
