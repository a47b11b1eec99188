// Tests of LibString: construction, comparison, appending in place, the editing rules and
// formatting.
#include "foundation/LibString.h"

#include <clocale>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(LibStringTest, DefaultAndNullConstructionHoldTheEmptyText)
{
    LibString fresh;
    LibString fromNull(nullptr, 0);
    // The empty text is a real buffer that holds just the terminator, unlike the null pointer that
    // Clear leaves.
    ASSERT_NE(fresh.String(), nullptr);
    ASSERT_NE(fromNull.String(), nullptr);
    EXPECT_STREQ(fresh.String(), "");
    EXPECT_STREQ(fromNull.String(), "");
}

TEST(LibStringTest, CopiesAreIndependent)
{
    LibString original("name", 0);
    LibString copy(original);
    // If the two strings shared a buffer, this append would also change the original.
    copy += "s";
    EXPECT_STREQ(original.String(), "name");
    EXPECT_STREQ(copy.String(), "names");
    EXPECT_NE(original.String(), copy.String());
}

TEST(LibStringTest, AssignmentFromItselfAndFromItsOwnTextKeepsTheText)
{
    LibString s("cursor", 0);
    LibString& self = s;
    s = self;
    EXPECT_STREQ(s.String(), "cursor");
    s = s.String();
    EXPECT_STREQ(s.String(), "cursor");
    // The source lies inside the string's own buffer: offset 3 of "cursor" is "sor". The text must
    // be taken before that buffer is released or overwritten.
    s = s.String() + 3;
    EXPECT_STREQ(s.String(), "sor");
}

TEST(LibStringTest, AssignmentFromNothingGivesTheEmptyText)
{
    LibString cleared("x", 0);
    // Clear leaves a null String(), so the assignment below copies from a string without a buffer
    // and must still give the empty text.
    cleared.Clear();
    LibString s("text", 0);
    s = cleared;
    ASSERT_NE(s.String(), nullptr);
    EXPECT_STREQ(s.String(), "");
    s = "again";
    s = static_cast<const char*>(nullptr);
    ASSERT_NE(s.String(), nullptr);
    EXPECT_STREQ(s.String(), "");
}

TEST(LibStringTest, CopyReservesRoomBeyondTheText)
{
    LibString s;
    char* buffer = s.Copy("ab", 10);
    // Copy returns the string's own buffer, so a caller can write into the reserved room directly.
    ASSERT_EQ(buffer, s.String());
    EXPECT_STREQ(buffer, "ab");
    // Ten characters and the terminator fit the reserved buffer (a sanitizer build checks it).
    memcpy(buffer, "0123456789", 11);
    // The bytes were changed behind the string's back, so the comparison must read up to the
    // terminator now; a length of 2 kept from "ab" would be wrong.
    EXPECT_TRUE(s == "0123456789");
    // A null source counts as the empty text, even when room is asked for.
    EXPECT_STREQ(s.Copy(nullptr, 4), "");
}

TEST(LibStringTest, ClearedStringIsSafeAndUsableAgain)
{
    LibString s("  a--b  ", 0);
    s.Clear();
    EXPECT_EQ(s.String(), nullptr);
    s.UpperCase(LibString::EachWord);
    s.StripPunct();
    s.StripSpaces(LibString::Everywhere);
    s.Replace('a', 'b');
    s.RemoveRepeatingChar('-');
    // The edits accept a null buffer and leave it null; none of them allocates one.
    EXPECT_EQ(s.String(), nullptr);
    // A cleared string compares as the empty text, although its pointer is null.
    EXPECT_EQ(s.Compare("", false), 0);
    EXPECT_TRUE(s == "");
    s += "back";
    EXPECT_STREQ(s.String(), "back");
}

struct CompareCase
{
    const char* left;
    const char* right;
    bool ignoreCase;
    // Compared with EXPECT_EQ, so the result must be exactly -1, 0 or 1, not just have the right
    // sign.
    int expected;
};

TEST(LibStringTest, CompareOrdersByteByByte)
{
    // "ab" sorts before "abc" because its terminator meets 'c'. 0xE9 is 233 and sorts after 'z'
    // (122) only if bytes are compared as unsigned. 0xE9 and 0xC9 differ by 0x20, as ASCII letter
    // cases do, yet stay different when case is ignored.
    const CompareCase cases[] = {
        {"ABC", "abc", false, -1},
        {"ABC", "abc", true, 0},
        {"ab", "abc", false, -1},
        {"abc", "ab", false, 1},
        {"abc", "abd", false, -1},
        {"abd", "abc", false, 1},
        {"abc", "abc", false, 0},
        {"", "", false, 0},
        {"", "a", false, -1},
        {"a_b", "A_B", true, 0},
        // Bytes above 0x7F sort after ASCII and have no case.
        {"\xE9", "z", false, 1},
        {"\xE9", "\xC9", true, 1},
    };
    for (const CompareCase& c : cases) {
        const LibString s(c.left, 0);
        EXPECT_EQ(s.Compare(c.right, c.ignoreCase), c.expected)
            << '"' << c.left << "\" vs \"" << c.right << "\" ignoreCase " << c.ignoreCase;
    }
}

TEST(LibStringTest, EqualityIsCaseSensitive)
{
    const LibString upper("ABC", 0);
    EXPECT_FALSE(upper == "abc");
    EXPECT_FALSE(upper == LibString("abc", 0));
    EXPECT_TRUE(upper == "ABC");
    EXPECT_TRUE(upper == LibString("ABC", 0));
}

TEST(LibStringTest, PlusAppendsToTheStringItself)
{
    LibString s("Cursor", 0);
    // operator+ changes its left operand and returns a reference to it, so the next + continues
    // from "Cursor1" and gives "Cursor12", not "Cursor2".
    LibString& first = s + "1";
    EXPECT_EQ(&first, &s);
    EXPECT_STREQ(s.String(), "Cursor1");
    LibString& second = s + "2";
    EXPECT_EQ(&second, &s);
    EXPECT_STREQ(s.String(), "Cursor12");
}

TEST(LibStringTest, AppendingItsOwnText)
{
    LibString s("ab", 0);
    // The source is the very buffer that has to grow. Its text and length must be secured before
    // the buffer is replaced or its terminator overwritten.
    s += s.String();
    EXPECT_STREQ(s.String(), "abab");
}

struct EditCase
{
    const char* name;
    std::string input;
    std::function<void(LibString&)> edit;
    std::string expected;
};

std::string AllPrintableAscii()
{
    std::string text;
    // The loop ends when c reaches 0x7F, which still fits a signed char, so the counter does not
    // overflow.
    for (char c = 0x20; c <= 0x7E; c++)
        text += c;
    return text;
}

// These edits are shared by the table of rules and by the test of high bytes below; a new edit
// belongs in both.
const auto allChars = [](LibString& s) { s.UpperCase(LibString::AllChars); };
const auto firstWord = [](LibString& s) { s.UpperCase(LibString::FirstWord); };
const auto eachWord = [](LibString& s) { s.UpperCase(LibString::EachWord); };
const auto stripPunct = [](LibString& s) { s.StripPunct(); };
const auto leading = [](LibString& s) { s.StripSpaces(LibString::Leading); };
const auto trailing = [](LibString& s) { s.StripSpaces(LibString::Trailing); };
const auto everywhere = [](LibString& s) { s.StripSpaces(LibString::Everywhere); };
const auto underscores = [](LibString& s) { s.Replace(' ', '_'); };
const auto runsOfUnderscores = [](LibString& s) { s.RemoveRepeatingChar('_'); };

TEST(LibStringTest, EditingRules)
{
    // In the case rules a word's first character is raised and the rest lowered, so "3D" becomes
    // "3d": the digit takes the first place. FirstWord lowers the later words entirely. A location
    // value that StripSpaces does not know leaves the text alone.
    const EditCase cases[] = {
        {"all chars", "hand_cursor.h", allChars, "HAND_CURSOR.H"},
        {"each word", "big HAND cursor", eachWord, "Big Hand Cursor"},
        {"first word", "big HAND cursor", firstWord, "Big hand cursor"},
        {"first word after leading spaces", "  big HAND", firstWord, "  Big hand"},
        {"each word after leading spaces", "  big HAND", eachWord, "  Big Hand"},
        {"a leading digit is the first character", "3D CURSOR", eachWord, "3d Cursor"},
        {"every whitespace separates words", "a\tb\nc\vd\fe\rf", eachWord, "A\tB\nC\vD\fE\rF"},
        {"punctuation", "my-cursor.v2_final!", stripPunct, "mycursorv2_final"},
        {"every punctuation mark but the underscore", AllPrintableAscii(), stripPunct,
         " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz"},
        {"runs of the character", "a___b__c_", runsOfUnderscores, "a_b_c_"},
        {"a text of only the character", "___", runsOfUnderscores, "_"},
        {"other characters repeat freely", "aa__bb", runsOfUnderscores, "aa_bb"},
        {"leading", " \tname  ", leading, "name  "},
        {"trailing", " \tname  ", trailing, " \tname"},
        {"everywhere", " \tname  ", everywhere, "name"},
        {"leading of only spaces", "   ", leading, ""},
        {"trailing of only whitespace", " \t\n ", trailing, ""},
        {"every whitespace character", "\t\n\v\f\r x", everywhere, "x"},
        {"an unknown location", " a ",
         [](LibString& s) { s.StripSpaces(static_cast<LibString::CharLocation>(3)); }, " a "},
        {"replace", "big hand cursor", underscores, "big_hand_cursor"},
        {"the identifier of a typed name", "  my  hand-cursor ",
         [](LibString& s) {
             // The order matters. Stripping both ends first keeps outer spaces from becoming
             // underscores. Then "my  hand-cursor" becomes "my__hand-cursor", the run shrinks to
             // "my_hand-cursor", and StripPunct drops the hyphen but keeps the underscore.
             s.StripSpaces(LibString::Leading);
             s.StripSpaces(LibString::Trailing);
             s.Replace(' ', '_');
             s.RemoveRepeatingChar('_');
             s.StripPunct();
         },
         "my_handcursor"},
    };
    for (const EditCase& c : cases) {
        LibString s(c.input.c_str(), 0);
        c.edit(s);
        EXPECT_EQ(std::string(s.String()), c.expected) << c.name;
    }
}

// Sets a Latin-1 character type locale for its lifetime when the system has one, so that an
// implementation that asked <cctype> would see 0xA0 as a space and 0xE9 as a letter.
class Latin1Locale
{
public:
    // A null name asks for the current locale without changing it. The answer is copied into a
    // std::string because later setlocale calls may overwrite the returned text.
    Latin1Locale() : fSaved(setlocale(LC_CTYPE, nullptr))
    {
        const char* names[] = {"en_US.ISO-8859-1", "en_US.iso88591", "de_DE.ISO-8859-1",
                               "fr_FR.ISO-8859-1"};
        for (const char* name : names) {
            // For a name the system lacks, setlocale returns null and changes nothing, so the loop
            // tries the next one. If none exists, the test runs in the locale it started with.
            if (setlocale(LC_CTYPE, name) != nullptr)
                break;
        }
    }
    // Restoring here keeps the process-wide setting from reaching later tests, even when a test
    // returns early.
    ~Latin1Locale() { setlocale(LC_CTYPE, fSaved.c_str()); }

private:
    std::string fSaved;
};

TEST(LibStringTest, HighBytesSurviveEveryEdit)
{
    Latin1Locale locale;
    std::string high;
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and never end the
    // loop.
    for (int c = 0x80; c <= 0xFF; c++)
        high += char(c);
    // The letters and spaces around the run give the edits something to change, while the 128 high
    // bytes must come through unbroken and in order.
    const std::string input = "a " + high + " b";
    const std::function<void(LibString&)> edits[] = {
        allChars, firstWord,  eachWord,    stripPunct,        leading,
        trailing, everywhere, underscores, runsOfUnderscores,
    };
    for (const auto& edit : edits) {
        LibString s(input.c_str(), 0);
        edit(s);
        const std::string result = s.String();
        EXPECT_NE(result.find(high), std::string::npos) << result;
    }
}

TEST(LibStringTest, HighByteStartsAWordAndKeepsItsValue)
{
    // 0xE9 takes the first place of its word, so the T after it is lowered, and 0xC9 is not
    // lowered to 0xE9. T and x are no hex digits, so they end the escapes before them.
    LibString s("\xE9T\xC9 \xE0x", 0);
    s.UpperCase(LibString::EachWord);
    EXPECT_STREQ(s.String(), "\xE9t\xC9 \xE0x");
}

TEST(LibStringTest, FormattedReplacesTheText)
{
    LibString s("old", 0);
    const char* result = s.Formatted("%s : %d", "Size", 16);
    EXPECT_EQ(result, s.String());
    EXPECT_STREQ(s.String(), "Size : 16");
}

TEST(LibStringTest, FormattedMayUseItsOwnText)
{
    LibString s("abc", 0);
    // Both arguments point into the text being replaced, so the output must be complete before the
    // old buffer is touched.
    s.Formatted("%s-%s", s.String(), s.String());
    EXPECT_STREQ(s.String(), "abc-abc");
}

TEST(LibStringTest, FormattedCutsOutputTo511Characters)
{
    // The lengths straddle the limit: 510 and 511 stay whole, 512 loses one character and 600
    // loses 89.
    const size_t lengths[] = {510, 511, 512, 600};
    for (size_t length : lengths) {
        const std::string text(length, 'a');
        LibString s;
        s.Formatted("%s", text.c_str());
        EXPECT_EQ(strlen(s.String()), length < 511 ? length : 511) << length;
        EXPECT_EQ(std::string(s.String()), text.substr(0, 511)) << length;
    }
}

} // namespace
