// The cursor data blocks that the program itself shows: the spinning wheel while a document
// loads, and the pencil and hot-spot cross over the editor.
#pragma once

extern const unsigned char Spinwheel0[68];
extern const unsigned char Spinwheel45[68];
extern const unsigned char Spinwheel90[68];
extern const unsigned char Spinwheel135[68];
extern const unsigned char HotSpotCursor[68];
extern const unsigned char PencilCursor[68];
