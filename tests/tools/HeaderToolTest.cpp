// The command-line header tool: its outputs, its exit status and its one-line reasons.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../document/TempFolder.h"
#include "model/CursorBlocks.h"

namespace {

struct ToolRun
{
    int status;
    std::string error;
};

ToolRun Tool(const TempFolder& folder, const std::string& arguments)
{
    const std::string errors = folder.Join("stderr");
    const std::string command = "cd '" + folder.Path() + "' && '" TALLIS_HEADER_TOOL "' " +
                                arguments + " >/dev/null 2>'" + errors + "'";
    int status = system(command.c_str());
    return ToolRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempFolder::ReadFile(errors)};
}

std::string Document()
{
    std::string bytes("1.0.0\0\0\0\0\0", 10);
    std::string name("Pencil");
    name.resize(31, '\0');
    return bytes + name + std::string(reinterpret_cast<const char*>(PencilCursor), 68);
}

TEST(HeaderTool, WritesBesideTheDocumentOrWhereTold)
{
    TempFolder folder;
    TempFolder::WriteFile(folder.Join("arrows"), Document());

    ToolRun run = Tool(folder, "arrows");
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");
    const std::string header = TempFolder::ReadFile(folder.Join("arrows.h"));
    EXPECT_EQ(header.rfind("#ifndef __ARROWS_H__\n", 0), 0u);
    EXPECT_NE(header.find("static unsigned char Pencil[] = {16,1,14,2,\n"), std::string::npos);

    run = Tool(folder, "arrows -o other.h");
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(TempFolder::ReadFile(folder.Join("other.h")), header);
}

TEST(HeaderTool, FailuresSayWhyOnOneLine)
{
    TempFolder folder;
    TempFolder::WriteFile(folder.Join("doc"), Document());
    struct Case
    {
        const char* arguments;
        int status;
        const char* mentions;
    } cases[] = {
        {"missing", 1, "missing"},
        {"'" TALLIS_SOURCE_DIR "'", 1, "cannot read"},
        {"doc -o no/such/folder/doc.h", 1, "no/such/folder/doc.h"},
        {"", 2, "usage"},
        {"doc -o", 2, "usage"},
        {"doc extra", 2, "usage"},
        {"--bogus doc", 2, "usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolRun run = Tool(folder, c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.error.find(c.mentions), std::string::npos) << run.error;
        if (c.status == 1) {
            EXPECT_EQ(run.error.find('\n'), run.error.size() - 1) << "one line: " << run.error;
        }
    }
}

// A file that does not begin as a document does is still read as records (readers ignore the
// version header), but the tool says so: it is most likely not the file that was meant.
TEST(HeaderTool, WarnsWhenTheFileIsNoDocument)
{
    TempFolder folder;
    TempFolder::WriteFile(folder.Join("notes.txt"), "Shopping: milk, bread, cursors.\n");
    TempFolder::WriteFile(folder.Join("empty"), "");
    TempFolder::WriteFile(folder.Join("doc"), Document());
    struct Case
    {
        const char* file;
        bool warned;
    } cases[] = {{"notes.txt", true}, {"empty", true}, {"doc", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ToolRun run = Tool(folder, c.file);
        EXPECT_EQ(run.status, 0) << run.error;
        EXPECT_NE(TempFolder::ReadFile(folder.Join(std::string(c.file) + ".h")).find("#endif\n"),
                  std::string::npos);
        if (c.warned) {
            EXPECT_EQ(run.error.rfind(std::string("tallis-header: warning: '") + c.file + "'", 0),
                      0u)
                << run.error;
            EXPECT_EQ(run.error.find('\n'), run.error.size() - 1) << "one line: " << run.error;
        } else {
            EXPECT_EQ(run.error, "");
        }
    }
}

// A header whose mode has no write bit for anyone is not replaced, by root either; one with
// other names is replaced under its own name, and the tool says that the others keep the old
// contents.
TEST(HeaderTool, ARefusedOrHardLinkedOutputIsTold)
{
    TempFolder folder;
    TempFolder::WriteFile(folder.Join("doc"), Document());
    TempFolder::WriteFile(folder.Join("locked.h"), "old");
    ASSERT_EQ(chmod(folder.Join("locked.h").c_str(), 0444), 0);
    ToolRun run = Tool(folder, "doc -o locked.h");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error, "tallis-header: cannot write 'locked.h': the file is read-only\n");
    EXPECT_EQ(TempFolder::ReadFile(folder.Join("locked.h")), "old");

    TempFolder::WriteFile(folder.Join("doc.h"), "old");
    ASSERT_EQ(link(folder.Join("doc.h").c_str(), folder.Join("other.h").c_str()), 0);
    run = Tool(folder, "doc");
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "tallis-header: 'doc.h' was written; its other names (hard links) "
                         "still show the old contents\n");
    EXPECT_EQ(TempFolder::ReadFile(folder.Join("other.h")), "old");
}

} // namespace
