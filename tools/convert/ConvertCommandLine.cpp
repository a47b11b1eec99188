// Reading tallis-convert's command line.
#include "tools/convert/ConvertCommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "formats/CursorWriter.h"

// Turns the program's arguments into the fields of a ConvertCommandLine, in two stages. A loop
// takes the arguments one at a time, and the checks after it need the whole line, since options
// may come in any order. The format is settled first among those that depend on it, because sizes,
// animation, delay and theme are each judged against it. The first mistake ends the reading with
// its reason in error, and fields filled until then keep their values.
const char* const ConvertCommandLine::kUsage =
    "usage: tallis-convert INPUT... -o OUTPUT [--format F] [--cursor NAME] [--sizes N,N,...]\n"
    "                      [--animate] [--delay MS] [--theme NAME]\n"
    "Converts cursors between Tallis documents and the cursor formats of other systems.\n"
    "Inputs are recognised by their contents: documents, PNG, XBM, Xcursor, .cur and .ani.\n"
    "  -o OUTPUT        the file (or, for a theme, the folder) to write\n"
    "  --format F       tals, header, png, xbm, xcursor, theme, cur or ani; else the format\n"
    "                   of OUTPUT's extension (.tals, .h, .png, .xbm, .cur, .ani)\n"
    "  --cursor NAME    the cursor to write, where the inputs hold several\n"
    "  --sizes N,N,...  the sizes in pixels, multiples of 16 (xcursor, theme: 16,32,48,64;\n"
    "                   png, cur, ani: 32; xbm: 16)\n"
    "  --animate        every input cursor, in order, a frame of one xcursor or ani\n"
    "  --delay MS       milliseconds each frame shows (default 100)\n"
    "  --theme NAME     the theme's name (default the folder's name)\n";

namespace {

// A whole positive decimal number of at most max, nothing else.
bool ParseNumber(const char* text, uint32 max, uint32& value)
{
    // strtoul would itself accept leading spaces and a sign, and would turn "-1" into a huge
    // number. Asking for a digit first refuses those, and an empty text too.
    if (text[0] < '0' || text[0] > '9')
        return false;
    // strtoul reports overflow through errno but does not clear it on success, so an older error
    // would otherwise look like one of its own.
    errno = 0;
    char* end = nullptr;
    const unsigned long number = strtoul(text, &end, 10);
    // A stop before the terminator means trailing text, as in "32px". As max is a uint32, the
    // bound also keeps the cast below from losing bits.
    if (errno != 0 || *end != '\0' || number == 0 || number > max)
        return false;
    value = uint32(number);
    return true;
}

// Appends to sizes, so the caller clears it first. On failure the numbers before the bad item have
// already been added.
bool ParseSizes(const std::string& text, std::vector<uint32>& sizes, std::string& error)
{
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // Without a further comma the length is larger than what is left, and substr stops at the
        // end. "16,32" gives "16" with the comma at 2, then "32" from 3 on.
        const std::string item = text.substr(start, comma - start);
        uint32 size = 0;
        // This limit only bounds the number; whether a size suits the format is checked in Parse,
        // once the format is known.
        if (!ParseNumber(item.c_str(), 100000, size)) {
            error = "--sizes takes numbers separated by commas, not '" + text + "'";
            return false;
        }
        sizes.push_back(size);
        if (comma == std::string::npos)
            return true;
        // After a trailing comma start equals the text's length, which find and substr accept. The
        // item is then empty and ParseNumber refuses it.
        start = comma + 1;
    }
}

// Decides both whether --animate is accepted and whether --delay is.
bool Animates(CursorFormat format)
{
    return format == CursorFormat::kXcursor || format == CursorFormat::kAni;
}

} // namespace

bool ConvertCommandLine::Parse(int argc, const char* const* argv, std::string& error)
{
    bool outputGiven = false;
    bool formatGiven = false;
    bool sizesGiven = false;
    bool themeGiven = false;
    bool optionsEnded = false;
    for (int i = 0; i < argc; i++) {
        const std::string argument = argv[i];
        // Tested before any option, so that after "--" even "--help" is an input. A lone "-" and
        // an empty argument count as inputs as well.
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            inputs.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Returns true with the rest unread and no check made, so the caller must look at help
        // before using the other fields.
        if (argument == "-h" || argument == "--help") {
            help = true;
            return true;
        }
        if (argument == "--animate") {
            animate = true;
            continue;
        }
        // Options with a value take it as the next argument or after '='.
        std::string option = argument;
        std::string value;
        bool hasValue = false;
        const size_t equals = argument.find('=');
        // Only long options split, at the first '=', so a value may itself hold one:
        // "--format=png" becomes "--format" and "png". "-o=x" stays whole and is refused as
        // unknown.
        if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            option = argument.substr(0, equals);
            value = argument.substr(equals + 1);
            hasValue = true;
        }
        static const char* const kWithValue[] = {"-o",      "--output", "--format", "--cursor",
                                                 "--sizes", "--delay",  "--theme"};
        bool known = false;
        for (const char* name : kWithValue)
            known = known || option == name;
        if (!known) {
            error = "unknown option '" + argument + "'";
            return false;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                error = option + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like: "-o --animate" names an output
            // called "--animate". Advancing i keeps the loop from reading it again.
            value = argv[++i];
        }
        if (option == "-o" || option == "--output") {
            // A second output is a mistake, whereas for the other options with a value the last
            // one given wins.
            if (outputGiven || value.empty()) {
                error = outputGiven ? "only one output may be given" : "the output is empty";
                return false;
            }
            output = value;
            outputGiven = true;
        } else if (option == "--format") {
            format = cursor_format_from_name(value.c_str());
            if (format == CursorFormat::kUnknown) {
                error = "unknown format '" + value +
                        "' (tals, header, png, xbm, xcursor, theme, cur or ani)";
                return false;
            }
            formatGiven = true;
        } else if (option == "--cursor") {
            cursor = value;
            cursorGiven = true;
        } else if (option == "--sizes") {
            // A repeated --sizes replaces the earlier list instead of adding to it.
            sizes.clear();
            if (!ParseSizes(value, sizes, error))
                return false;
            sizesGiven = true;
        } else if (option == "--delay") {
            if (!ParseNumber(value.c_str(), 60000, delay)) {
                error = "--delay takes milliseconds from 1 to 60000, not '" + value + "'";
                return false;
            }
            delayGiven = true;
        } else {
            // Only --theme is left here, because names outside kWithValue were refused above. An
            // option added to that list needs its own branch before this one.
            theme = value;
            themeGiven = true;
        }
    }
    if (inputs.empty()) {
        error = "no input was given";
        return false;
    }
    if (!outputGiven) {
        error = "no output was given (-o OUTPUT)";
        return false;
    }
    // An explicit --format wins, and the extension is then not looked at.
    if (!formatGiven) {
        format = cursor_format_from_extension(output.c_str());
        if (format == CursorFormat::kUnknown) {
            error = "the format of '" + output +
                    "' is not known by its extension: give it with --format";
            return false;
        }
    }
    if (sizesGiven) {
        if (format == CursorFormat::kDocument || format == CursorFormat::kHeader) {
            error = std::string("--sizes does not apply to ") + cursor_format_name(format);
            return false;
        }
        // The writer's own rules judge the sizes. Only the status and the error text are used: the
        // list it fills is dropped, and sizes stays as it was typed.
        CursorWriter::Options options;
        options.sizes = sizes;
        std::vector<uint32> checked;
        if (CursorWriter::Sizes(format, options, checked, error) != B_OK)
            return false;
    }
    if (animate && !Animates(format)) {
        error = "--animate makes an xcursor or ani file, not " +
                std::string(cursor_format_name(format));
        return false;
    }
    if (animate && cursorGiven) {
        error = "--animate writes every cursor: it takes no --cursor";
        return false;
    }
    if (delayGiven && !Animates(format)) {
        error = "--delay applies to xcursor and ani files only";
        return false;
    }
    if (themeGiven && format != CursorFormat::kTheme) {
        error = "--theme applies to the theme format only";
        return false;
    }
    // Only a name given as empty is refused; without --theme the field is empty too.
    if (themeGiven && theme.empty()) {
        error = "the theme's name is empty";
        return false;
    }
    return true;
}
