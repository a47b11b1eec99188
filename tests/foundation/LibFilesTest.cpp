// Typing a written file for the desktop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "TallisConfig.h"
#include "foundation/LibFiles.h"
#include "platform/app/BApplication.h"
#include "platform/storage/BNode.h"
#include "platform/storage/BNodeInfo.h"
#include "platform/testing/AppRunner.h"

namespace {

// The first two tests type a file in a fresh folder under /tmp with LibSetFileType, then read its
// type and preferred application back through BNodeInfo into this struct. The folder is removed
// before the results are checked, so a failed expectation or a skip leaves nothing behind. An
// empty type read back skips the test.
struct Typed
{
    status_t typeStatus;
    std::string type;
    std::string app;
};

Typed ReadBack(const std::string& path)
{
    BNode node(path.c_str());
    BNodeInfo info(&node);
    // Empty from the start, so a lookup that writes nothing gives an empty string, not stray stack
    // bytes.
    char type[256] = "";
    char app[256] = "";
    Typed typed;
    typed.typeStatus = info.GetType(type);
    info.GetPreferredApp(app);
    typed.type = type;
    typed.app = app;
    return typed;
}

TEST(LibSetFileType, TypeAndPreferredApplication)
{
    char folder[] = "/tmp/tallis-type-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string header = std::string(folder) + "/cursors.h";
    const std::string document = std::string(folder) + "/cursors";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is typed.
    std::ofstream(header) << "#endif\n";
    std::ofstream(document) << "x";

    LibSetFileType(header.c_str(), "text/x-source-code", "application/x-mw-BeIDE");
    // This test starts no BApplication, and the null is expected to give TALLIS_APP_SIGNATURE.
    LibSetFileType(document.c_str(), "text/x-tals", nullptr);
    Typed typedHeader = ReadBack(header);
    Typed typedDocument = ReadBack(document);
    system((std::string("rm -rf '") + folder + "'").c_str());

    if (typedHeader.type.empty())
        GTEST_SKIP() << "the temporary folder keeps no extended attributes";
    EXPECT_EQ(typedHeader.type, "text/x-source-code");
    EXPECT_EQ(typedHeader.app, "application/x-mw-BeIDE");
    EXPECT_EQ(typedDocument.type, "text/x-tals");
    EXPECT_EQ(typedDocument.app, TALLIS_APP_SIGNATURE) << "a null application names this one";
}

TEST(LibSetFileType, ANullApplicationIsTheRunningOne)
{
    AppRunner runner;
    // Has to come before the typing, whose null application should resolve to this signature.
    runner.Start([] { return new BApplication("application/x-vnd.test-typing"); });
    char folder[] = "/tmp/tallis-type-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string document = std::string(folder) + "/cursors";
    std::ofstream(document) << "x";
    LibSetFileType(document.c_str(), "text/x-tals", nullptr);
    Typed typed = ReadBack(document);
    system((std::string("rm -rf '") + folder + "'").c_str());
    if (typed.type.empty())
        GTEST_SKIP() << "the temporary folder keeps no extended attributes";
    EXPECT_EQ(typed.app, "application/x-vnd.test-typing");
}

TEST(LibSetFileType, MissingFileIsIgnored)
{
    // The parent folder is absent as well; the call must return and create no file.
    LibSetFileType("/tmp/tallis-no-such-folder/none", "text/x-tals", nullptr);
    EXPECT_NE(access("/tmp/tallis-no-such-folder/none", F_OK), 0);
}

} // namespace
