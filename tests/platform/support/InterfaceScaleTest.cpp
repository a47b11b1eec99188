// The interface scale: which setting decides, what each setting accepts, the dots per inch
// rounded to a scale, and Xft.dpi read out of a resource database.
#include "platform/support/InterfaceScale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One row of the choice table. A null setting is not set and passes silently, while an empty
// string is set but invalid, so it is ignored with a warning.
struct ChoiceCase
{
    const char* name;
    const char* program;
    const char* desktop;
    double dpi;
    int32 scale;
    // How many warnings the choice gives.
    int warnings;
};

class InterfaceScaleChoice : public ::testing::TestWithParam<ChoiceCase>
{
};

TEST_P(InterfaceScaleChoice, TheFirstValidSettingDecides)
{
    const ChoiceCase& c = GetParam();
    InterfaceScaleSources sources;
    sources.programScale = c.program;
    sources.desktopScale = c.desktop;
    sources.resourceDpi = c.dpi;
    std::string warnings;
    EXPECT_EQ(c.scale, choose_interface_scale(sources, &warnings));
    // Warnings are counted by their line ends, so each has to finish with one newline and hold no
    // other.
    int lines = 0;
    for (char each : warnings)
        lines += each == '\n';
    EXPECT_EQ(c.warnings, lines) << warnings;
    // The resources are looked up only when neither setting decides: when one does, the
    // choice is the same without them.
    if (settings_decide_scale(sources)) {
        // Takes the resources away to show that they had no say; a null warnings pointer is
        // accepted too.
        sources.resourceDpi = 0;
        EXPECT_EQ(c.scale, choose_interface_scale(sources, nullptr));
    } else {
        // With no usable setting the dots per inch alone give the scale: "big" with 300 dpi is 3.
        EXPECT_EQ(scale_for_dpi(c.dpi), c.scale);
    }
}

// The program's setting takes whole numbers from 1 to 4, blanks around them allowed; "5" is
// ignored with a warning. The desktop's setting is cut to the largest instead: "6" gives 4 without
// a warning, but a number too long to hold is invalid. Each refused source adds its own warning,
// so BothInvalid expects two.
INSTANTIATE_TEST_SUITE_P(
    Settings, InterfaceScaleChoice,
    ::testing::Values(ChoiceCase{"NothingSet", nullptr, nullptr, 0, 1, 0},
                      ChoiceCase{"ProgramAlone", "3", nullptr, 0, 3, 0},
                      ChoiceCase{"ProgramOverDesktopAndDpi", "1", "2", 192, 1, 0},
                      ChoiceCase{"ProgramWithBlanks", " 2 ", nullptr, 0, 2, 0},
                      ChoiceCase{"ProgramFour", "4", nullptr, 0, 4, 0},
                      ChoiceCase{"ProgramFiveIgnored", "5", "2", 0, 2, 1},
                      ChoiceCase{"ProgramZeroIgnored", "0", nullptr, 192, 2, 1},
                      ChoiceCase{"ProgramFractionIgnored", "1.5", nullptr, 0, 1, 1},
                      ChoiceCase{"ProgramWordIgnored", "big", nullptr, 300, 3, 1},
                      ChoiceCase{"ProgramEmptyIgnored", "", "3", 0, 3, 1},
                      ChoiceCase{"ProgramNegativeIgnored", "-2", nullptr, 0, 1, 1},
                      ChoiceCase{"DesktopOverDpi", nullptr, "2", 96, 2, 0},
                      ChoiceCase{"DesktopAboveTheLargest", nullptr, "6", 0, 4, 0},
                      ChoiceCase{"DesktopHugeIgnored", nullptr, "99999999999999999999", 0, 1, 1},
                      ChoiceCase{"DesktopInvalidFallsToDpi", nullptr, "x2", 192, 2, 1},
                      ChoiceCase{"BothInvalid", "9", "0", 0, 1, 2},
                      ChoiceCase{"Dpi96", nullptr, nullptr, 96, 1, 0},
                      ChoiceCase{"Dpi192", nullptr, nullptr, 192, 2, 0},
                      ChoiceCase{"DpiInvalidWarns", nullptr, nullptr, -1, 1, 1}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// One scale step is 96 dpi and a half rounds up: 143.9 / 96 is just under 1.5 and gives 1, 144 /
// 96 is 1.5 and gives 2. The result stays within 1 and 4, so -96 gives 1 and 1000 gives 4.
TEST(InterfaceScale, DotsPerInchRoundToTheNearestScaleAtTheHalfWays)
{
    const struct
    {
        double dpi;
        int32 scale;
    } cases[] = {{0, 1},     {-96, 1}, {72, 1},  {96, 1},  {143.9, 1}, {144, 2}, {192, 2},
                 {239.5, 2}, {240, 3}, {288, 3}, {335, 3}, {336, 4},   {384, 4}, {1000, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(c.scale, scale_for_dpi(c.dpi)) << c.dpi << " dpi";
}

// An entry that is missing gives 0, one that is there but is not a positive number gives -1, which
// the choice above answers with a warning. The name has to match whole, and of two entries the
// later one counts.
TEST(InterfaceScale, XftDpiIsReadFromTheResourceDatabase)
{
    const struct
    {
        const char* resources;
        double dpi;
    } cases[] = {
        {nullptr, 0},
        {"", 0},
        {"Xft.dpi:\t192\n", 192},
        {"Xcursor.size:\t48\nXft.dpi:\t144\nXft.antialias:\t1\n", 144},
        {"Xft.dpi: 120.5", 120.5},
        {"  Xft.dpi :\t96\n", 96},
        {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192},
        {"Xft.dpiX:\t192\n", 0},
        {"*Xft.dpi:\t192\n", 0},
        {"Xft.dpi:\tlarge\n", -1},
        {"Xft.dpi:\t0\n", -1},
        {"Xft.dpi:\t-96\n", -1},
        {"Xft.dpi:\n", -1},
        {"Xft.dpi:\t192\r\n", 192},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.dpi, xft_dpi_in_resources(c.resources))
            << (c.resources != nullptr ? c.resources : "(none)");
    }
}

} // namespace
