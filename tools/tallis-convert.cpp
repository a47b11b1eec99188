// tallis-convert: converts cursors between Tallis documents, C headers and the cursor formats
// that desktops, toolkits and browsers read (Xcursor files and themes, PNG, XBM, Windows .cur
// and .ani), checking every file it writes by reading it back.
#include <cstdio>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "document/CursorNaming.h"
#include "document/DocumentFormat.h"
#include "document/TallisIdentity.h"
#include "formats/CursorReader.h"
#include "formats/CursorWriter.h"
#include "tools/convert/ConvertCommandLine.h"
#include "tools/convert/DocumentOutput.h"

namespace {

// The run's outcome: a wrong command line, bad input or a failed write (nothing written, or the
// old file left as it was), success.
enum
{
    kSucceeded = 0,
    kFailed = 1,
    kUsage = 2,
};

int Usage(const std::string& reason)
{
    fprintf(stderr, "tallis-convert: %s\n%s", reason.c_str(), ConvertCommandLine::kUsage);
    return kUsage;
}

int Fail(const std::string& reason)
{
    fprintf(stderr, "tallis-convert: %s\n", reason.c_str());
    return kFailed;
}

void Warn(const std::string& warning)
{
    fprintf(stderr, "tallis-convert: warning: %s\n", warning.c_str());
}

// The names of the cursors, for a message: the first few, then how many more.
std::string Names(const std::vector<FileCursor>& cursors)
{
    const size_t kShown = 8;
    std::string names;
    for (size_t i = 0; i < cursors.size() && i < kShown; i++) {
        if (i > 0)
            names += ", ";
        names += "'" + cursors[i].name + "'";
    }
    if (cursors.size() > kShown)
        names += " and " + std::to_string(cursors.size() - kShown) + " more";
    return names;
}

bool HoldsOneImage(CursorFormat format)
{
    return format == CursorFormat::kPng || format == CursorFormat::kXbm ||
           format == CursorFormat::kCur;
}

bool Animates(CursorFormat format)
{
    return format == CursorFormat::kXcursor || format == CursorFormat::kAni;
}

// What the inputs give, each cursor named uniquely within the output, in the inputs' order.
struct Inputs
{
    std::vector<FileCursor> cursors;
    // The inputs that were animations, and how many inputs gave cursors.
    size_t animations = 0;
    size_t giving = 0;
};

bool ReadInputs(const std::vector<std::string>& paths, Inputs& inputs, std::string& error)
{
    std::set<std::string> taken;
    for (const std::string& path : paths) {
        CursorFileContents contents;
        std::string reason;
        if (CursorReader::Read(path.c_str(), contents, reason) != B_OK) {
            error = "cannot read '" + path + "': " + reason;
            return false;
        }
        for (const std::string& warning : contents.warnings)
            Warn(path + ": " + warning);
        if (contents.animated)
            inputs.animations++;
        if (!contents.cursors.empty())
            inputs.giving++;
        for (FileCursor& cursor : contents.cursors) {
            // Cursors from several files take their names as pasted cursors do.
            cursor.name = CursorNaming::Unique(
                cursor.name, DocumentFormat::kNameLength,
                [&taken](const std::string& name) { return taken.count(name) > 0; });
            taken.insert(cursor.name);
            inputs.cursors.push_back(cursor);
        }
    }
    return true;
}

int Convert(const ConvertCommandLine& line)
{
    Inputs inputs;
    std::string error;
    if (!ReadInputs(line.inputs, inputs, error))
        return Fail(error);
    std::vector<FileCursor> cursors = inputs.cursors;
    const CursorFormat format = line.format;
    const std::string output = line.output;

    if (line.cursorGiven) {
        std::vector<FileCursor> chosen;
        for (const FileCursor& cursor : cursors) {
            if (cursor.name == line.cursor)
                chosen.push_back(cursor);
        }
        if (chosen.empty())
            return Fail("no cursor is named '" + line.cursor + "'; the inputs hold " +
                        (cursors.empty() ? std::string("none") : Names(cursors)));
        cursors = chosen;
    }
    const bool emptyAllowed = format == CursorFormat::kDocument || format == CursorFormat::kHeader;
    if (cursors.empty() && !emptyAllowed)
        return Fail("the inputs hold no cursor to write");

    CursorWriter::Options options;
    options.sizes = line.sizes;
    options.delay = line.delay;
    options.themeName = line.theme;
    if (HoldsOneImage(format) && cursors.size() > 1)
        return Fail("a " + std::string(cursor_format_label(format)) +
                    " file holds one cursor, and the inputs hold " +
                    std::to_string(cursors.size()) + ": " + Names(cursors) +
                    "; choose one with --cursor");
    if (Animates(format) && cursors.size() > 1 && !line.animate) {
        // The frames of one animation go on as an animation, at their own pace unless told.
        if (inputs.animations == 1 && inputs.giving == 1) {
            options.useCursorDelays = !line.delayGiven;
        } else {
            return Fail("the inputs hold " + std::to_string(cursors.size()) +
                        " cursors: " + Names(cursors) +
                        "; give --animate to make them the frames of one animation, or "
                        "--cursor to choose one");
        }
    }

    status_t status;
    std::vector<std::string> warnings;
    if (format == CursorFormat::kDocument)
        status = DocumentOutput::WriteDocument(output.c_str(), cursors, error);
    else if (format == CursorFormat::kHeader)
        status = DocumentOutput::WriteHeader(output.c_str(), cursors, error);
    else
        status =
            CursorWriter::WriteChecked(format, output.c_str(), cursors, options, error, &warnings);
    for (const std::string& warning : warnings)
        Warn(output + ": " + warning);
    if (status != B_OK)
        return Fail("cannot write '" + output + "': " + error);
    return kSucceeded;
}

} // namespace

int main(int argc, char** argv)
{
    set_app_identity(tallis_identity());
    ConvertCommandLine line;
    std::string error;
    if (!line.Parse(argc - 1, argv + 1, error))
        return Usage(error);
    if (line.help) {
        fputs(ConvertCommandLine::kUsage, stdout);
        return kSucceeded;
    }
    try {
        return Convert(line);
    } catch (const std::bad_alloc&) {
        return Fail(std::string("cannot convert: ") + status_text(B_NO_MEMORY));
    }
}
