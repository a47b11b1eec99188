// The tool buttons' pictures and their drawing.
#include "editor/ToolPicture.h"

#include <cstring>

#include "colors/ColorConstants.h"
#include "platform/interface/BView.h"
#include "platform/support/rgb_color.h"

namespace {

// The colours of the program's icons (resources/Tallis.rsrc), by the same characters.
bool ColorOf(char pixel, rgb_color& color)
{
    // Upper and lower case are different colours: 'Y' and 'y', 'T' and 't', 'P' and 'p' each name
    // two shades, so a change of case in a row changes the picture.
    switch (pixel) {
    case 'K':
        color = {0, 0, 0, 255};
        return true;
    case 'W':
        color = {255, 255, 255, 255};
        return true;
    // Two characters share this grey, so changing it affects both the mirror images drawn with 'S'
    // and the part of the pencil drawn with 'F'.
    case 'S':
    case 'F':
        color = {152, 152, 152, 255};
        return true;
    case 'B':
        color = {51, 102, 204, 255};
        return true;
    case 'Y':
        color = {255, 255, 102, 255};
        return true;
    case 'y':
        color = {255, 204, 0, 255};
        return true;
    case 'o':
        color = {204, 153, 0, 255};
        return true;
    case 't':
        color = {255, 204, 153, 255};
        return true;
    case 'T':
        color = {204, 153, 102, 255};
        return true;
    case 'f':
        color = {216, 216, 216, 255};
        return true;
    case 'p':
        color = {255, 153, 153, 255};
        return true;
    case 'P':
        color = {204, 102, 102, 255};
        return true;
    default:
        // The '.' of the rows ends here, as does a character without a colour. The colour is left
        // unset, and Draw skips such pixels so that the button's face shows through.
        return false;
    }
}

// A disabled picture: every colour faded two thirds of the way to the panel's grey.
rgb_color Faded(const rgb_color& color)
{
    // The sum is worked out as an int and is at most 255 + 432 = 687, so it does not overflow a
    // uint8 before the division. Black becomes 144, white 229, and 216 stays 216.
    auto fade = [](uint8 value) { return uint8((value + 2 * 216) / 3); };
    return rgb_color{fade(color.red), fade(color.green), fade(color.blue), 255};
}

// The pictures keep one row a line, as they are drawn.
// clang-format off
// The pencil, as in the application's icon.
const char* const kPencilRows[] = {
    "..........KKK...",
    ".........KpppK..",
    "........KppPPK..",
    ".......KfffFK...",
    "......KYyyFK....",
    ".....KYyyoK.....",
    "....KYyyoK......",
    "...KYyyoK.......",
    "..KtYyoK........",
    "..KttoK.........",
    ".KtttK..........",
    ".KTtK...........",
    ".KKK............",
    ".KK.............",
    "................",
    "................",
};

// A straight line between two end cells.
const char* const kLineRows[] = {
    "................",
    "................",
    "............KK..",
    "............KK..",
    "...........K....",
    "..........K.....",
    ".........K......",
    "........K.......",
    ".......K........",
    "......K.........",
    ".....K..........",
    "....K...........",
    "..KK............",
    "..KK............",
    "................",
    "................",
};

// An empty rectangle.
const char* const kRectangleRows[] = {
    "................",
    "................",
    "................",
    ".KKKKKKKKKKKKKK.",
    ".K............K.",
    ".K............K.",
    ".K............K.",
    ".K............K.",
    ".K............K.",
    ".K............K.",
    ".K............K.",
    ".KKKKKKKKKKKKKK.",
    "................",
    "................",
    "................",
    "................",
};

// A filled rectangle.
const char* const kFilledRectangleRows[] = {
    "................",
    "................",
    "................",
    ".KKKKKKKKKKKKKK.",
    ".KKKKKKKKKKKKKK.",
    ".KKKKKKKKKKKKKK.",
    ".KKKKKKKKKKKKKK.",
    ".KKKKKKKKKKKKKK.",
    ".KKKKKKKKKKKKKK.",
    ".KKKKKKKKKKKKKK.",
    ".KKKKKKKKKKKKKK.",
    ".KKKKKKKKKKKKKK.",
    "................",
    "................",
    "................",
    "................",
};

// An empty ellipse.
const char* const kEllipseRows[] = {
    "................",
    "................",
    "................",
    ".....KKKKKK.....",
    "...KK......KK...",
    "..K..........K..",
    ".K............K.",
    ".K............K.",
    ".K............K.",
    "..K..........K..",
    "...KK......KK...",
    ".....KKKKKK.....",
    "................",
    "................",
    "................",
    "................",
};

// A filled ellipse.
const char* const kFilledEllipseRows[] = {
    "................",
    "................",
    "................",
    ".....KKKKKK.....",
    "...KKKKKKKKKK...",
    "..KKKKKKKKKKKK..",
    ".KKKKKKKKKKKKKK.",
    ".KKKKKKKKKKKKKK.",
    ".KKKKKKKKKKKKKK.",
    "..KKKKKKKKKKKK..",
    "...KKKKKKKKKK...",
    ".....KKKKKK.....",
    "................",
    "................",
    "................",
    "................",
};

// A tipped bucket pouring out its paint.
const char* const kFillRows[] = {
    "................",
    "......KKK.......",
    ".....K...K......",
    "....KKK..K......",
    "...KWWWK.K......",
    "..KWWWWWKK......",
    ".KWWWWWWWKK.....",
    "KWWWWWWWWWKKK...",
    ".KWWWWWWWKKKKK..",
    "..KWWWWWKKKKKKK.",
    "...KWWWKK.KKKKK.",
    "....KWKK...KKKK.",
    ".....KK.....KKK.",
    ".............KK.",
    ".............K..",
    "................",
};

// A shape and its grey mirror image about a dashed vertical centre line.
const char* const kMirrorLeftRightRows[] = {
    ".......B........",
    ".......B........",
    ".K...........S..",
    ".KK....B....SS..",
    ".KKK...B...SSS..",
    ".KKKK.....SSSS..",
    ".KKKKK.B.SSSSS..",
    ".KKKKKKBSSSSSS..",
    ".KKKKK...SSSSS..",
    ".KKKK..B..SSSS..",
    ".KKK...B...SSS..",
    ".KK.........SS..",
    ".K.....B.....S..",
    ".......B........",
    "................",
    "................",
};

// A shape and its grey mirror image about a dashed horizontal centre line.
const char* const kMirrorTopBottomRows[] = {
    "................",
    "..KKKKKKKKKKK...",
    "...KKKKKKKKK....",
    "....KKKKKKK.....",
    ".....KKKKK......",
    "......KKK.......",
    ".......K........",
    "BB.BB.BB.BB.BB..",
    ".......S........",
    "......SSS.......",
    ".....SSSSS......",
    "....SSSSSSS.....",
    "...SSSSSSSSS....",
    "..SSSSSSSSSSS...",
    "................",
    "................",
};

// A black arrow with the outline of its mask around it.
const char* const kMakeMaskRows[] = {
    "..B........",
    ".BKB.......",
    ".BKKB......",
    ".BKKKB.....",
    ".BKKKKB....",
    ".BKKKKKB...",
    ".BKKKKKKB..",
    ".BKKKKBB...",
    ".BKBBKKB...",
    "..B..BKKB..",
    "......BB...",
};
// clang-format on

} // namespace

// The height is taken from the array, its whole size divided by that of one pointer, so a row
// added above is counted without further change. This works only on the array itself; a plain
// pointer to the rows would give a wrong count.
const ToolPicture kPencilPicture(kPencilRows, int32(sizeof(kPencilRows) / sizeof(kPencilRows[0])));
const ToolPicture kLinePicture(kLineRows, int32(sizeof(kLineRows) / sizeof(kLineRows[0])));
const ToolPicture kRectanglePicture(kRectangleRows,
                                    int32(sizeof(kRectangleRows) / sizeof(kRectangleRows[0])));
// Covers the same cells as the outline of the empty rectangle, rows 3 to 11 and columns 1 to 14,
// so the two buttons match; change both together.
const ToolPicture kFilledRectanglePicture(kFilledRectangleRows,
                                          int32(sizeof(kFilledRectangleRows) /
                                                sizeof(kFilledRectangleRows[0])));
const ToolPicture kEllipsePicture(kEllipseRows,
                                  int32(sizeof(kEllipseRows) / sizeof(kEllipseRows[0])));
// Shares its outline with the empty ellipse, row for row, so an edit to one outline belongs in the
// other too.
const ToolPicture kFilledEllipsePicture(kFilledEllipseRows, int32(sizeof(kFilledEllipseRows) /
                                                                  sizeof(kFilledEllipseRows[0])));
// The inside is drawn with 'W' and not left as '.', so it stays white on both the raised and the
// pressed face.
const ToolPicture kFillPicture(kFillRows, int32(sizeof(kFillRows) / sizeof(kFillRows[0])));
// The centre line is column 7, so column c mirrors column 14 - c: the black cells in columns 1 to
// 6 answer the grey ones in 8 to 13. An edit to one half has to be repeated in the other.
const ToolPicture kMirrorLeftRightPicture(kMirrorLeftRightRows,
                                          int32(sizeof(kMirrorLeftRightRows) /
                                                sizeof(kMirrorLeftRightRows[0])));
// Here the centre line is row 7 and row r mirrors row 14 - r, so row 1 answers row 13.
const ToolPicture kMirrorTopBottomPicture(kMirrorTopBottomRows,
                                          int32(sizeof(kMirrorTopBottomRows) /
                                                sizeof(kMirrorTopBottomRows[0])));
// Only 11 by 11 cells, where the others are 16 by 16. It needs no padding, because ToolButton
// centres a picture by its own width and height.
const ToolPicture kMakeMaskPicture(kMakeMaskRows,
                                   int32(sizeof(kMakeMaskRows) / sizeof(kMakeMaskRows[0])));

// Takes the first row as the measure for all, so the rows of a picture must be equally long. Draw
// follows each row to its own end, and a longer one would reach beyond the width that the button
// centres by.
int32 ToolPicture::Width() const
{
    // The test keeps a picture without rows from reading fRows[0]; its width is 0.
    return fHeight > 0 ? int32(strlen(fRows[0])) : 0;
}

// Goes through each row from left to right in runs of equal characters, and turns each run that
// has a colour into one filled rectangle, one pixel high. Nothing is drawn for the other runs, so
// the caller must have painted the background first.
void ToolPicture::Draw(BView* view, BPoint leftTop, bool enabled) const
{
    // Kept because each coloured run below sets the view's high colour; the last line puts it back
    // for the caller.
    const rgb_color high = view->HighColor();
    for (int32 y = 0; y < fHeight; y++) {
        const char* row = fRows[y];
        // Runs of one colour go as one rectangle.
        for (int32 x = 0; row[x] != '\0';) {
            // The run cannot pass the end of the string: row[x] is not the terminator here, so the
            // terminator differs from it and stops the loop. In the pencil's first row the runs
            // are ten dots, three 'K' and three dots, which makes a single rectangle.
            int32 end = x + 1;
            while (row[end] == row[x])
                end++;
            rgb_color color;
            // The colour has a value only when ColorOf returns true, so it must not be read
            // outside this branch. Fading comes before the match to the screen's colours, so that
            // the faded shade is the one matched.
            if (ColorOf(row[x], color)) {
                // As every fixed colour of a view, the one the screen shows.
                view->SetHighColor(lib_nearest_system_color(enabled ? color : Faded(color)));
                // Both edges of a BRect are included, hence end - 1: a run from 10 with its end at
                // 13 fills pixels 10 to 12. Equal top and bottom give a height of one pixel.
                view->FillRect(BRect(leftTop.x + float(x), leftTop.y + float(y),
                                     leftTop.x + float(end - 1), leftTop.y + float(y)));
            }
            // Skips the whole run, drawn or not. As end is at least x + 1, the loop moves on each
            // time.
            x = end;
        }
    }
    view->SetHighColor(high);
}
