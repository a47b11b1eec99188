// The system information window: the facts of the machine become the lines of three boxes,
// with clocks in whole MHz, memory in megabytes, "Unknown" for codes without a name, and texts
// cut to their line; closing tells the application once, and the next command reads afresh.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "about/AboutSysView.h"
#include "about/AboutSysWindow.h"
#include "about/LibSysInfo.h"
#include "framework/DocWindow.h"
#include "kit/LibWindow.h"
#include "platform/interface/BStringView.h"
#include "tests/about/AboutTestSupport.h"

using namespace about_test;

namespace {

const char kTitle[] = "About BeOS System";
const BRect kScreen(0, 0, 1023, 767);

// A machine of two x86 processors at 332.6 MHz with 128 MB, its kernel built at a known time.
system_info Machine()
{
    system_info record;
    memset(&record, 0, sizeof(record));
    record.cpu_count = 2;
    record.cpu_type = B_CPU_INTEL_X86;
    record.cpu_revision = 7;
    record.cpu_clock_speed = 332600000;
    record.bus_clock_speed = 66666667;
    record.max_pages = 32768;
    strcpy(record.kernel_build_date, "Feb 1 2024");
    strcpy(record.kernel_build_time, "10:00:00");
    record.platform_type = B_AT_CLONE_PLATFORM;
    return record;
}

struct FactCase
{
    const char* label;
    void (*change)(system_info&);
    int32 clock;
    const char* type;
    const char* platform;
    int32 memory;
    const char* built;
};

const FactCase kFacts[] = {
    {"AsGiven", [](system_info&) {}, 333, "Intel x86", "AT Clone", 128, "Feb 1 2024, 10:00:00"},
    {"ExactHalfStaysDown", [](system_info& r) { r.cpu_clock_speed = 332500000; }, 332, "Intel x86",
     "AT Clone", 128, "Feb 1 2024, 10:00:00"},
    {"JustOverHalfGoesUp", [](system_info& r) { r.cpu_clock_speed = 332500001; }, 333, "Intel x86",
     "AT Clone", 128, "Feb 1 2024, 10:00:00"},
    {"ClockUnknown", [](system_info& r) { r.cpu_clock_speed = 0; }, 0, "Intel x86", "AT Clone", 128,
     "Feb 1 2024, 10:00:00"},
    {"UnnamedCodes",
     [](system_info& r) {
         r.cpu_type = 0x1058;
         r.platform_type = 13;
     },
     333, "Unknown", "Unknown", 128, "Feb 1 2024, 10:00:00"},
    {"OtherNames",
     [](system_info& r) {
         r.cpu_type = B_CPU_AMD_K6_MODEL9;
         r.platform_type = B_MK_61_PLATFORM;
     },
     333, "AMD K6 m9", "MK 61", 128, "Feb 1 2024, 10:00:00"},
    {"NoProcessorNoMachine",
     [](system_info& r) {
         r.cpu_type = B_CPU_UNKNOWN;
         r.platform_type = B_UNKNOWN_PLATFORM;
     },
     333, "Unknown", "Unknown", 128, "Feb 1 2024, 10:00:00"},
    {"MemoryTruncated", [](system_info& r) { r.max_pages = 32767; }, 333, "Intel x86", "AT Clone",
     127, "Feb 1 2024, 10:00:00"},
    {"BuildDateOnly", [](system_info& r) { r.kernel_build_time[0] = '\0'; }, 333, "Intel x86",
     "AT Clone", 128, "Feb 1 2024"},
    {"BuildUnknown",
     [](system_info& r) {
         r.kernel_build_date[0] = '\0';
         r.kernel_build_time[0] = '\0';
     },
     333, "Intel x86", "AT Clone", 128, "Unknown"},
};

class SysInfoFactsTest : public ::testing::TestWithParam<FactCase>
{
};

TEST_P(SysInfoFactsTest, TheRecordBecomesTheFacts)
{
    const FactCase& fact = GetParam();
    system_info record = Machine();
    fact.change(record);
    const LibSysInfo info(record, B_RGB32, kScreen);
    EXPECT_EQ(info.CpuCount(), 2);
    EXPECT_EQ(info.CpuRevision(), 7);
    EXPECT_EQ(info.CpuClock(), fact.clock);
    EXPECT_EQ(info.BusClock(), 67);
    EXPECT_STREQ(info.CpuType(), fact.type);
    EXPECT_STREQ(info.Platform(), fact.platform);
    EXPECT_EQ(info.Memory(), fact.memory);
    EXPECT_STREQ(info.KernelBuild(), fact.built);
    EXPECT_EQ(info.ScreenWidth(), 1024);
    EXPECT_EQ(info.ScreenHeight(), 768);
}

INSTANTIATE_TEST_SUITE_P(Records, SysInfoFactsTest, ::testing::ValuesIn(kFacts),
                         [](const ::testing::TestParamInfo<FactCase>& info) {
                             return info.param.label;
                         });

TEST(SysInfoTest, EveryColorSpaceHasItsTextAndTheRestAreUnknown)
{
    const struct
    {
        color_space space;
        const char* text;
    } cases[] = {
        {B_NO_COLOR_SPACE, "No color"}, {B_GRAY1, "1 bit gray"},   {B_GRAY8, "8 bit gray"},
        {B_RGB24, "24 bit color"},      {B_CMAP8, "8 bit color"},  {B_RGB16, "16 bit color"},
        {B_RGB32, "32 bit color"},      {B_RGB15, "15 bit color"}, {B_RGBA32, "Unknown"},
        {color_space(99), "Unknown"},
    };
    for (const auto& each : cases) {
        const LibSysInfo info(Machine(), each.space, kScreen);
        EXPECT_STREQ(info.ScreenDepthStr(), each.text) << each.space;
    }
    // A frame of fractional edges covers the pixels up to the next whole one.
    const LibSysInfo odd(Machine(), B_RGB32, BRect(0, 0, 799.5, 599.25));
    EXPECT_EQ(odd.ScreenWidth(), 801);
    EXPECT_EQ(odd.ScreenHeight(), 601);
}

TEST(SysInfoTest, PrintsTheFactsInTwoLines)
{
    LibSysInfo info(Machine(), B_RGB32, kScreen);
    ::testing::internal::CaptureStderr();
    info.PrintToStream();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "AT Clone (2-Intel x86@333/67MHz) 128MB RAM\n32 bit color, 1024x768\n");
}

// The text of every line of the view, by name.
std::string LineOf(const BView* view, const char* name)
{
    const BStringView* line = dynamic_cast<const BStringView*>(view->FindView(name));
    return line != nullptr ? line->Text() : "<no line " + std::string(name) + ">";
}

std::unique_ptr<AboutSysView> ViewOf(const system_info& record, const char* host,
                                     const char* version)
{
    return std::make_unique<AboutSysView>(BRect(0, 0, 220, 265),
                                          LibSysInfo(record, B_RGB32, kScreen), host, version);
}

TEST(AboutSysViewTest, TheFactsFillTheLinesOfTheThreeBoxes)
{
    // A build time as well would not fit the line (see the cuts below).
    system_info record = Machine();
    record.kernel_build_time[0] = '\0';
    const std::unique_ptr<AboutSysView> view = ViewOf(record, "workshop", "Debian 12");
    const struct
    {
        const char* name;
        const char* text;
    } lines[] = {
        {"hostname", "Host Name : workshop"},
        {"platform", "Platform : AT Clone"},
        {"kernel_built", "OS Built : Feb 1 2024"},
        {"kernel_version", "OS Version : Debian 12"},
        {"color_bits", "Color : 32 bit color"},
        {"screen_size", "Size : 1024 x 768"},
        {"nbr_cpu", "Quantity : 2"},
        {"cpu_type", "Type : Intel x86"},
        {"cpu_revision", "Revision : 7"},
        {"cpu_clock_speed", "Clock Speed : 333 MHz"},
    };
    for (const auto& line : lines)
        EXPECT_EQ(LineOf(view.get(), line.name), line.text) << line.name;
    for (const char* box : {"machine", "monitor", "cpu"})
        EXPECT_NE(view->FindView(box), nullptr) << box;
    EXPECT_EQ(view->FindView("machine")->Frame(), BRect(5, 5, 215, 100));
    EXPECT_EQ(view->FindView("cpu_clock_speed")->Frame(), BRect(5, 75, 195, 90));

    // The 332.5 MHz machine, with neither a host name nor an OS version to show.
    system_info half = Machine();
    half.cpu_clock_speed = 332500000;
    const std::unique_ptr<AboutSysView> bare = ViewOf(half, nullptr, "");
    EXPECT_EQ(LineOf(bare.get(), "cpu_clock_speed"), "Clock Speed : 332 MHz");
    EXPECT_EQ(LineOf(bare.get(), "hostname"), "");
    EXPECT_EQ(LineOf(bare.get(), "kernel_version"), "OS Version : ");
}

bool IsWholeUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; k++) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

// Texts too long for their line are cut at a whole character: a line is composed in at most
// 49 bytes, and what is too wide for it ends in an ellipsis within its width.
TEST(AboutSysViewTest, LongTextsAreCutToFitTheirLine)
{
    const std::string longHost = "build-server-17.render-farm.cursors.plumbrook.example";
    const std::string narrowHost(60, 'i');
    // "OS Version : x" is 14 bytes; each of the narrow letters after it takes two, so the 49th
    // byte is the first half of one.
    std::string narrowVersion = "x";
    for (int i = 0; i < 30; i++)
        narrowVersion += "\xC3\xAF";
    const std::unique_ptr<AboutSysView> view =
        ViewOf(Machine(), longHost.c_str(), narrowVersion.c_str());

    const BStringView* host = dynamic_cast<const BStringView*>(view->FindView("hostname"));
    ASSERT_NE(host, nullptr);
    const std::string shown = host->Text();
    const std::string ellipsis = "\xE2\x80\xA6";
    ASSERT_GT(shown.size(), ellipsis.size());
    EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis);
    const std::string kept = shown.substr(0, shown.size() - ellipsis.size());
    EXPECT_EQ(("Host Name : " + longHost).compare(0, kept.size(), kept), 0) << shown;
    EXPECT_GT(kept.size(), strlen("Host Name : "));
    EXPECT_LE(host->StringWidth(shown.c_str()), host->Bounds().Width() + 1);
    // One more character would not have fitted.
    const std::string longer = ("Host Name : " + longHost).substr(0, kept.size() + 1) + ellipsis;
    EXPECT_GT(host->StringWidth(longer.c_str()), host->Bounds().Width() + 1);

    // Narrow enough to fit the line, too long for the working buffer: cut to its 49 bytes.
    const std::unique_ptr<AboutSysView> narrow =
        ViewOf(Machine(), narrowHost.c_str(), narrowVersion.c_str());
    EXPECT_EQ(LineOf(narrow.get(), "hostname"), "Host Name : " + std::string(37, 'i'));
    const std::string version = LineOf(narrow.get(), "kernel_version");
    EXPECT_EQ(version.size(), 48u) << version;
    EXPECT_TRUE(IsWholeUtf8(version)) << version;
    EXPECT_EQ(version, ("OS Version : " + narrowVersion).substr(0, 48));
}

// Whether the line shows the text, or a start of it followed by the ellipsis.
::testing::AssertionResult ShowsWholeOrCut(const std::string& line, const std::string& text)
{
    const std::string ellipsis = "\xE2\x80\xA6";
    if (line == text)
        return ::testing::AssertionSuccess();
    if (line.size() > ellipsis.size() && line.compare(line.size() - 3, 3, ellipsis) == 0 &&
        text.compare(0, line.size() - 3, line, 0, line.size() - 3) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "'" << line << "' for '" << text << "'";
}

class SysWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runner.Start([] { return new CountingApp; });
    }

    std::string Line(BWindow* window, const char* name)
    {
        return about_test::TextOf(runner, window, name);
    }

    AppRunner runner;
};

TEST_F(SysWindowTest, TheWindowShowsThisMachine)
{
    BWindow* window = OpenBox(runner, DocWindow::kSystemCommand, kTitle);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Lock());
    EXPECT_EQ(window->Frame(), BRect(100, 50, 320, 315));
    window->Unlock();

    system_info record;
    ASSERT_EQ(get_system_info(&record), B_OK);
    EXPECT_EQ(Line(window, "nbr_cpu"), "Quantity : " + std::to_string(record.cpu_count));
    EXPECT_EQ(Line(window, "screen_size"), "Size : 1024 x 768");
    EXPECT_EQ(Line(window, "color_bits"), "Color : 32 bit color");
    char host[1024] = "";
    ASSERT_EQ(gethostname(host, sizeof(host)), 0);
    EXPECT_TRUE(ShowsWholeOrCut(Line(window, "hostname"), std::string("Host Name : ") + host));
    char version[256] = "";
    ASSERT_EQ(get_os_version(version, sizeof(version)), B_OK);
    EXPECT_TRUE(
        ShowsWholeOrCut(Line(window, "kernel_version"), std::string("OS Version : ") + version));
    runner.Dump(window, "system-window.png");
}

// Closing tells the application once; the next command builds a new window with the facts of
// that moment.
TEST_F(SysWindowTest, ClosingTellsTheApplicationOnceAndTheNextWindowReadsAfresh)
{
    BWindow* window = OpenBox(runner, DocWindow::kSystemCommand, kTitle);
    ASSERT_NE(window, nullptr);
    runner.App()->PostMessage(DocWindow::kSystemCommand);
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(CountWindowsTitled(kTitle), 1);

    runner.CloseBox(window);
    ASSERT_TRUE(AppRunner::WaitFor([&] { return !IsListed(window); }));
    ASSERT_TRUE(runner.WaitIdle());
    EXPECT_EQ(Counting(runner)->systemClosed, 1);

    runner.Screen().ChangeScreen(800, 600, 16);
    ASSERT_TRUE(runner.WaitIdle());
    window = OpenBox(runner, DocWindow::kSystemCommand, kTitle);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(CountWindowsTitled(kTitle), 1);
    EXPECT_EQ(Line(window, "screen_size"), "Size : 800 x 600");
    EXPECT_EQ(Line(window, "color_bits"), "Color : 16 bit color");
    EXPECT_EQ(Counting(runner)->systemClosed, 1);
}

} // namespace
