// The export panel and the export.
#include "document/ExportPanel.h"

#include <cerrno>
#include <cstdlib>

#include "platform/app/BMessage.h"
#include "platform/app/BMessenger.h"
#include "platform/interface/BWindow.h"
#include "platform/storage/BPath.h"
#include "platform/storage/entry_paths.h"
#include "platform/tracker/BFilePanel.h"

namespace {

// Builds the save panel for an export, turns its reply into a format, a path and writer options,
// and hands the cursors on to CursorWriter. The field names below link the two halves: Make labels
// its choices with them and ReadChoices looks them up in the message. A format travels as its
// index in Formats(), so menu and reply depend on that one order. ReadChoices runs while the panel
// still shows, through the check set in Make, and again in Read on the reply, so both apply the
// same rules.
const char* const kFormatField = "format";
const char* const kSizesField = "sizes";
const char* const kDelayField = "delay";

// The extension of each format's files, without its dot; Xcursor files and themes have none.
const char* Extension(CursorFormat format)
{
    switch (format) {
    case CursorFormat::kPng:
        return "png";
    case CursorFormat::kXbm:
        return "xbm";
    case CursorFormat::kCur:
        return "cur";
    case CursorFormat::kAni:
        return "ani";
    default:
        return "";
    }
}

// Joins the default sizes in the form that ReadChoices parses back: 16 and 32 give "16, 32", and
// no sizes give an empty text.
std::string SizesText(CursorFormat format)
{
    std::string text;
    for (uint32 size : CursorWriter::DefaultSizes(format))
        text += (text.empty() ? "" : ", ") + std::to_string(size);
    return text;
}

} // namespace

const char* const ExportPanel::kSelectFirst =
    "Select the cursor to export first. A cursor theme and a Windows animated cursor take the "
    "whole document.";

const std::vector<CursorFormat>& ExportPanel::Formats()
{
    static const std::vector<CursorFormat> formats = {CursorFormat::kXcursor, CursorFormat::kTheme,
                                                      CursorFormat::kPng,     CursorFormat::kXbm,
                                                      CursorFormat::kCur,     CursorFormat::kAni};
    return formats;
}

bool ExportPanel::WritesDocument(CursorFormat format)
{
    return format == CursorFormat::kTheme || format == CursorFormat::kAni;
}

BFilePanel* ExportPanel::Make(const BMessenger& target, const BMessage& reply,
                              const entry_ref* folder, const std::string& name, CursorFormat format,
                              const std::function<bool()>& selected)
{
    BMessenger messenger(target);
    BMessage message(reply);
    BFilePanel* panel = new BFilePanel(B_SAVE_PANEL, &messenger, folder, B_FILE_NODE, false,
                                       &message, nullptr, false, true);
    // A window may be changed only while it is locked; without the lock the panel just keeps its
    // own title.
    if (panel->Window()->Lock()) {
        panel->Window()->SetTitle("Export");
        panel->Window()->Unlock();
    }

    BFilePanel::SaveChoice formats;
    formats.name = kFormatField;
    formats.label = "Format:";
    BFilePanel::SaveChoice sizes;
    sizes.name = kSizesField;
    sizes.label = "Sizes:";
    sizes.menu = kFormatField;
    BFilePanel::SaveChoice delay;
    delay.name = kDelayField;
    delay.label = "Delay (ms):";
    delay.menu = kFormatField;
    // Each pass adds one entry to every per-option list, so index i means the same format in all
    // of them. folderOptions holds indexes instead: the theme stands second in Formats(), so it
    // receives 1.
    for (size_t i = 0; i < Formats().size(); i++) {
        const CursorFormat each = Formats()[i];
        formats.options.push_back(cursor_format_label(each));
        formats.extensions.push_back(Extension(each));
        if (each == CursorFormat::kTheme)
            formats.folderOptions.push_back(int32(i));
        if (each == format)
            formats.selected = int32(i);
        sizes.textForOption.push_back(SizesText(each));
        delay.textForOption.push_back(each == CursorFormat::kAni ? "100" : "");
    }
    panel->AddSaveChoice(formats);
    panel->AddSaveChoice(sizes);
    panel->AddSaveChoice(delay);
    // Sizes and delays that cannot be used are told while the panel still shows.
    panel->SetSaveChoicesCheck(
        [selected](const std::string&, std::string&, const BMessage& choices, std::string& reason) {
            // The parsed values are dropped here, as only the verdict and the reason count. The
            // check runs after Make has returned, so it holds its own copy of selected; whatever
            // that function refers to must live as long as the panel can call it.
            CursorFormat chosen;
            CursorWriter::Options options;
            if (!ReadChoices(choices, chosen, options, reason))
                return false;
            // Asked last, so a bad size or delay is reported before a missing selection.
            if (!WritesDocument(chosen) && !selected()) {
                reason = kSelectFirst;
                return false;
            }
            return true;
        });
    const char* extension = Extension(format);
    panel->SetSaveText((extension[0] != '\0' ? name + "." + extension : name).c_str());
    return panel;
}

bool ExportPanel::ReadChoices(const BMessage& choices, CursorFormat& format,
                              CursorWriter::Options& options, std::string& error)
{
    // A missing field gives -1 and fails the same test as an index past the end.
    const int32 index = choices.GetInt32(kFormatField, -1);
    if (index < 0 || size_t(index) >= Formats().size()) {
        error = "Choose a format to export to.";
        return false;
    }
    format = Formats()[size_t(index)];
    // Drops whatever the caller's options held. From here on a failure leaves format and options
    // partly filled, so they count only when the result is true.
    options = CursorWriter::Options();
    const std::string sizes = choices.GetString(kSizesField, "");
    size_t at = 0;
    while (at < sizes.size()) {
        // Any run of spaces and commas separates two numbers, so "16,, 32" gives 16 and 32, and a
        // text of separators alone gives no sizes.
        while (at < sizes.size() && (sizes[at] == ' ' || sizes[at] == ','))
            at++;
        if (at >= sizes.size())
            break;
        char* end = nullptr;
        errno = 0;
        const unsigned long size = strtoul(sizes.c_str() + at, &end, 10);
        const size_t next = size_t(end - sizes.c_str());
        // "abc" stops where it started, "16px" stops at a character that is no separator, and an
        // overflow shows in errno, which is why it is cleared before each number. The limit also
        // catches "-5", which strtoul wraps to a huge value, and keeps the cast to uint32 exact.
        if (next == at || errno != 0 || size > 100000 ||
            (next < sizes.size() && sizes[next] != ' ' && sizes[next] != ',')) {
            error = "The sizes are numbers of pixels separated by commas, such as \"16, 32\".";
            return false;
        }
        options.sizes.push_back(uint32(size));
        at = next;
    }
    // Receives the sizes the writer settles on and is then dropped: the call is made for its
    // verdict, and options keeps the sizes as typed.
    std::vector<uint32> checked;
    if (CursorWriter::Sizes(format, options, checked, error) != B_OK) {
        // Makes a sentence of the writer's message, so "size too large" becomes "Size too large.";
        // an empty one has no last or first character to touch.
        if (!error.empty() && error.back() != '.')
            error += ".";
        if (!error.empty())
            error[0] = char(toupper(static_cast<unsigned char>(error[0])));
        return false;
    }
    if (format == CursorFormat::kAni) {
        // A missing field counts as 100, but a field that is there and empty is refused below.
        const std::string delay = choices.GetString(kDelayField, "100");
        char* end = nullptr;
        errno = 0;
        const unsigned long milliseconds = strtoul(delay.c_str(), &end, 10);
        // strtoul would skip leading blanks and accept a sign, so the first character must itself
        // be a digit: " 50" and "+50" are refused, and "50ms" fails because text is left over.
        if (delay.empty() || *end != '\0' || errno != 0 || milliseconds < 1 ||
            milliseconds > 60000 || delay[0] < '0' || delay[0] > '9') {
            error = "The delay is a whole number of milliseconds from 1 to 60000.";
            return false;
        }
        options.delay = uint32(milliseconds);
    }
    return true;
}

bool ExportPanel::Read(const BMessage& reply, CursorFormat& format, std::string& path,
                       CursorWriter::Options& options, std::string& error)
{
    entry_ref folder;
    const char* name = nullptr;
    std::string folderPath;
    if (reply.FindRef("directory", &folder) != B_OK || reply.FindString("name", &name) != B_OK ||
        name == nullptr || get_path_for_ref(&folder, &folderPath) != B_OK) {
        error = "The folder chosen is gone.";
        return false;
    }
    // The root already ends in its slash: "/" and "a.png" give "/a.png", while "/home" gives
    // "/home/a.png".
    path = folderPath == "/" ? "/" + std::string(name) : folderPath + "/" + name;
    return ReadChoices(reply, format, options, error);
}

status_t ExportPanel::Export(CursorFormat format, const std::string& path,
                             const std::vector<FileCursor>& cursors,
                             const CursorWriter::Options& options, std::string& error,
                             std::vector<std::string>& warnings)
{
    return CursorWriter::WriteChecked(format, path.c_str(), cursors, options, error, &warnings);
}
