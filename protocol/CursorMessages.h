// The cursor document's messages: every code that the document windows, their cursor lists,
// the edit window, the animation dialog, the hot-spot comparison and the cursor application
// exchange, and the names of their fields.
#pragma once

#include "protocol/DocMessages.h"

// Plain integers grouped by thousands: 1000 the header, the 2000s the list's commands and
// news, the 3000s the edit hand-over and the Cursor menu, the 4000s the animation preview, the
// 5000s the hot-spot comparison. A message that names a document carries its id in
// msg::kFieldIndex.
namespace msg {

// Generate in the File menu, to the document window.
inline constexpr uint32 kGenerate = 1000;
// Import... and Export... in the File menu, to the document window, and the replies of their
// panels: the files to import ("refs"), and where and how to export ("directory", "name" and
// the export panel's choices).
inline constexpr uint32 kImport = 1001;
inline constexpr uint32 kExport = 1002;
inline constexpr uint32 kImportChosen = 1003;
inline constexpr uint32 kExportChosen = 1004;

// The cursor copied or cut, from the document window to the application, which keeps it as
// the cursor buffer: "index", "item", "name", the block's header fields and its planes in
// "image" and "mask".
inline constexpr uint32 kCopyBuffer = 2000;
// The Edit menu, to the document window. Paste goes on to the application with "index", and
// the application pastes its buffer into that window.
inline constexpr uint32 kCut = 2001;
inline constexpr uint32 kCopy = 2002;
inline constexpr uint32 kPaste = 2003;
inline constexpr uint32 kDuplicate = 2004;
// Undo and Redo at the top of the Edit menu, to the document window.
inline constexpr uint32 kUndo = 2005;
inline constexpr uint32 kRedo = 2006;

// The cursor list, to its document window.
inline constexpr uint32 kSelectionChanged = 2100;
inline constexpr uint32 kItemInvoked = 2101;
inline constexpr uint32 kItemReordered = 2102;

// The Cursor menu's Edit..., to the document window, which asks the application to edit the
// cursor: "index", "item" (the list index, -1 for a new cursor), "name", and for an existing
// cursor "serial".
inline constexpr uint32 kEdit = 3000;
// Create... and Delete in the Cursor menu, to the document window.
inline constexpr uint32 kCreate = 3001;
inline constexpr uint32 kDelete = 3002;
// The edit window, to the application, as the user closes it.
inline constexpr uint32 kEditClosed = 3003;
// Animate... in the Cursor menu, to the document window.
inline constexpr uint32 kAnimate = 3004;
// Closing while the edit window edits a cursor of this document: the window asks the
// application how the edit stands (3005, "index"); the application answers with 3006
// ("changed": the edit counts as a change of the document). "Save" then asks the application
// to take the edit back (3007, "index"), which answers with 3008: save, then close.
inline constexpr uint32 kCloseWithEditAsked = 3005;
inline constexpr uint32 kCloseWithEdit = 3006;
inline constexpr uint32 kTakeBackEdit = 3007;
inline constexpr uint32 kSaveAndClose = 3008;
// Compare Hot Spots... in the Cursor menu, to the document window.
inline constexpr uint32 kCompareHotSpots = 3009;

// The animation dialog, to its document window: Cancel; the main button, Animate or Halt
// ("run", "cycle"); the dialog gaining or losing the front ("resume").
inline constexpr uint32 kAnimateCancel = 4000;
inline constexpr uint32 kAnimateToggle = 4001;
inline constexpr uint32 kAnimateActivated = 4002;

// Within the comparison window: a click on a legend row ("item", the cursor's index) and the
// "Switch by time" box.
inline constexpr uint32 kCompareToggle = 5000;
inline constexpr uint32 kCompareTimed = 5001;

// int32: the cursor's index in its document's list, -1 for a new cursor; in the comparison,
// its index there.
inline constexpr const char* kFieldItem = "item";
// int64: the serial number of the edited cursor (CursorListItem::Serial).
inline constexpr const char* kFieldSerial = "serial";
// string: the cursor's name.
inline constexpr const char* kFieldName = "name";
// The cursor buffer's planes, in the cursor block's message form.
inline constexpr const char* kFieldImage = "image";
inline constexpr const char* kFieldMask = "mask";
// bool: the edit counts as a change of its document.
inline constexpr const char* kFieldChanged = "changed";
// bool: the animation runs; float: the seconds from one cursor to the next.
inline constexpr const char* kFieldRun = "run";
inline constexpr const char* kFieldCycle = "cycle";
// bool: the preview plays on (the dialog came to the front while it runs); false pauses it.
inline constexpr const char* kFieldResume = "resume";

} // namespace msg
