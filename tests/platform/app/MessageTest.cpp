// Message fields: the rules of Find, Add, Replace and Remove, and field order.
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/app/BMessage.h"
#include "platform/app/MessagePrivate.h"

namespace {

// Only its address is used, as a pointer sentinel that is not null.
int gMarker;

// The message every failing-find case reads from.
BMessage Sample()
{
    // "number" has two entries and the other fields one each, so the first index past the end is 2
    // for "number" and 1 for the rest. The cases rely on there being no field called "absent".
    BMessage message('SMPL');
    message.AddInt32("number", 10);
    message.AddInt32("number", 20);
    message.AddString("text", "first");
    message.AddInt8("byte", 1);
    message.AddBool("flag", true);
    entry_ref ref(3, 4, "leaf");
    message.AddRef("refs", &ref);
    BMessage inner('INNR');
    message.AddMessage("inner", &inner);
    message.AddPoint("where", BPoint(1, 2));
    return message;
}

// What a probe reports once the type of the value is gone, so that finds of different types fit in
// one table.
struct Outcome
{
    status_t status;
    bool unchanged;
};

// A Find through the indexed form, with an output that starts at a sentinel.
template <typename T>
std::function<Outcome(const BMessage&)> Probe(status_t (BMessage::*find)(const char*, int32, T*)
                                                  const,
                                              const char* name, int32 index, T sentinel)
{
    // The lambda copies its inputs, so a probe can be stored and run later; the name must outlive
    // it, which string literals do. T is deduced from both the find method and the sentinel, and
    // the two must agree, hence the casts such as int8(5) in the table. The three-argument
    // parameter type also picks the indexed overload of each Find.
    return [=](const BMessage& message) {
        T value = sentinel;
        status_t status = (message.*find)(name, index, &value);
        // Compares raw bytes. For FindString that means the pointer itself, so a find that pointed
        // to other text would count as a change.
        return Outcome{status, memcmp(&value, &sentinel, sizeof(T)) == 0};
    };
}

// One row of the table: a label for the failure output, the find to run and the status it must
// give.
struct FailingFind
{
    const char* what;
    std::function<Outcome(const BMessage&)> probe;
    status_t expected;
};

} // namespace

TEST(MessageTest, FailingFindsReportWhyAndLeaveTheDefault)
{
    // The rows cover four refusals: no such name, a field of another type, an index outside the
    // entries, and a null name. Numbers are not converted, not even to a wider type: asking for an
    // int64 where an int32 is stored is B_BAD_TYPE.
    const FailingFind cases[] = {
        {"missing int32", Probe(&BMessage::FindInt32, "absent", 0, int32(-7)), B_NAME_NOT_FOUND},
        {"int32 of a string", Probe(&BMessage::FindInt32, "text", 0, int32(-7)), B_BAD_TYPE},
        {"int32 past the end", Probe(&BMessage::FindInt32, "number", 2, int32(-7)), B_BAD_INDEX},
        {"negative index", Probe(&BMessage::FindInt32, "number", -1, int32(-7)), B_BAD_INDEX},
        {"int8 of an int32", Probe(&BMessage::FindInt8, "number", 0, int8(5)), B_BAD_TYPE},
        {"int8 past the end", Probe(&BMessage::FindInt8, "byte", 1, int8(5)), B_BAD_INDEX},
        {"int16 missing", Probe(&BMessage::FindInt16, "absent", 0, int16(5)), B_NAME_NOT_FOUND},
        {"int64 of an int32", Probe(&BMessage::FindInt64, "number", 0, int64(5)), B_BAD_TYPE},
        {"bool of an int8", Probe(&BMessage::FindBool, "byte", 0, false), B_BAD_TYPE},
        {"float missing", Probe(&BMessage::FindFloat, "absent", 0, 2.5f), B_NAME_NOT_FOUND},
        {"double of a float", Probe(&BMessage::FindDouble, "where", 0, 2.5), B_BAD_TYPE},
        {"point past the end", Probe(&BMessage::FindPoint, "where", 1, BPoint(9, 9)), B_BAD_INDEX},
        {"rect of a point", Probe(&BMessage::FindRect, "where", 0, BRect(1, 2, 3, 4)), B_BAD_TYPE},
        {"pointer missing", Probe(&BMessage::FindPointer, "absent", 0, (void*)&gMarker),
         B_NAME_NOT_FOUND},
        {"string of an int32", Probe(&BMessage::FindString, "number", 0, "default"), B_BAD_TYPE},
        {"string past the end", Probe(&BMessage::FindString, "text", 1, "default"), B_BAD_INDEX},
        {"ref of a string",
         [](const BMessage& message) {
             // An entry_ref holds its name by pointer, so equal refs may differ in their bytes;
             // this case compares with == and does not go through Probe.
             entry_ref ref(1, 2, "default");
             status_t status = message.FindRef("text", &ref);
             return Outcome{status, ref == entry_ref(1, 2, "default")};
         },
         B_BAD_TYPE},
        {"ref past the end",
         [](const BMessage& message) {
             entry_ref ref(1, 2, "default");
             status_t status = message.FindRef("refs", 1, &ref);
             return Outcome{status, ref == entry_ref(1, 2, "default")};
         },
         B_BAD_INDEX},
        {"message past the end",
         [](const BMessage& message) {
             // Both the code and a field are checked, because a find that emptied its output
             // before looking up the index could leave one of them intact.
             BMessage found('DFLT');
             found.AddInt32("kept", 1);
             status_t status = message.FindMessage("inner", 1, &found);
             return Outcome{status, found.what == 'DFLT' && found.HasInt32("kept")};
         },
         B_BAD_INDEX},
        {"data of another type",
         [](const BMessage& message) {
             // FindData also takes a type and a size, which does not fit Probe. The two outputs
             // start at an address and a size that no entry here would give.
             const void* data = &message;
             ssize_t size = 99;
             status_t status = message.FindData("number", B_STRING_TYPE, &data, &size);
             return Outcome{status, data == &message && size == 99};
         },
         B_BAD_TYPE},
        {"null name", Probe(&BMessage::FindInt32, nullptr, 0, int32(-7)), B_BAD_VALUE},
    };

    BMessage message = Sample();
    for (const FailingFind& c : cases) {
        Outcome outcome = c.probe(message);
        EXPECT_EQ(outcome.status, c.expected) << c.what;
        EXPECT_TRUE(outcome.unchanged) << c.what;
    }
    // The Get forms hide the reason for a failure: a missing name and a wrong type both give the
    // caller's default. When the field fits, the first of its entries wins over the default, here
    // 10 and not 77.
    EXPECT_EQ(message.GetInt32("absent", 77), 77);
    EXPECT_STREQ(message.GetString("number", "fallback"), "fallback");
    EXPECT_EQ(message.GetInt32("number", 77), 10);
}

TEST(MessageTest, EveryTypeReadsBackWhatWasAdded)
{
    BMessage message;
    entry_ref ref(7, 99, "file.tals");
    BMessage inner('INNR');
    inner.AddString("name", "nested");
    // Pointers are stored as plain addresses, so a local variable is enough to point to.
    int marker = 0;
    ASSERT_EQ(message.AddInt8("i8", -8), B_OK);
    ASSERT_EQ(message.AddInt16("i16", -16), B_OK);
    ASSERT_EQ(message.AddInt32("i32", -32), B_OK);
    ASSERT_EQ(message.AddInt64("i64", -64000000000LL), B_OK);
    ASSERT_EQ(message.AddBool("bool", true), B_OK);
    ASSERT_EQ(message.AddFloat("float", 0.25f), B_OK);
    ASSERT_EQ(message.AddDouble("double", 0.125), B_OK);
    ASSERT_EQ(message.AddString("string", "text"), B_OK);
    ASSERT_EQ(message.AddPointer("pointer", &marker), B_OK);
    ASSERT_EQ(message.AddRef("ref", &ref), B_OK);
    ASSERT_EQ(message.AddMessage("message", &inner), B_OK);
    ASSERT_EQ(message.AddPoint("point", BPoint(3, 4)), B_OK);
    ASSERT_EQ(message.AddRect("rect", BRect(1, 2, 3, 4)), B_OK);
    ASSERT_EQ(message.AddData("raw", B_RAW_TYPE, "\x01\x02\x03", 3, false), B_OK);

    // The numbers and the flag start at values other than those added, so a find that answers B_OK
    // without writing fails in the comparisons below.
    int8 i8 = 0;
    int16 i16 = 0;
    int32 i32 = 0;
    int64 i64 = 0;
    bool flag = false;
    float single = 0;
    double real = 0;
    const char* string = nullptr;
    void* pointer = nullptr;
    entry_ref foundRef;
    BMessage foundMessage;
    BPoint point;
    BRect rect;
    const void* raw = nullptr;
    ssize_t rawSize = 0;
    // All the finds run before any value is compared. The string and raw pointers are thus read
    // after further finds on the message, and must still be good then.
    EXPECT_EQ(message.FindInt8("i8", &i8), B_OK);
    EXPECT_EQ(message.FindInt16("i16", &i16), B_OK);
    EXPECT_EQ(message.FindInt32("i32", &i32), B_OK);
    EXPECT_EQ(message.FindInt64("i64", &i64), B_OK);
    EXPECT_EQ(message.FindBool("bool", &flag), B_OK);
    EXPECT_EQ(message.FindFloat("float", &single), B_OK);
    EXPECT_EQ(message.FindDouble("double", &real), B_OK);
    EXPECT_EQ(message.FindString("string", &string), B_OK);
    EXPECT_EQ(message.FindPointer("pointer", &pointer), B_OK);
    EXPECT_EQ(message.FindRef("ref", &foundRef), B_OK);
    EXPECT_EQ(message.FindMessage("message", &foundMessage), B_OK);
    EXPECT_EQ(message.FindPoint("point", &point), B_OK);
    EXPECT_EQ(message.FindRect("rect", &rect), B_OK);
    EXPECT_EQ(message.FindData("raw", B_RAW_TYPE, &raw, &rawSize), B_OK);

    EXPECT_EQ(i8, -8);
    EXPECT_EQ(i16, -16);
    EXPECT_EQ(i32, -32);
    EXPECT_EQ(i64, -64000000000LL);
    EXPECT_TRUE(flag);
    EXPECT_EQ(single, 0.25f);
    EXPECT_EQ(real, 0.125);
    EXPECT_STREQ(string, "text");
    EXPECT_EQ(pointer, &marker);
    EXPECT_EQ(foundRef, ref);
    EXPECT_EQ(foundMessage.what, uint32('INNR'));
    EXPECT_STREQ(foundMessage.GetString("name", ""), "nested");
    EXPECT_EQ(point, BPoint(3, 4));
    EXPECT_EQ(rect, BRect(1, 2, 3, 4));
    // Stops the test when the size is wrong, since memcmp reads three bytes.
    ASSERT_EQ(rawSize, 3);
    EXPECT_EQ(memcmp(raw, "\x01\x02\x03", 3), 0);
}

TEST(MessageTest, AFieldKeepsOneTypeAndManyEntries)
{
    BMessage message;
    ASSERT_EQ(message.AddInt32("value", 1), B_OK);
    // The first Add fixes the type of the field. A later Add of another type is refused even when
    // the value would fit, as the int8 on the next line does.
    EXPECT_EQ(message.AddString("value", "one"), B_BAD_TYPE);
    EXPECT_EQ(message.AddInt8("value", 1), B_BAD_TYPE);
    ASSERT_EQ(message.AddInt32("value", 2), B_OK);
    ASSERT_EQ(message.AddInt32("value", 3), B_OK);

    type_code type = 0;
    int32 count = 0;
    ASSERT_EQ(message.GetInfo("value", &type, &count), B_OK);
    EXPECT_EQ(type, B_INT32_TYPE);
    EXPECT_EQ(count, 3);
    for (int32 i = 0; i < 3; i++) {
        int32 value = 0;
        EXPECT_EQ(message.FindInt32("value", i, &value), B_OK);
        // The values 1, 2, 3 sit at 0, 1, 2, so the two refused adds between them left neither an
        // entry nor a gap.
        EXPECT_EQ(value, i + 1);
    }
    // The type matches, but an int32 entry takes four bytes and only two are offered, so the size
    // is refused and not padded.
    EXPECT_EQ(message.AddData("value", B_INT32_TYPE, "ab", 2), B_BAD_VALUE);
    EXPECT_EQ(message.AddString("value2", nullptr), B_BAD_VALUE);
    // The refused null string must not leave an empty field behind under the new name.
    EXPECT_FALSE(message.HasString("value2"));
}

TEST(MessageTest, FiveHundredTwelveBytesReadBackByIndex)
{
    BMessage message;
    // The pattern repeats every three entries: 0 gives 1, 1 and 2 give 0, 3 gives 1 again. Reading
    // one entry too early or too late therefore shows up within the first few indexes.
    for (int32 i = 0; i < 512; i++)
        ASSERT_EQ(message.AddInt8("bits", int8(i % 3 == 0 ? 1 : 0)), B_OK);
    type_code type;
    int32 count = 0;
    ASSERT_EQ(message.GetInfo("bits", &type, &count), B_OK);
    EXPECT_EQ(count, 512);
    for (int32 i = 0; i < 512; i++) {
        // Starts at -1, which is neither of the stored values.
        int8 value = -1;
        ASSERT_EQ(message.FindInt8("bits", i, &value), B_OK);
        EXPECT_EQ(value, i % 3 == 0 ? 1 : 0) << i;
    }
    int8 past = -1;
    // 511 is the last index, so 512 is the first one outside.
    EXPECT_EQ(message.FindInt8("bits", 512, &past), B_BAD_INDEX);
    EXPECT_EQ(past, -1);
}

TEST(MessageTest, ReplaceChangesOneEntryInPlace)
{
    BMessage message;
    message.AddInt32("number", 1);
    message.AddInt32("number", 2);
    message.AddString("text", "short");
    message.AddString("text", "second");

    // Without an index the replacement goes to entry 0.
    EXPECT_EQ(message.ReplaceInt32("number", 10), B_OK);
    EXPECT_EQ(message.ReplaceInt32("number", 1, 20), B_OK);
    // Replace does not append: an index equal to the count is refused, and an absent name does not
    // create a field.
    EXPECT_EQ(message.ReplaceInt32("number", 2, 30), B_BAD_INDEX);
    EXPECT_EQ(message.ReplaceInt32("text", 5), B_BAD_TYPE);
    EXPECT_EQ(message.ReplaceInt32("absent", 5), B_NAME_NOT_FOUND);
    // The new text is 25 characters where the old one had 6, so the entry has to grow. Entry 0 is
    // read again below to show that its neighbour was not disturbed.
    EXPECT_EQ(message.ReplaceString("text", 1, "a much longer second text"), B_OK);

    int32 first = 0, second = 0;
    message.FindInt32("number", 0, &first);
    message.FindInt32("number", 1, &second);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(second, 20);
    EXPECT_STREQ(message.GetString("text", ""), "short");
    const char* text = nullptr;
    message.FindString("text", 1, &text);
    EXPECT_STREQ(text, "a much longer second text");
    int32 count = 0;
    type_code type;
    message.GetInfo("number", &type, &count);
    // Still two entries, so the refused replacement at index 2 added nothing.
    EXPECT_EQ(count, 2);
}

TEST(MessageTest, RemoveDataShiftsTheLaterEntriesDown)
{
    BMessage message;
    for (const char* name : {"a", "b", "c", "d"})
        message.AddString("names", name);
    message.AddInt32("other", 1);

    ASSERT_EQ(message.RemoveData("names", 1), B_OK);
    // With "b" gone from index 1, "c" moves from 2 to 1 and "d" from 3 to 2; "a" stays where it
    // was.
    const char* expected[] = {"a", "c", "d"};
    for (int32 i = 0; i < 3; i++) {
        const char* name = nullptr;
        ASSERT_EQ(message.FindString("names", i, &name), B_OK);
        EXPECT_STREQ(name, expected[i]);
    }
    EXPECT_FALSE(message.HasString("names", 3));
    // Index 3 was "d" before the removal and is now one past the end.
    EXPECT_EQ(message.RemoveData("names", 3), B_BAD_INDEX);
    EXPECT_EQ(message.RemoveData("absent", 0), B_NAME_NOT_FOUND);

    // Removing the last entry removes the field.
    ASSERT_EQ(message.RemoveData("other", 0), B_OK);
    // Counts fields, not entries: "names" still has three entries but is one field.
    EXPECT_EQ(message.CountNames(B_ANY_TYPE), 1);
    // RemoveName drops the field with all its entries at once, so the second call finds nothing to
    // remove.
    ASSERT_EQ(message.RemoveName("names"), B_OK);
    EXPECT_EQ(message.RemoveName("names"), B_NAME_NOT_FOUND);
    EXPECT_TRUE(message.IsEmpty());
}

TEST(MessageTest, GetInfoByIndexWalksFieldsInInsertionOrder)
{
    BMessage message;
    message.AddString("zeta", "z");
    message.AddInt32("alpha", 1);
    message.AddString("mid", "m");
    // Adding to a field that exists must not move it, so the order stays zeta, alpha, mid although
    // alpha and zeta were the last to be added to.
    message.AddInt32("alpha", 2);
    message.AddString("zeta", "again");

    struct Expected
    {
        const char* name;
        type_code type;
        int32 count;
    };
    const Expected all[] = {
        {"zeta", B_STRING_TYPE, 2}, {"alpha", B_INT32_TYPE, 2}, {"mid", B_STRING_TYPE, 1}};
    // With B_ANY_TYPE the index runs over all fields. The names come out neither sorted nor
    // grouped by type.
    for (int32 i = 0; i < 3; i++) {
        char* name = nullptr;
        type_code type = 0;
        int32 count = 0;
        ASSERT_EQ(message.GetInfo(B_ANY_TYPE, i, &name, &type, &count), B_OK);
        EXPECT_STREQ(name, all[i].name);
        EXPECT_EQ(type, all[i].type);
        EXPECT_EQ(count, all[i].count);
    }
    char* name = nullptr;
    type_code type = 0;
    // With a type given, the index counts only the fields of that type: zeta is string field 0,
    // alpha is skipped, and mid is string field 1.
    ASSERT_EQ(message.GetInfo(B_STRING_TYPE, 1, &name, &type), B_OK);
    EXPECT_STREQ(name, "mid");
    // Two different errors: strings exist but there are only two, which is B_BAD_INDEX, while no
    // field at all holds refs, which is B_BAD_TYPE. Neither call touches the name found before.
    EXPECT_EQ(message.GetInfo(B_STRING_TYPE, 2, &name, &type), B_BAD_INDEX);
    EXPECT_EQ(message.GetInfo(B_REF_TYPE, 0, &name, &type), B_BAD_TYPE);
    EXPECT_STREQ(name, "mid");

    // Five adds made three fields, and the counts are of fields: two of strings and one of int32.
    EXPECT_EQ(message.CountNames(B_STRING_TYPE), 2);
    EXPECT_EQ(message.CountNames(B_INT32_TYPE), 1);
    EXPECT_EQ(message.CountNames(B_REF_TYPE), 0);
    EXPECT_EQ(message.CountNames(B_ANY_TYPE), 3);

    // Starts at -1 to show that a failed GetInfo does not write a count of 0.
    int32 count = -1;
    EXPECT_EQ(message.GetInfo("absent", &type, &count), B_NAME_NOT_FOUND);
    EXPECT_EQ(count, -1);
}

TEST(MessageTest, CopiesAreDeepAndIndependent)
{
    BMessage inner('INNR');
    inner.AddInt32("depth", 1);
    BMessage original('ORIG');
    original.AddString("text", "original");
    original.AddMessage("inner", &inner);
    MessagePrivate::SetDropped(&original, BPoint(5, 6), BPoint(1, 1));

    // The copy constructor and the assignment are separate paths, so each makes a copy. Then one
    // copy and the original are changed, while the assigned message is left alone and must keep
    // its text.
    BMessage copy(original);
    BMessage assigned;
    assigned = original;
    copy.ReplaceString("text", "changed");
    original.RemoveName("inner");

    EXPECT_STREQ(assigned.GetString("text", ""), "original");
    EXPECT_STREQ(copy.GetString("text", ""), "changed");
    BMessage found;
    // The nested message was removed from the original after copying, so finding it here proves
    // that the copy has one of its own.
    EXPECT_EQ(copy.FindMessage("inner", &found), B_OK);
    EXPECT_EQ(found.GetInt32("depth", 0), 1);
    // The drop information is copied along with the fields.
    EXPECT_TRUE(copy.WasDropped());
    EXPECT_EQ(copy.DropPoint(), BPoint(5, 6));
    EXPECT_EQ(assigned.what, uint32('ORIG'));

    // A message can be added to itself.
    copy.AddMessage("self", &copy);
    // The same output still holds the inner message from the find above. Reading "changed" from it
    // shows that it was overwritten with the copy's own contents.
    EXPECT_EQ(copy.FindMessage("self", &found), B_OK);
    EXPECT_STREQ(found.GetString("text", ""), "changed");
}

TEST(MessageTest, MakeEmptyKeepsTheCodeAndDroppedIsTheLayersToSet)
{
    BMessage message('KEEP');
    EXPECT_TRUE(message.IsEmpty());
    EXPECT_FALSE(message.WasDropped());
    message.AddInt32("a", 1);
    EXPECT_FALSE(message.IsEmpty());
    // Drops the fields only; the code is checked below.
    message.MakeEmpty();
    EXPECT_TRUE(message.IsEmpty());
    EXPECT_EQ(message.what, uint32('KEEP'));

    // The message has no fields at this point, so being dropped does not depend on what the
    // message holds.
    MessagePrivate::SetDropped(&message, BPoint(10, 20), BPoint(2, 3));
    EXPECT_TRUE(message.WasDropped());
    BPoint offset;
    // One call gives both points: the drop point is returned and the offset goes to the output.
    EXPECT_EQ(message.DropPoint(&offset), BPoint(10, 20));
    EXPECT_EQ(offset, BPoint(2, 3));
    MessagePrivate::ClearDropped(&message);
    EXPECT_FALSE(message.WasDropped());
}
