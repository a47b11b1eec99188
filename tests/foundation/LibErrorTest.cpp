// The error report: a stop alert with the formatted text and one "OK" button, which the O key
// also presses; the caller waits until it is dismissed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "foundation/LibFiles.h"
#include "platform/app/BApplication.h"
#include "platform/interface/BAlert.h"
#include "platform/interface/BButton.h"
#include "platform/testing/AppRunner.h"

namespace {

class LibErrorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runner.Start([] { return new BApplication("application/x-vnd.test-liberror"); });
    }
    AppRunner runner;
};

TEST_F(LibErrorTest, AStopAlertThatWaitsForOK)
{
    std::atomic<bool> returned{false};
    std::thread caller([&] {
        LibError("Unable to open '%s' (%d).", "Arrows.tals", 7);
        returned = true;
    });
    BAlert* alert = runner.WaitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_STREQ(alert->Text(), "Unable to open 'Arrows.tals' (7).");
    EXPECT_STREQ(alert->Title(), "");
    EXPECT_EQ(alert->AlertType(), B_STOP_ALERT);
    ASSERT_EQ(alert->CountButtons(), 1);
    EXPECT_STREQ(alert->ButtonAt(0)->Label(), "OK");
    EXPECT_FALSE(returned);

    runner.Type(alert, "o");
    EXPECT_TRUE(AppRunner::WaitFor([&] { return returned.load(); }));
    caller.join();
    EXPECT_EQ(runner.ShownAlert(), nullptr);
}

TEST_F(LibErrorTest, ALongTextIsCutAtAWholeCharacter)
{
    // 300 two-byte characters: 600 bytes, cut to fit 511.
    std::string long_text;
    for (int i = 0; i < 300; i++)
        long_text += "\xc3\xa9";
    std::thread caller([&] { LibError("%s", long_text.c_str()); });
    BAlert* alert = runner.WaitForAlert();
    ASSERT_NE(alert, nullptr);
    const std::string shown = alert->Text();
    EXPECT_EQ(shown, long_text.substr(0, 510));
    runner.Type(alert, "O");
    caller.join();
}

} // namespace
