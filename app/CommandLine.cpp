// The program's command line.
#include "app/CommandLine.h"

#include <cerrno>
#include <cstring>

#include "about/LibHelp.h"
#include "platform/storage/entry_paths.h"

#include "TallisConfig.h"

namespace {

// Writes the whole text and flushes it; false when any of it could not be written (a closed
// pipe, a full disk).
bool Write(FILE* file, const std::string& text)
{
    // fwrite may only fill the stream's buffer, so a full disk can first show in fflush; without
    // the flush here that failure would come after the result was returned. An empty text passes
    // with 0 == 0.
    return fwrite(text.data(), 1, text.size(), file) == text.size() && fflush(file) == 0 &&
           !ferror(file);
}

} // namespace

// Documents gather until the first option ends the reading: "a -h b" keeps a, sets kPrintHelp and
// never reads b, while "a -- -b" keeps both a and -b and still runs the program.
CommandLine::CommandLine(int argc, const char* const* argv) : fTask(kRunProgram)
{
    bool options = true;
    for (int i = 1; i < argc && argv[i] != nullptr; i++) {
        const std::string argument = argv[i];
        if (options && argument == "--") {
            options = false;
            continue;
        }
        // The size test lets a lone "-" and an empty argument through as documents.
        if (!options || argument.size() < 2 || argument[0] != '-') {
            std::string absolute;
            fDocuments.push_back(
                make_absolute_path(argument.c_str(), &absolute) == B_OK ? absolute : argument);
            continue;
        }
        if (argument == "-h" || argument == "--help") {
            fTask = kPrintHelp;
        } else if (argument == "-v" || argument == "--version") {
            fTask = kPrintVersion;
        } else {
            fTask = kRefuseOption;
            fRefused = argument;
        }
        // Stopping here keeps a later option from replacing the task or the refused name.
        return;
    }
}

int CommandLine::Answer(FILE* out, FILE* errors) const
{
    switch (fTask) {
    case kRunProgram:
        break;
    case kPrintHelp:
    case kPrintVersion:
        // The newline joins only the version, since + binds tighter than ?: and Help() ends with
        // its own.
        if (!Write(out, fTask == kPrintHelp ? Help() : Version() + "\n")) {
            // Saved first, because building the message and writing it may change errno.
            const int error = errno;
            Write(errors,
                  std::string("tallis: cannot write the answer: ") + strerror(error) + "\n");
            return 1;
        }
        return 0;
    case kRefuseOption:
        // The status stays 2 even when this text cannot be written.
        Write(errors, "tallis: unknown option '" + fRefused + "'\n" + Usage());
        return 2;
    }
    return 0;
}

std::string CommandLine::Usage()
{
    return "Usage: tallis [OPTION]... [FILE]...\n"
           "Draws 16 x 16 mouse cursors, keeps them in documents and generates C headers of "
           "them.\n"
           "Opens each FILE, or a new untitled document when none is named.\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "  -v, --version  print the version and exit\n"
           "  --             end the options: every later argument is a FILE\n";
}

std::string CommandLine::Help()
{
    return Usage() + "\nThe manual: " + LibHelp::FilePath(TALLIS_APP_NAME) + "\n";
}

std::string CommandLine::Version()
{
    return std::string(TALLIS_APP_NAME) + " " + std::to_string(TALLIS_VERSION_MAJOR) + "." +
           std::to_string(TALLIS_VERSION_MIDDLE) + "." + std::to_string(TALLIS_VERSION_MINOR);
}
