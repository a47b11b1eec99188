// Text input of the real program on a real display: the table of composed characters is not read
// while no text field has asked for text, and once the save panel's name field takes the focus
// the table is read and a dead key and a Compose sequence type their characters into the name.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/testing/XServer.h"
#include "tests/document/TempFolder.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/platform/kernel/WaitFor.h"

namespace {

using namespace e2e_test;

const std::chrono::seconds kDeadline(30);

// A writer's open of a FIFO that nobody reads fails at once (ENXIO), so it tells whether the
// program has opened the table for reading yet; once it has, the table is written through it.
int OpenWriter(const std::string& fifo)
{
    return open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
}

TEST(TextInputEndToEnd, TheComposeTableWaitsForTheFirstTextFieldAndThenComposes)
{
    XServer server;
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    TempFolder home;
    // The table Xlib reads is the one XCOMPOSEFILE names, here a FIFO: reading it would block
    // until the test writes, and the test sees when it is opened.
    const std::string table = home.Join("Compose");
    ASSERT_EQ(0, mkfifo(table.c_str(), 0600));
    const pid_t program = server.Launch(
        {TALLIS_PROGRAM}, {"HOME=" + home.Path(), "XCOMPOSEFILE=" + table, "LANG=C.UTF-8",
                           "LC_ALL=", "XMODIFIERS=", "SDL_IM_MODULE="});
    ASSERT_GT(program, 0);
    ProgramGuard guard(program);

    // The window is drawn and takes keys without the table.
    ShownWindow untitled;
    ASSERT_TRUE(WaitForWindow(server, "Untitled 1", untitled));
    ASSERT_EQ(0, PressIn(server, untitled, "F10"));
    ASSERT_EQ(0, server.Run({"xdotool", "key", "Right"}));
    ShownWindow fileMenu;
    ASSERT_TRUE(WaitForWindow(server, "File", fileMenu));
    int early = OpenWriter(table);
    EXPECT_EQ(-1, early) << "the table was opened before any text field asked for text";
    EXPECT_EQ(ENXIO, errno);
    if (early >= 0)
        close(early);

    // Save As (New, Open..., Close, then Save As..., past the disabled Save) opens the save panel,
    // whose name field takes the focus and asks for text: now the table is read.
    ASSERT_EQ(0, server.Run({"xdotool", "key", "--delay", "30", "Down", "Down", "Down", "Return"}));
    // The display waits on the FIFO meanwhile, so the panel shows once the table is written.
    int writer = -1;
    ASSERT_TRUE(WaitFor([&] { return (writer = OpenWriter(table)) >= 0; }, kDeadline))
        << "the table was never read";
    const std::string sequences = "<dead_acute> <e> : \"\xc3\xa9\"\n"
                                  "<Multi_key> <o> <c> : \"\xc2\xa9\"\n";
    ASSERT_EQ(ssize_t(sequences.size()), write(writer, sequences.data(), sequences.size()));
    close(writer);
    ShownWindow panel;
    ASSERT_TRUE(WaitForWindow(server, "Save", panel));

    // The proposed name is selected, so what is typed replaces it.
    ASSERT_EQ(0, server.Run({"xdotool", "windowactivate", "--sync", std::to_string(panel.xid)}));
    ASSERT_EQ(0, server.Run({"xdotool", "key", "--delay", "60", "dead_acute", "e", "Multi_key", "o",
                             "c"}));
    ASSERT_EQ(0, server.Run({"xdotool", "type", "--delay", "30", "x.tals"}));
    ASSERT_EQ(0, server.Run({"xdotool", "key", "Return"}));
    const std::string saved = home.Join("\xc3\xa9\xc2\xa9x.tals");
    EXPECT_TRUE(WaitFor([&] { return Exists(saved); }, kDeadline)) << saved;
    EXPECT_TRUE(WaitFor([&] { return IsGone(server, "Save"); }, kDeadline));
}

} // namespace
