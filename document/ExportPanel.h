// The save panel of Export...: where to write, in which format (Xcursor, cursor theme, PNG, XBM,
// Windows cursor, Windows animated cursor), and at which sizes and delay where they apply; and
// the export itself, once the panel has answered.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "formats/CursorFormat.h"
#include "formats/CursorWriter.h"
#include "formats/FileCursor.h"
#include "platform/support/SupportDefs.h"

class BFilePanel;
class BMessage;
class BMessenger;
struct entry_ref;

class ExportPanel
{
public:
    // The formats of the menu, in its order.
    static const std::vector<CursorFormat>& Formats();

    // A save panel that replies to target with reply (which keeps its own fields), in the
    // folder (null: the panel's default), with the name proposed for the format. selected
    // says, in the panel's thread, whether the document has a cursor selected: a format of
    // one cursor is refused in the panel without one.
    static BFilePanel* Make(const BMessenger& target, const BMessage& reply,
                            const entry_ref* folder, const std::string& name, CursorFormat format,
                            const std::function<bool()>& selected);
    // What a format of one cursor says when no cursor is selected.
    static const char* const kSelectFirst;

    // Whether the format writes the whole document (a theme, an animation) rather than the
    // selected cursor.
    static bool WritesDocument(CursorFormat format);

    // What the panel's reply asks for: the format, the path and the writer's options. False,
    // with the reason in one sentence, for sizes or a delay that cannot be used.
    static bool Read(const BMessage& reply, CursorFormat& format, std::string& path,
                     CursorWriter::Options& options, std::string& error);

    // Writes the cursors and reads them back (CursorWriter::WriteChecked).
    static status_t Export(CursorFormat format, const std::string& path,
                           const std::vector<FileCursor>& cursors,
                           const CursorWriter::Options& options, std::string& error,
                           std::vector<std::string>& warnings);

private:
    static bool ReadChoices(const BMessage& choices, CursorFormat& format,
                            CursorWriter::Options& options, std::string& error);
};
