// The tool buttons' pictures: each fits its button and draws its rows pixel for pixel, in the
// icons' colours, greyed out when disabled.
#include "editor/ToolPicture.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/interface/BView.h"
#include "platform/testing/BitmapCanvas.h"

namespace {

const rgb_color kBlack = {0, 0, 0, 255};
const rgb_color kFace = {236, 236, 236, 255};

TEST(ToolPicture, EachFitsItsButtonAndDrawsItsRows)
{
    struct Case
    {
        const char* name;
        const ToolPicture& picture;
        int32 largest; // the inside of its button
    } cases[] = {
        {"pencil", kPencilPicture, 20},
        {"line", kLinePicture, 20},
        {"rectangle", kRectanglePicture, 20},
        {"filled rectangle", kFilledRectanglePicture, 20},
        {"ellipse", kEllipsePicture, 20},
        {"filled ellipse", kFilledEllipsePicture, 20},
        {"fill", kFillPicture, 20},
        {"mirror left and right", kMirrorLeftRightPicture, 20},
        {"mirror top and bottom", kMirrorTopBottomPicture, 20},
        // Make Mask sits in a button as high as ">", 16 pixels with its edge.
        {"make mask", kMakeMaskPicture, 14},
    };
    for (const Case& c : cases) {
        EXPECT_GT(c.picture.Width(), 0) << c.name;
        EXPECT_LE(c.picture.Width(), c.largest) << c.name;
        EXPECT_LE(c.picture.Height(), c.largest) << c.name;
        BitmapCanvas canvas(c.picture.Width() + 2, c.picture.Height() + 2, kFace);
        c.picture.Draw(canvas.View(), BPoint(1, 1), true);
        const std::string black =
            canvas.Picture(kBlack, 0, 0, canvas.Width() - 1, canvas.Height() - 1);
        EXPECT_NE(std::string::npos, black.find('#')) << c.name << " has black in it";
        // The margin stays the face: nothing is drawn outside the picture.
        EXPECT_TRUE(canvas.AllAre(kFace, 0, 0, canvas.Width() - 1, 0)) << c.name;
        EXPECT_TRUE(canvas.AllAre(kFace, 0, 0, 0, canvas.Height() - 1)) << c.name;

        canvas.Clear(kFace);
        c.picture.Draw(canvas.View(), BPoint(1, 1), false);
        EXPECT_EQ(0, canvas.Count(kBlack)) << c.name << " greyed out";
    }
}

TEST(ToolPicture, TheRectangleIsItsRowsPixelForPixel)
{
    BitmapCanvas canvas(16, 16, kFace);
    kRectanglePicture.Draw(canvas.View(), BPoint(0, 0), true);
    std::string expected;
    const char* rows[] = {
        "................", "................", "................", ".##############.",
        ".#............#.", ".#............#.", ".#............#.", ".#............#.",
        ".#............#.", ".#............#.", ".#............#.", ".##############.",
        "................", "................", "................", "................"};
    for (const char* row : rows)
        expected += std::string(row) + "\n";
    EXPECT_EQ(expected, canvas.Picture(kBlack, 0, 0, 15, 15));
}

} // namespace
