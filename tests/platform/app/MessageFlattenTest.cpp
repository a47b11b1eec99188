// The byte form of messages: every type survives the round trip, and bad bytes are refused.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/BMessage.h"
#include "platform/app/MessagePrivate.h"

namespace {

// Sizes the buffer with FlattenedSize and lets Flatten fill it. The check is an EXPECT because an
// ASSERT cannot return from a function that yields a value, so after a failed Flatten the caller
// still gets the buffer and its own comparisons go on.
std::vector<char> Flat(const BMessage& message)
{
    std::vector<char> bytes(size_t(message.FlattenedSize()));
    EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
    return bytes;
}

// Builds a message with one or more fields of each type the byte form accepts, plus drop
// information. Pointers are left out because one pointer field makes Flatten answer B_BAD_TYPE for
// the whole message.
BMessage Everything()
{
    BMessage inner('INNR');
    inner.AddString("deep", "inside");
    BMessage message('EVRY');
    message.AddInt8("i8", -8);
    message.AddInt8("i8", 8);
    message.AddInt16("i16", -1600);
    message.AddInt32("i32", 0x12345678);
    message.AddInt64("i64", -1234567890123LL);
    message.AddBool("bool", true);
    message.AddBool("bool", false);
    message.AddFloat("float", 1.5f);
    message.AddDouble("double", -2.25);
    // The empty string is entry 0, the entry GetString reads, so the round trip has to tell an
    // empty string from a missing one.
    message.AddString("string", "");
    message.AddString("string", "two words");
    entry_ref ref(42, 4242, "a file.tals");
    message.AddRef("refs", &ref);
    // A null name is a different value from an empty one and must come back as null.
    entry_ref nameless(1, 2, nullptr);
    message.AddRef("refs", &nameless);
    message.AddMessage("message", &inner);
    message.AddPoint("point", BPoint(-1, 2.5f));
    message.AddRect("rect", BRect(0, 0, 15, 15));
    // The data starts with a zero byte, so its length must come from the size argument and not
    // from a string length. This entry and the next differ in their last argument, so both the
    // variable-size and the fixed-size form are covered.
    message.AddData("raw", B_RAW_TYPE, "\0\1\2", 3, false);
    message.AddData("fixed", 'FIXD', "abcd", 4, true);
    // The drop points are not fields: they are set through MessagePrivate and must travel in the
    // byte form beside the fields.
    MessagePrivate::SetDropped(&message, BPoint(100, 200), BPoint(3, 4));
    return message;
}

} // namespace

TEST(MessageFlattenTest, EveryTypeSurvivesTheRoundTrip)
{
    BMessage original = Everything();
    std::vector<char> bytes = Flat(original);

    // The target starts with another code and a field of its own, so the checks below show that
    // Unflatten replaces the old contents and does not merge into them.
    BMessage copy(1);
    copy.AddInt32("replaced", 1);
    ASSERT_EQ(copy.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);

    EXPECT_EQ(copy.what, uint32('EVRY'));
    EXPECT_FALSE(copy.HasInt32("replaced"));
    EXPECT_EQ(copy.CountNames(B_ANY_TYPE), original.CountNames(B_ANY_TYPE));
    int8 i8 = 0;
    EXPECT_EQ(copy.FindInt8("i8", 1, &i8), B_OK);
    EXPECT_EQ(i8, 8);
    int16 i16 = 0;
    EXPECT_EQ(copy.FindInt16("i16", &i16), B_OK);
    EXPECT_EQ(i16, -1600);
    EXPECT_EQ(copy.GetInt32("i32", 0), 0x12345678);
    EXPECT_EQ(copy.GetInt64("i64", 0), -1234567890123LL);
    // Starts as true because the expected value is false; a find that wrote nothing would be
    // noticed.
    bool second = true;
    EXPECT_EQ(copy.FindBool("bool", 1, &second), B_OK);
    EXPECT_FALSE(second);
    EXPECT_EQ(copy.GetFloat("float", 0), 1.5f);
    double real = 0;
    EXPECT_EQ(copy.FindDouble("double", &real), B_OK);
    EXPECT_EQ(real, -2.25);
    const char* text = nullptr;
    EXPECT_EQ(copy.FindString("string", 1, &text), B_OK);
    EXPECT_STREQ(text, "two words");
    EXPECT_STREQ(copy.GetString("string", "x"), "");
    entry_ref ref;
    EXPECT_EQ(copy.FindRef("refs", &ref), B_OK);
    EXPECT_EQ(ref, entry_ref(42, 4242, "a file.tals"));
    EXPECT_EQ(copy.FindRef("refs", 1, &ref), B_OK);
    // The same ref held the name "a file.tals" after the find before, so a null name here also
    // shows that the old name was cleared.
    EXPECT_EQ(ref.name, nullptr);
    EXPECT_EQ(ref.directory, ino_t(2));
    BMessage inner;
    EXPECT_EQ(copy.FindMessage("message", &inner), B_OK);
    EXPECT_EQ(inner.what, uint32('INNR'));
    EXPECT_STREQ(inner.GetString("deep", ""), "inside");
    BPoint point;
    EXPECT_EQ(copy.FindPoint("point", &point), B_OK);
    EXPECT_EQ(point, BPoint(-1, 2.5f));
    BRect rect;
    EXPECT_EQ(copy.FindRect("rect", &rect), B_OK);
    EXPECT_EQ(rect, BRect(0, 0, 15, 15));
    const void* data = nullptr;
    ssize_t size = 0;
    EXPECT_EQ(copy.FindData("raw", B_RAW_TYPE, &data, &size), B_OK);
    // An ASSERT, because the memcmp below reads three bytes and must not run on a shorter entry.
    ASSERT_EQ(size, 3);
    EXPECT_EQ(memcmp(data, "\0\1\2", 3), 0);
    EXPECT_EQ(copy.FindData("fixed", 'FIXD', &data, &size), B_OK);
    EXPECT_EQ(size, 4);
    EXPECT_TRUE(copy.WasDropped());
    BPoint offset;
    EXPECT_EQ(copy.DropPoint(&offset), BPoint(100, 200));
    EXPECT_EQ(offset, BPoint(3, 4));

    // The same message flattens to the same bytes again.
    EXPECT_EQ(Flat(copy), bytes);
}

// Entries without bytes (empty raw data, an empty message) have no storage behind them.
TEST(MessageFlattenTest, EmptyEntriesSurviveTheRoundTrip)
{
    BMessage message('EMPT');
    ASSERT_EQ(message.AddData("nothing", B_RAW_TYPE, "", 0, false), B_OK);
    BMessage empty;
    ASSERT_EQ(message.AddMessage("inner", &empty), B_OK);
    ASSERT_EQ(message.AddString("blank", ""), B_OK);
    std::vector<char> bytes = Flat(message);
    BMessage copy;
    ASSERT_EQ(copy.Unflatten(bytes.data(), ssize_t(bytes.size())), B_OK);
    const void* data = nullptr;
    // Starts at -1 so that the expected 0 can only have been written by the find. The data pointer
    // is not checked, since an empty entry has no bytes to compare.
    ssize_t size = -1;
    EXPECT_EQ(copy.FindData("nothing", B_RAW_TYPE, &data, &size), B_OK);
    EXPECT_EQ(size, 0);
    const char* blank = nullptr;
    EXPECT_EQ(copy.FindString("blank", &blank), B_OK);
    EXPECT_STREQ(blank, "");
    EXPECT_EQ(Flat(copy), bytes);
}

TEST(MessageFlattenTest, PointersAreRefusedEvenWhenNested)
{
    int marker = 0;
    BMessage inner;
    inner.AddPointer("target", &marker);
    BMessage outer;
    outer.AddMessage("inner", &inner);
    // The buffer has the full size the outer message asks for, so the B_BAD_TYPE below is about
    // the pointer and is not the B_BAD_VALUE that a short buffer gives. The outer message holds no
    // pointer itself; the refusal comes from the message inside it.
    std::vector<char> bytes(size_t(outer.FlattenedSize()));
    EXPECT_EQ(outer.Flatten(bytes.data(), ssize_t(bytes.size())), B_BAD_TYPE);
    EXPECT_EQ(inner.Flatten(bytes.data(), ssize_t(bytes.size())), B_BAD_TYPE);
}

TEST(MessageFlattenTest, ABufferTooSmallIsRefused)
{
    BMessage message = Everything();
    // One byte short is the closest miss, so it catches a size check that is off by one.
    std::vector<char> bytes(size_t(message.FlattenedSize()) - 1);
    EXPECT_EQ(message.Flatten(bytes.data(), ssize_t(bytes.size())), B_BAD_VALUE);
}

TEST(MessageFlattenTest, EveryTruncationIsRefusedAndLeavesTheMessageAsItWas)
{
    std::vector<char> bytes = Flat(Everything());
    // Tries each prefix from 0 bytes up to one byte less than the whole. The target is made anew
    // for each length, so its code and field show whether that one failed call changed anything.
    for (size_t length = 0; length < bytes.size(); length++) {
        BMessage target('KEEP');
        target.AddInt32("kept", 5);
        ASSERT_EQ(target.Unflatten(bytes.data(), ssize_t(length)), B_BAD_DATA) << length;
        ASSERT_EQ(target.what, uint32('KEEP'));
        ASSERT_EQ(target.GetInt32("kept", 0), 5);
    }
}

TEST(MessageFlattenTest, MalformedFieldsAreRefused)
{
    BMessage message;
    message.AddString("text", "abc");
    std::vector<char> good = Flat(message);
    // Pins the layout at 29 + 4 + 4 + 4 + 1 + 4 + 4 + 4 = 54 bytes. The changes below use fixed
    // offsets, so a change of the format has to stop the test here before they hit the wrong
    // bytes.
    ASSERT_EQ(good.size(), 29u + 4 + 4 + 4 + 1 + 4 + 4 + 4);
    // The string's bytes come last: its terminating zero is the final byte.
    std::vector<char> unterminated = good;
    unterminated[good.size() - 1] = 'x';
    // The kind byte follows type (4), name length (4) and the name (4) of the only field, after
    // the 29-byte message header.
    std::vector<char> wrongKind = good;
    // 29 + 12 is offset 41, just past the 12 bytes of type, name length and name.
    wrongKind[29 + 12] = 0;
    std::vector<char> badMagic = good;
    // Flipping a bit makes the byte differ from what it was, whatever its value.
    badMagic[0] ^= 1;

    for (const std::vector<char>* bytes : {&unterminated, &wrongKind, &badMagic}) {
        BMessage target;
        EXPECT_EQ(target.Unflatten(bytes->data(), ssize_t(bytes->size())), B_BAD_DATA);
    }
    // The unchanged bytes are accepted, so each refusal above comes from its one altered byte.
    BMessage target;
    EXPECT_EQ(target.Unflatten(good.data(), ssize_t(good.size())), B_OK);
    EXPECT_STREQ(target.GetString("text", ""), "abc");
}
