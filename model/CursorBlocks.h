// The cursor data blocks that the program itself shows: the spinning wheel while a document
// loads, and the pencil and hot-spot cross over the editor.
#pragma once

#include "model/CursorBlock.h"

extern const CursorBlock Spinwheel0;
extern const CursorBlock Spinwheel45;
extern const CursorBlock Spinwheel90;
extern const CursorBlock Spinwheel135;
extern const CursorBlock HotSpotCursor;
extern const CursorBlock PencilCursor;
