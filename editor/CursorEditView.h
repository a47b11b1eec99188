// The content of the cursor edit window: the name entry, the image and mask editors with their
// buttons, and the options that test the cursor as the pointer, toggle painted cells and pick
// the hot spot.
#pragma once

#include "model/CursorBlock.h"
#include "platform/interface/BView.h"

class BBox;
class BButton;
class BCheckBox;
class BitmapEditView;
class BStringView;
class LibEditEntry;
class LibEditFrame;

class CursorEditView : public BView
{
public:
    explicit CursorEditView(BRect frame);
    ~CursorEditView() override;

    // The panel, the two swatches while "Test" is on, and a black frame around each editor.
    void Draw(BRect update) override;
    // With "Test" on, entering the view puts the cursor as drawn now on the pointer.
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    // The "Size" button's clicks come to the view itself.
    void AttachedToWindow() override;
    void MessageReceived(BMessage* message) override;

    // Follows the "Test" box: on, the cursor as drawn becomes the pointer and the painting
    // editors' view cursor, shown at the test size; off, they get the pencil back and the
    // pointer the hand, at the interface scale.
    void TestCursor();
    // The size the cursor is tried at: each of its pixels a block of so many screen pixels
    // across and down (1 to 3, or to the interface scale where that is larger; at first the
    // interface scale, as the desktop's own pointers). "Size" steps through them.
    int32 TestSize() const { return fTestSize; }
    void SetTestSize(int32 size);
    // Follows the "Edit Hot Spot" box: on, the mask editor and its buttons step aside and the
    // image editor picks the hot spot, with the cross-hair as its view cursor.
    void EditHotSpot();
    // Focuses the name entry; the names "HAND" and "IBEAM" load the platform's own cursors.
    void MakeNameFocus();
    // Both editors follow the "Toggle Selection" box.
    void ToggleSelection();
    // ">": the image's cells become the mask's.
    void CopyImageToMask();
    void ClearImage();
    void ClearMask();

    BitmapEditView* ImageEditor() const { return fImage; }
    BitmapEditView* MaskEditor() const { return fMask; }
    LibEditEntry* NameEntry() const { return fName; }
    BCheckBox* TestBox() const { return fTest; }
    BButton* SizeButton() const { return fSize; }

private:
    // The block of the planes as they are now, into the test block.
    void ComposeTestBlock();
    // The editors' view cursors as both boxes ask: the cross-hair for the image editor while
    // it picks the hot spot, else the cursor under test while "Test" is on, else the pencil.
    void UpdateViewCursors();

    LibEditEntry* fName;
    LibEditFrame* fNameFrame;
    BStringView* fImageText;
    BitmapEditView* fImage;
    BStringView* fMaskText;
    BitmapEditView* fMask;
    BButton* fCopy;
    BButton* fImageClear;
    BButton* fMaskClear;
    BBox* fOptions;
    BCheckBox* fTest;
    BButton* fSize;
    int32 fTestSize;
    BCheckBox* fToggle;
    BCheckBox* fHotSpot;
    rgb_color fSwatchColor;
    CursorBlock fTestBlock;
};
