// The content of the cursor edit window: the name entry, the image and mask editors with their
// buttons, the options that test the cursor as the pointer, toggle painted cells and pick the
// hot spot, and to the right the drawing tools and the cursor's preview.
#pragma once

#include <functional>

#include "editor/CursorNameEntry.h"
#include "editor/ToolBar.h"
#include "model/CursorBlock.h"
#include "platform/interface/BView.h"

class BBox;
class BButton;
class BCheckBox;
class BitmapEditView;
class BStringView;
class CursorPreview;
class ToolButton;
class ToolTipView;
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
    // The tool that both editors draw with, and the mirror options that repeat what the pencil,
    // the line and the shapes draw about the centre lines; the tool bar shows them.
    void ChooseTool(const DrawingTool& tool);
    DrawingTool Tool() const { return fTool; }
    void MirrorLeftRight(const bool& on);
    bool MirrorLeftRight() const { return fMirrorLeftRight; }
    void MirrorTopBottom(const bool& on);
    bool MirrorTopBottom() const { return fMirrorTopBottom; }
    // Changes the whole cursor (both planes and the hot spot) and shows it at once in both
    // editors, the preview and, with "Test" on, the pointer.
    void TransformCursor(const std::function<void(CursorBlock&)>& transform);
    // The preview takes the cursor as the editors hold it now.
    void UpdatePreview();
    // The planes were replaced as a whole (Undo, Redo): with "Test" on, the pointer and the
    // painting editors' view cursor show the cursor as it is now.
    void CursorChanged();
    // Called when the name entry loses the focus.
    void SetRenameHook(std::function<void()> hook);

    BitmapEditView* ImageEditor() const { return fImage; }
    BitmapEditView* MaskEditor() const { return fMask; }
    LibEditEntry* NameEntry() const { return fName; }
    CursorPreview* Preview() const { return fPreview; }
    BCheckBox* TestBox() const { return fTest; }
    BButton* SizeButton() const { return fSize; }

private:
    // The block of the planes as they are now, into the test block.
    void ComposeTestBlock();
    // The editors' view cursors as both boxes ask: the cross-hair for the image editor while
    // it picks the hot spot, else the cursor under test while "Test" is on, else the pencil.
    void UpdateViewCursors();
    // Both editors and the tool bar follow the mirror options.
    void ShowMirrors();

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
    BButton* fSize;
    int32 fTestSize;
    BCheckBox* fToggle;
    BCheckBox* fHotSpot;
    ToolButton* fMakeMask;
    BStringView* fToolsText;
    ToolBar* fToolBar;
    BStringView* fPreviewText;
    CursorPreview* fPreview;
    ToolTipView* fToolTip;
    DrawingTool fTool;
    bool fMirrorLeftRight;
    bool fMirrorTopBottom;
    rgb_color fSwatchColor;
    CursorBlock fTestBlock;
};
