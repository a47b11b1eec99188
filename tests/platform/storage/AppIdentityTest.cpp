// The platform serves whichever program gives it its identity: its document types are the ones
// sniffed, its settings and folders the ones read.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/storage/FindDirectory.h"
#include "platform/storage/MimeSniffer.h"
#include "platform/storage/StorageDefs.h"
#include "platform/support/AppIdentity.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace {

// Runs a case as another program, and gives the test program its own identity back after.
class AnotherProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fOwn = app_identity();
        AppIdentity other;
        other.name = "Sketch";
        other.folder = "sketch";
        other.environmentPrefix = "SKETCH";
        other.resourceSection = "sketch_resources";
        other.documents.push_back({"image/x-sketch", "*.sketch", std::string("SK\0", 3)});
        set_app_identity(other);
    }

    void TearDown() override { set_app_identity(fOwn); }

    static std::string Sniffed(const char* leaf, const std::string& head)
    {
        char type[B_MIME_TYPE_LENGTH] = "";
        if (MimeSniffer::Sniff(leaf, head.data(), head.size(), type) != B_OK)
            return "<none>";
        return type;
    }

    AppIdentity fOwn;
};

TEST_F(AnotherProgram, ItsDocumentTypeIsSniffedByNameAndContentAndNoOtherProgramsIs)
{
    EXPECT_EQ(Sniffed("drawing.SKETCH", "plain"), "image/x-sketch");
    EXPECT_EQ(Sniffed("drawing", std::string("SK\0more", 7)), "image/x-sketch");
    EXPECT_EQ(Sniffed("drawing", "SK"), "<none>");
    EXPECT_EQ(Sniffed("cursors.tals", std::string("1.0.0\0", 6)), "<none>");
}

TEST_F(AnotherProgram, ItsSettingsAreReadUnderItsPrefix)
{
    Environment env;
    env.Set("SKETCH_DOC_DIR", "/opt/sketch-docs");
    env.Set("SKETCH_DISPLAY", "headless");
    BPath path;
    ASSERT_EQ(find_directory(B_COMMON_DOCUMENTATION_DIRECTORY, &path), B_OK);
    EXPECT_STREQ(path.Path(), "/opt/sketch-docs");
    ASSERT_NE(app_setting("DISPLAY"), nullptr);
    EXPECT_STREQ(app_setting("DISPLAY"), "headless");
    env.Set("SKETCH_DISPLAY", nullptr);
    EXPECT_EQ(app_setting("DISPLAY"), nullptr);
}

} // namespace
