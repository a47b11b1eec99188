// The content of the cursor edit window: the name entry, the image and mask editors with their
// buttons, and the options that test the cursor as the pointer, toggle painted cells and pick
// the hot spot.
#pragma once

#include <functional>

#include "editor/CursorNameEntry.h"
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

    // Follows the "Test" box: on, the cursor as drawn becomes the pointer and the painting
    // editors' view cursor; off, they get the pencil back and the pointer the hand.
    void TestCursor();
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
    // The planes were replaced as a whole (Undo, Redo): with "Test" on, the pointer and the
    // painting editors' view cursor show the cursor as it is now.
    void CursorChanged();
    // Called when the name entry loses the focus.
    void SetRenameHook(std::function<void()> hook);

    BitmapEditView* ImageEditor() const { return fImage; }
    BitmapEditView* MaskEditor() const { return fMask; }
    LibEditEntry* NameEntry() const { return fName; }
    BCheckBox* TestBox() const { return fTest; }

private:
    // The block of the planes as they are now, into the test block.
    void ComposeTestBlock();
    // The editors' view cursors as both boxes ask: the cross-hair for the image editor while
    // it picks the hot spot, else the cursor under test while "Test" is on, else the pencil.
    void UpdateViewCursors();

    CursorNameEntry* fName;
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
    BCheckBox* fToggle;
    BCheckBox* fHotSpot;
    rgb_color fSwatchColor;
    CursorBlock fTestBlock;
};
