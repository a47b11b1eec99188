// The SDL 2 program that the README shows as the first use of a generated header: the README
// holds it exactly as docs/examples/sdl-cursor.c does, and it builds, with the command it gives,
// against the header that the header tool writes for a document with a Pencil cursor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "../document/TempFolder.h"
#include "model/CursorBlocks.h"

namespace {

const std::string kExample = TALLIS_SOURCE_DIR "/docs/examples/sdl-cursor.c";

// Runs a shell command in the folder; its exit status, with what it printed.
int RunIn(const TempFolder& folder, const std::string& command, std::string* output)
{
    const std::string printed = folder.Join("printed");
    const int status =
        system(("cd '" + folder.Path() + "' && (" + command + ") >'" + printed + "' 2>&1").c_str());
    *output = TempFolder::ReadFile(printed);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ReadmeExample, TheReadmeShowsTheSdlProgramAsItIs)
{
    const std::string example = TempFolder::ReadFile(kExample);
    ASSERT_FALSE(example.empty()) << kExample;
    const std::string readme = TempFolder::ReadFile(TALLIS_SOURCE_DIR "/README.md");
    EXPECT_NE(std::string::npos, readme.find("```c\n" + example + "```\n"))
        << "README.md does not show docs/examples/sdl-cursor.c as it is";
}

TEST(ReadmeExample, TheSdlProgramBuildsAgainstAGeneratedHeader)
{
    std::string output;
    TempFolder folder;
    if (RunIn(folder, "pkg-config --exists sdl2", &output) != 0)
        GTEST_SKIP() << "SDL 2's development files are not installed (libsdl2-dev)";
    std::string document("1.0.0\0\0\0\0\0", 10);
    std::string name("Pencil");
    name.resize(31, '\0');
    document += name + std::string(reinterpret_cast<const char*>(PencilCursor.Data()), 68);
    TempFolder::WriteFile(folder.Join("my-cursors.tals"), document);
    ASSERT_EQ(0, RunIn(folder, "'" TALLIS_HEADER_TOOL "' my-cursors.tals", &output)) << output;
    TempFolder::WriteFile(folder.Join("sdl-cursor.c"), TempFolder::ReadFile(kExample));

    // The command of the example's own comment, with every warning made an error.
    ASSERT_EQ(0, RunIn(folder,
                       "cc -Wall -Wextra -Werror sdl-cursor.c -o sdl-cursor "
                       "$(pkg-config --cflags --libs sdl2)",
                       &output))
        << output;
    EXPECT_EQ("", output);
    EXPECT_EQ(0, RunIn(folder, "test -x sdl-cursor", &output));
}

} // namespace
