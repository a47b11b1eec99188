// The pictures of the edit window's tool buttons, pixel art of one character a pixel in the
// colours of the program's icons, and how a view draws one.
#pragma once

#include "platform/support/BPoint.h"
#include "platform/support/SupportDefs.h"

class BView;

class ToolPicture
{
public:
    // Rows of equal length, one character a pixel: '.' shows the face under the picture, the
    // other characters are colours of the program's icons (K black, W white, S shadow grey,
    // B blue; the pencil's yellows, wood, ferrule and eraser).
    constexpr ToolPicture(const char* const* rows, int32 height) : fRows(rows), fHeight(height) {}

    int32 Width() const;
    int32 Height() const { return fHeight; }
    // Draws the picture with its top left pixel at the point; a disabled one is greyed out.
    void Draw(BView* view, BPoint leftTop, bool enabled) const;

private:
    const char* const* fRows;
    int32 fHeight;
};

extern const ToolPicture kPencilPicture;
extern const ToolPicture kLinePicture;
extern const ToolPicture kRectanglePicture;
extern const ToolPicture kFilledRectanglePicture;
extern const ToolPicture kEllipsePicture;
extern const ToolPicture kFilledEllipsePicture;
extern const ToolPicture kFillPicture;
extern const ToolPicture kMirrorLeftRightPicture;
extern const ToolPicture kMirrorTopBottomPicture;
extern const ToolPicture kMakeMaskPicture;
