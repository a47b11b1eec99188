// MIME types in this user's store: preferred applications, content rules and name patterns,
// and the sniffing of untyped files by them.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/app/BMessage.h"
#include "platform/storage/BMimeType.h"
#include "platform/storage/BNodeInfo.h"
#include "platform/storage/MimeStore.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace {

// Points the user's data folder at a scratch folder for the length of a test.
class MimeTypeTest : public ::testing::Test
{
protected:
    void SetUp() override { fEnvironment.Set("XDG_DATA_HOME", (fData.Path() + "/data").c_str()); }

    std::string TypeOf(const std::string& path)
    {
        BNode node(path.c_str());
        BNodeInfo info(&node);
        char type[B_MIME_TYPE_LENGTH] = "";
        return info.GetType(type) == B_OK ? type : "<none>";
    }

    TempFolder fData;
    // Declared after the folder it points to, so it is destroyed first.
    Environment fEnvironment;
};

TEST_F(MimeTypeTest, OnlyWellFormedTypesAreTypes)
{
    struct Case
    {
        const char* type;
        bool valid;
    };
    // A type also names its file in the store, with "=" in place of the slash. So a path such as
    // "../../etc/passwd" must be refused, and so must "=" itself: "text=x" would share a file with
    // "text/x". A type without a subtype is valid.
    const Case cases[] = {
        {"text/x-tals", true},
        {"image/svg+xml", true},
        {"text", true},
        {"application/x-vnd.Be-NPOS", true},
        {"", false},
        {"/x", false},
        {"text/", false},
        {"text/x/y", false},
        {"text/x tals", false},
        {"../../etc/passwd", false},
        {"text/x=y", false},
        {"text/\xc3\xa9", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BMimeType::IsValid(c.type), c.valid) << c.type;
        EXPECT_EQ(BMimeType(c.type).InitCheck(), c.valid ? B_OK : B_BAD_VALUE) << c.type;
    }
    EXPECT_FALSE(BMimeType::IsValid(nullptr));
    // A name of exactly this length leaves no room for the terminating null in the buffers that
    // callers pass.
    EXPECT_FALSE(BMimeType::IsValid(std::string(B_MIME_TYPE_LENGTH, 'a').c_str()));
}

TEST_F(MimeTypeTest, ThePreferredApplicationIsKeptInTheUsersDataFolder)
{
    BMimeType type("text/x-tals");
    char signature[B_MIME_TYPE_LENGTH];
    EXPECT_FALSE(type.IsInstalled());
    EXPECT_EQ(type.GetPreferredApp(signature), B_ENTRY_NOT_FOUND);

    ASSERT_EQ(type.SetPreferredApp("application/x-vnd.Plumbrook.TALS"), B_OK);
    EXPECT_TRUE(type.IsInstalled());
    // A second object reads the value back, so it is kept in the store and not in the object that
    // set it.
    ASSERT_EQ(BMimeType("text/x-tals").GetPreferredApp(signature), B_OK);
    EXPECT_STREQ(signature, "application/x-vnd.Plumbrook.TALS");
    EXPECT_EQ(read_file(fData.Path() + "/data/tallis/mime/text=x-tals"),
              "preferred_app=application/x-vnd.Plumbrook.TALS\n");

    // A signature that would break the store's lines is no signature.
    EXPECT_EQ(type.SetPreferredApp("application/x\nsniffer=0 \"x\""), B_BAD_VALUE);
    EXPECT_EQ(BMimeType("text/plain").GetPreferredApp(signature), B_ENTRY_NOT_FOUND);

    // Null takes the preferred application away. It was all that was stored for this type, so the
    // type's file goes too and the type no longer counts as installed.
    ASSERT_EQ(type.SetPreferredApp(nullptr), B_OK);
    EXPECT_FALSE(type.IsInstalled());
    EXPECT_NE(access((fData.Path() + "/data/tallis/mime/text=x-tals").c_str(), F_OK), 0);
}

TEST_F(MimeTypeTest, ContentRulesParseOrSayWhatIsWrong)
{
    struct Case
    {
        const char* rule;
        bool valid;
    };
    // A rule is an offset and a quoted pattern, with "|" between alternatives. Backslashes are
    // doubled for C++, so the parser itself sees \x37. Two bytes at offset 511 would end at 513,
    // beyond what a rule may reach, and an offset too large for a number is refused rather than
    // wrapped round.
    const Case cases[] = {
        {"0 \"1.0.0\\0\"", true},
        {"0 \"GIF8\" | 4 \"\\x37\\x61\"", true},
        {"  12   \"a\\\"b\\\\c\\n\\t\"  ", true},
        {"", false},
        {"\"abc\"", false},
        {"0 abc", false},
        {"0 \"\"", false},
        {"0 \"open", false},
        {"0 \"a\" 4 \"b\"", false},
        {"0 \"\\q\"", false},
        {"0 \"\\x4\"", false},
        {"0 \"\\", false},
        {"511 \"ab\"", false},
        {"99999999999999999999999 \"a\"", false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(BMimeType::CheckSnifferRule(c.rule, &error), c.valid ? B_OK : B_BAD_VALUE)
            << c.rule;
        // The error text is filled in exactly when the rule is refused.
        EXPECT_EQ(error.empty(), c.valid) << c.rule << ": " << error;
    }
    EXPECT_EQ(BMimeType("text/x-probe").SetSnifferRule("0 abc"), B_BAD_VALUE);
    // A refused rule must leave nothing behind in the store.
    EXPECT_FALSE(BMimeType("text/x-probe").IsInstalled());
}

TEST_F(MimeTypeTest, UntypedFilesAreRecognisedByTheStoresRulesAndPatterns)
{
    TempFolder files;
    // The four x's put the pattern at offset 4, where the second alternative of the rule below
    // looks.
    write_file(files / "picture", std::string(4, 'x') + "PRB\x01" + "rest");
    write_file(files / "Notes.PROBE", "anything");
    write_file(files / "other", "nothing known");
    // Asked before any rule exists; the later answer shows that this failure is not remembered.
    ASSERT_EQ(TypeOf(files / "picture"), "<none>");

    BMimeType type("application/x-probe");
    // Either alternative is enough: the picture has no "MAGIC" at 0 but matches at 4.
    ASSERT_EQ(type.SetSnifferRule("0 \"MAGIC\" | 4 \"PRB\\x01\""), B_OK);
    BMessage globs;
    globs.AddString("globs", "*.probe");
    ASSERT_EQ(type.SetGlobs(&globs), B_OK);

    EXPECT_EQ(TypeOf(files / "picture"), "application/x-probe");
    // The content fits no rule, so the name alone decides, and upper and lower case count as the
    // same.
    EXPECT_EQ(TypeOf(files / "Notes.PROBE"), "application/x-probe");
    EXPECT_EQ(TypeOf(files / "other"), "<none>");
    // The built-in rule for documents still comes first.
    write_file(files / "doc.probe", std::string("1.0.0\0\0\0\0\0", 10));
    EXPECT_EQ(TypeOf(files / "doc.probe"), "text/x-tals");

    std::string rule;
    ASSERT_EQ(type.GetSnifferRule(&rule), B_OK);
    // The rule comes back as it was written, with its escapes, not as the bytes they stand for.
    EXPECT_EQ(rule, "0 \"MAGIC\" | 4 \"PRB\\x01\"");
    BMessage back;
    ASSERT_EQ(type.GetGlobs(&back), B_OK);
    const char* glob = nullptr;
    ASSERT_EQ(back.FindString("globs", &glob), B_OK);
    EXPECT_STREQ(glob, "*.probe");

    // Forgetting the rules is seen at once.
    ASSERT_EQ(type.Delete(), B_OK);
    // Both files are untyped again, so recognising them earlier left no type that outlasts the
    // rules.
    EXPECT_EQ(TypeOf(files / "picture"), "<none>");
    EXPECT_EQ(TypeOf(files / "Notes.PROBE"), "<none>");
}

} // namespace
