// Cursor items and the document file: records, whole files and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempFolder.h"
#include "colors/ColorConstants.h"
#include "document/CursorListItem.h"
#include "document/DocumentFile.h"
#include "model/BitRegion.h"
#include "model/CursorBlocks.h"
#include "platform/interface/BBitmap.h"
#include "platform/storage/BFile.h"
#include "platform/support/BList.h"

namespace {

// Block and Record give the expected bytes as strings that may hold NULs, so EXPECT_EQ compares
// all of them. The explicit length of 68 matters here: without it the string would end at the
// first zero byte of the block.
std::string Block(const unsigned char* block)
{
    return std::string(reinterpret_cast<const char*>(block), 68);
}

// The layout of one record on disk: 31 name bytes, then the 68 of the block, 99 in all. resize
// pads a short name with zeros and would cut a name longer than 31. "Pencil" gives 6 letters and
// 25 zeros, so its block starts at offset 31.
std::string Record(const std::string& name, const unsigned char* block)
{
    std::string record = name;
    record.resize(31, '\0');
    return record + Block(block);
}

// The length is given because the text has five trailing NULs that belong to the header. Records
// start at offset 10.
std::string Header()
{
    return std::string("1.0.0\0\0\0\0\0", 10);
}

// The cursors of a list, owned for the test.
struct Cursors
{
    BList list;
    // BList keeps plain pointers and does not delete what they point to, so the items added by a
    // test or by DocumentFile::Read are freed here. An item in the list must not be owned
    // elsewhere too.
    ~Cursors()
    {
        for (int32 i = 0; i < list.CountItems(); i++)
            delete At(i);
    }
    CursorListItem* At(int32 i) const { return static_cast<CursorListItem*>(list.ItemAt(i)); }
    int32 Count() const { return list.CountItems(); }
    std::string BlockOf(int32 i) const
    {
        unsigned char block[68];
        At(i)->GetCursor(block);
        return Block(block);
    }
};

// The caller owns the item. The bytes go through ReadRecord, so tests that use this helper also
// depend on the reading of a whole record.
CursorListItem* MakeCursor(const char* name, const unsigned char* block)
{
    CursorListItem* item = new CursorListItem(name);
    std::string record = Record(name, block);
    item->ReadRecord(reinterpret_cast<const unsigned char*>(record.data()), record.size());
    return item;
}

// A file that does not open leaves the list as it was, without a failure, so callers check the
// count themselves. A failed ASSERT_EQ returns from this helper only, and the calling test goes
// on.
void ReadDocument(const std::string& path, Cursors& cursors)
{
    BFile file(path.c_str(), B_READ_ONLY);
    if (file.InitCheck() == B_OK) {
        ASSERT_EQ(DocumentFile::Read(file, cursors.list), B_OK);
    }
}

TEST(CursorListItem, RecordIsTheNamePaddedThenTheBlock)
{
    std::unique_ptr<CursorListItem> item(MakeCursor("HAND", HotSpotCursor.Data()));
    unsigned char record[99];
    // The filler shows any byte that FillRecord leaves alone: the 25 padding bytes after "HAND"'s
    // field of letters and NULs must be written as zeros, not skipped.
    memset(record, 0xEE, sizeof(record));
    item->FillRecord(record);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 99),
              Record("HAND", HotSpotCursor.Data()));
}

TEST(CursorListItem, ReadGivesFlagsShapeAndPreview)
{
    std::unique_ptr<CursorListItem> item(MakeCursor("Pencil", PencilCursor.Data()));
    EXPECT_STREQ(item->Text(), "Pencil");
    EXPECT_TRUE(item->Image().IsCursor());
    EXPECT_TRUE(item->Image().ShowGrid());
    EXPECT_TRUE(item->Mask().ShowGrid());
    EXPECT_FALSE(item->Mask().IsCursor());
    EXPECT_EQ(item->Image().Width(), 16);
    EXPECT_EQ(item->Mask().Height(), 16);
    // The block stores the hot spot as y in byte 2 and x in byte 3, while BPoint takes x first.
    EXPECT_EQ(item->Image().HotSpot(), BPoint(2, 14));

    unsigned char expected[256];
    item->Image().FillBitmap(expected);
    // 16 rows of 16 pixels, one byte each with no padding between rows, so the pixel at a row and
    // column is at row * 16 + column.
    ASSERT_EQ(item->Preview()->BitsLength(), 256);
    EXPECT_EQ(memcmp(item->Preview()->Bits(), expected, 256), 0);
    // Row 2, column 11 is byte 43 of the preview. It is a black pixel of the pencil, and black is
    // 0 in these bits.
    EXPECT_EQ(static_cast<unsigned char*>(item->Preview()->Bits())[2 * 16 + 11], 0);
}

TEST(CursorListItem, NewPlanesRefreshThePreviewOnlyForTheImage)
{
    CursorListItem item("Cursor1");
    BitRegion plane(8);
    plane.SetRegion(16, 16, 0);
    plane.SetColor(0, 0, black_color, nullptr);
    item.Mask(plane);
    EXPECT_EQ(item.Mask().Width(), 16);
    EXPECT_TRUE(item.Mask().GetColor(0, 0) == black_color);

    item.Image(plane);
    const unsigned char* bits = static_cast<const unsigned char*>(item.Preview()->Bits());
    // Only cell (0, 0) was made black, so its neighbour must still be white, which is 255.
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[1], 255);

    // The plane is changed after it was assigned. The item would turn white too if it shared the
    // plane's cells.
    plane.SetColor(0, 0, white_color, nullptr);
    EXPECT_TRUE(item.Image().GetColor(0, 0) == black_color) << "the item keeps its own copy";
}

// A cursor read from a file stays its block until a plane is given to it; from then on the
// planes are the cursor, and the other plane keeps what the block said.
TEST(CursorListItem, AssigningOnePlaneKeepsTheOther)
{
    std::unique_ptr<CursorListItem> item(MakeCursor("Pencil", PencilCursor.Data()));
    BitRegion white(8);
    white.SetRegion(16, 16, 0);
    white.ShowGrid(true);
    item->Mask(white);

    unsigned char block[68];
    item->GetCursor(block);
    std::string expected = Block(PencilCursor.Data());
    // An all-white mask packs to zero bits. The mask fills bytes 36 to 67 of the block, after 4
    // leading bytes and 32 image bytes, so everything before 36 must still be the pencil's.
    std::fill(expected.begin() + 36, expected.end(), '\0');
    EXPECT_EQ(Block(block), expected);

    BitRegion image(8);
    image.SetRegion(16, 16, 0);
    image.IsCursor(true);
    image.HotSpot(BPoint(4, 3), nullptr);
    // The last cell lands in the last image byte: 4 + 15 * 2 + 15 / 8 = 35, with bit 0x80 >> 7 =
    // 0x01. In the preview it is byte 15 * 16 + 15 = 255.
    image.SetColor(15, 15, black_color, nullptr);
    const unsigned char* bits = static_cast<const unsigned char*>(item->Preview()->Bits());
    EXPECT_EQ(bits[2 * 16 + 11], 0) << "the pencil before";
    item->Image(image);
    // The bits are fetched again so that the checks do not depend on the earlier pointer outliving
    // the new image.
    bits = static_cast<const unsigned char*>(item->Preview()->Bits());
    EXPECT_EQ(bits[2 * 16 + 11], 255);
    EXPECT_EQ(bits[255], 0);
    item->GetCursor(block);
    EXPECT_EQ(block[2], 3);
    EXPECT_EQ(block[3], 4);
    EXPECT_EQ(block[35], 0x01);

    CursorListItem fresh("New");
    fresh.GetCursor(block);
    std::string empty(68, '\0');
    // Even without cells the block carries its two leading values, 16 and 1. The hot spot and both
    // planes are zero.
    empty[0] = 16;
    empty[1] = 1;
    EXPECT_EQ(Block(block), empty) << "planes without cells";
    EXPECT_EQ(fresh.Image().Width(), 0);
}

TEST(DocumentFile, ThreeCursorsRoundTrip)
{
    TempFolder folder;
    const std::string path = folder.Join("arrows");
    {
        // This scope closes the file and frees the items before the bytes are read back.
        Cursors cursors;
        cursors.list.AddItem(MakeCursor("Pencil", PencilCursor.Data()));
        cursors.list.AddItem(MakeCursor("Cross", HotSpotCursor.Data()));
        cursors.list.AddItem(MakeCursor("Wheel", Spinwheel45.Data()));
        BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
        ASSERT_EQ(file.InitCheck(), B_OK);
        ASSERT_EQ(DocumentFile::Write(file, cursors.list), B_OK);
    }
    const std::string bytes = TempFolder::ReadFile(path);
    // 10 header bytes and 3 records of 99.
    ASSERT_EQ(bytes.size(), 307u);
    EXPECT_EQ(bytes, Header() + Record("Pencil", PencilCursor.Data()) +
                         Record("Cross", HotSpotCursor.Data()) +
                         Record("Wheel", Spinwheel45.Data()));

    Cursors back;
    ReadDocument(path, back);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_STREQ(back.At(0)->Text(), "Pencil");
    EXPECT_STREQ(back.At(1)->Text(), "Cross");
    EXPECT_STREQ(back.At(2)->Text(), "Wheel");
    EXPECT_EQ(back.BlockOf(0), Block(PencilCursor.Data()));
    EXPECT_EQ(back.BlockOf(1), Block(HotSpotCursor.Data()));
    EXPECT_EQ(back.At(1)->Image().HotSpot(), BPoint(7, 8));

    // The item's own record reader sees the same file the same way.
    BFile file(path.c_str(), B_READ_ONLY);
    // Read takes one record from the current position, so the header has to be consumed first.
    // Otherwise each record would start 10 bytes early.
    unsigned char header[10];
    ASSERT_EQ(file.Read(header, 10), 10);
    CursorListItem item("");
    int records = 0;
    // The same item is filled again by each call, and the call at the end of the file returns
    // false. The name checked below is therefore that of the third record, which the last call
    // must leave in place.
    while (item.Read(nullptr, file))
        records++;
    EXPECT_EQ(records, 3);
    EXPECT_STREQ(item.Text(), "Wheel");
}

TEST(DocumentFile, EmptyDocumentIsTheVersionHeader)
{
    TempFolder folder;
    const std::string path = folder.Join("empty");
    BList none;
    BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
    ASSERT_EQ(DocumentFile::Write(file, none), B_OK);
    EXPECT_EQ(TempFolder::ReadFile(path), Header());
}

// Files come from anywhere: nothing in one may crash the reader or give a plane a hot spot
// off its grid.
TEST(DocumentFile, DamagedFiles)
{
    // 31 letters fill the name field and leave no room for a NUL. The name must come back with its
    // last byte given up to the terminator, as 30 letters.
    std::string longName(31, 'N');
    unsigned char farHotSpot[68];
    memcpy(farHotSpot, PencilCursor.Data(), 68);
    // y becomes 200 and x becomes 16, the first value past the grid's last column, 15.
    farHotSpot[2] = 200;
    farHotSpot[3] = 16;
    const std::string pencil = Record("Pencil", PencilCursor.Data());

    // Each case is the file's bytes, the number of cursors expected and the name of the last one,
    // null when there are none. The foreign header shows that the ten bytes are passed over
    // whatever version they name, and "Q" that a single byte is enough to make a record.
    struct Case
    {
        const char* what;
        std::string bytes;
        int cursors;
        const char* lastName;
    } cases[] = {
        {"empty file", "", 0, nullptr},
        {"short header", "1.0", 0, nullptr},
        {"header only", Header(), 0, nullptr},
        {"foreign header", std::string("2.7.1\0xyzw", 10) + pencil, 1, "Pencil"},
        {"short final record", Header() + pencil + pencil.substr(0, 40), 2, "Pencil"},
        {"one byte of a record", Header() + "Q", 1, "Q"},
        {"name without NUL", Header() + longName + Block(PencilCursor.Data()), 1,
         "NNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"},
        {"hot spot off the grid", Header() + Record("Far", farHotSpot), 1, "Far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder.Join("damaged");
        TempFolder::WriteFile(path, c.bytes);
        Cursors cursors;
        ReadDocument(path, cursors);
        ASSERT_EQ(cursors.Count(), c.cursors);
        // With no cursors, the index of the last one would be -1.
        if (c.cursors == 0)
            continue;
        CursorListItem* last = cursors.At(c.cursors - 1);
        EXPECT_STREQ(last->Text(), c.lastName);
        BPoint hotSpot = last->Image().HotSpot();
        EXPECT_TRUE(hotSpot.x >= 0 && hotSpot.x <= 15 && hotSpot.y >= 0 && hotSpot.y <= 15);
    }

    // The missing bytes of a short record are zero: 40 bytes hold the name and 9 block bytes.
    TempFolder folder;
    const std::string path = folder.Join("short");
    TempFolder::WriteFile(path, Header() + pencil.substr(0, 40));
    Cursors cursors;
    ReadDocument(path, cursors);
    ASSERT_EQ(cursors.Count(), 1);
    std::string expected = Block(PencilCursor.Data()).substr(0, 9);
    expected.resize(68, '\0');
    expected[0] = 16;
    expected[1] = 1;
    EXPECT_EQ(cursors.BlockOf(0), expected);
    // The hot spot is in block bytes 2 and 3, within the 9 that were present, so it survives the
    // cut.
    EXPECT_EQ(cursors.At(0)->Image().HotSpot(), BPoint(2, 14));
}

TEST(DocumentFile, ClampedHotSpotIsWrittenBackInsideTheGrid)
{
    unsigned char far[68];
    memcpy(far, HotSpotCursor.Data(), 68);
    // The two ends of the range outside the grid: 16 is the first bad value and 255 the largest a
    // byte holds. Read as a signed char, 255 would be -1 and clamp to 0 instead of 15.
    far[2] = 16;
    far[3] = 255;
    std::unique_ptr<CursorListItem> item(MakeCursor("Far", far));
    unsigned char block[68];
    item->GetCursor(block);
    EXPECT_EQ(block[2], 15);
    EXPECT_EQ(block[3], 15);
}

// Paths that are not regular files read as no cursors and never block.
TEST(DocumentFile, NonFilesReadAsNoCursors)
{
    TempFolder folder;
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. /dev/zero
    // would supply bytes without end.
    const std::string fifo = folder.Join("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {folder.Path(), fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        BFile file(path.c_str(), B_READ_ONLY);
        EXPECT_NE(file.InitCheck(), B_OK);
        Cursors cursors;
        ReadDocument(path, cursors);
        EXPECT_EQ(cursors.Count(), 0);
    }
}

TEST(DocumentFile, ManyCursorsCrossReadBlocks)
{
    TempFolder folder;
    const std::string path = folder.Join("many");
    const int count = 2500;
    std::string bytes = Header();
    // Blocks alternate between odd and even records, so a reader that slips by one record gives
    // the wrong block as well as the wrong name.
    for (int i = 0; i < count; i++)
        bytes += Record("C" + std::to_string(i), i % 2 ? PencilCursor.Data() : Spinwheel90.Data());
    TempFolder::WriteFile(path, bytes);
    Cursors cursors;
    ReadDocument(path, cursors);
    ASSERT_EQ(cursors.Count(), count);
    // The first and last records, and those on both sides of index 1024.
    for (int i : {0, 1, 1023, 1024, 1025, count - 1}) {
        EXPECT_EQ(cursors.At(i)->Text(), "C" + std::to_string(i));
        EXPECT_EQ(cursors.BlockOf(i), Block(i % 2 ? PencilCursor.Data() : Spinwheel90.Data()));
    }

    const std::string again = folder.Join("again");
    BFile file(again.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
    ASSERT_EQ(DocumentFile::Write(file, cursors.list), B_OK);
    EXPECT_EQ(TempFolder::ReadFile(again), bytes);
}

// A large document is read by several threads, each a part of it, a piece at a time: every
// record comes out in its place, made what a single record's read makes of it (a name that
// fills its field, a hot spot outside the grid, a short last record), and every cursor is
// prepared once before it joins the list.
TEST(DocumentFile, ALargeDocumentReadInPartsKeepsEveryRecordInPlace)
{
    TempFolder folder;
    const std::string path = folder.Join("large");
    const int whole = 70000;
    std::string bytes = Header();
    // bytes goes into the file, and expected is what the reader should make of it, in the same
    // layout. The two differ in the odd records and in the cut last one.
    std::string expected = Header();
    // Picks the records on both sides of every multiple of 1024 and around each quarter of the
    // 70000, at 17500, 35000 and 52500. The remainder 1 is included because the extra last record
    // makes 70001, which does not divide evenly by four.
    auto odd = [](int i) {
        return i % 1024 == 0 || i % 1024 == 1023 || i % 17500 <= 1 || i % 17500 == 17499;
    };
    const unsigned char* blocks[] = {PencilCursor.Data(), Spinwheel90.Data(), HotSpotCursor.Data()};
    for (int i = 0; i < whole; i++) {
        std::string record = Record("Cursor" + std::to_string(i), blocks[i % 3]);
        if (odd(i)) {
            record.replace(0, 31, std::string(31, char('a' + i % 26)));
            // y runs from 20 to 219, so it is off the grid for every odd record and still fits a
            // byte. Record 1024 gets 20 + 24 = 44.
            record[31 + 2] = char(20 + i % 200);
            record[31 + 3] = char(40);
        }
        bytes += record;
        if (odd(i)) {
            // The same corrections as for a single record: the 31st name byte becomes the NUL and
            // both hot-spot bytes clamp to 15.
            record[30] = '\0';
            record[31 + 2] = char(15);
            record[31 + 3] = char(15);
        }
        expected += record;
    }
    // A last record cut in its block reads with the rest zero.
    const std::string last = Record("Last", PencilCursor.Data());
    // 50 bytes are the 31 of the name and the first 19 of the block.
    bytes += last.substr(0, 50);
    expected += last.substr(0, 50) + std::string(99 - 50, '\0');
    // The last record starts 99 bytes before the end, so these are bytes 0 and 1 of its block.
    expected[expected.size() - 99 + 31] = 16;
    expected[expected.size() - 99 + 32] = 1;
    TempFolder::WriteFile(path, bytes);

    // The reading threads may call prepare at the same time, and the set and the counter are
    // shared between those calls.
    std::mutex lock;
    std::set<const void*> prepared;
    size_t calls = 0;
    const DocumentFile::Prepare prepare = [&](void* const* made, size_t count) {
        std::lock_guard<std::mutex> hold(lock);
        for (size_t i = 0; i < count; i++) {
            EXPECT_TRUE(prepared.insert(made[i]).second) << "a cursor prepared twice";
            static_cast<CursorListItem*>(made[i])->SetHeight(float(i % 7));
        }
        calls++;
    };
    Cursors cursors;
    {
        BFile file(path.c_str(), B_READ_ONLY);
        ASSERT_EQ(DocumentFile::Read(file, cursors.list, prepare), B_OK);
    }
    ASSERT_EQ(cursors.Count(), whole + 1);
    EXPECT_EQ(prepared.size(), size_t(whole + 1));
    // More than one call per quarter of the document, so the cursors are handed over in smaller
    // batches.
    EXPECT_GT(calls, 4u);
    for (int32 i = 0; i < cursors.Count(); i++) {
        ASSERT_EQ(prepared.count(cursors.At(i)), 1u) << i;
        const std::string record = expected.substr(10 + size_t(i) * 99, 99);
        // record is a whole 99 bytes, but the comparison stops at the first NUL, which ends the
        // name within its 31 bytes.
        ASSERT_STREQ(cursors.At(i)->Text(), record.c_str()) << i;
        ASSERT_EQ(cursors.BlockOf(i), record.substr(31)) << i;
    }
    const std::string again = folder.Join("again");
    BFile file(again.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
    ASSERT_EQ(DocumentFile::Write(file, cursors.list), B_OK);
    // The rewritten file matches expected, not the file that was read, since names and hot spots
    // are written as corrected and the last record in full.
    EXPECT_EQ(TempFolder::ReadFile(again), expected);
}

} // namespace

namespace {

// The address space the process holds now, in bytes.
size_t AddressSpace()
{
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    size_t kilobytes = 0;
    // Lines that do not match leave kilobytes untouched, so the one VmSize line decides the value.
    // If the file cannot be opened the result is 0.
    while (status != nullptr && fgets(line, sizeof(line), status) != nullptr)
        sscanf(line, "VmSize: %zu kB", &kilobytes);
    if (status != nullptr)
        fclose(status);
    return kilobytes << 10;
}

// A file larger than the memory the program may use ends the reading, not the program. The
// child process gets a small address space and a sparse file of four million records: first
// too small for the records themselves, then room for them but not for all their cursors, so
// that the memory runs out while the reading threads make them.
TEST(DocumentFile, EnormousFileRunsOutOfMemoryGracefully)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizers reserve more address space than the limit allows";
#endif
    TempFolder folder;
    const std::string path = folder.Join("enormous");
    const size_t records = 4000000;
    {
        BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
        ASSERT_EQ(file.InitCheck(), B_OK);
        // Extending the file makes 396,000,010 bytes that read as zeros without being written.
        ASSERT_EQ(file.SetSize(10 + 99 * off_t(records)), B_OK);
    }
    for (const bool roomForRecords : {false, true}) {
        // The limit cannot be raised again by an ordinary process, so it is set in a child and the
        // test program keeps its own memory.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // 256 MiB is less than the 396,000,000 bytes of records. The other limit adds the
            // records and 64 MiB to what is already in use, which leaves about 16 bytes for each
            // of four million cursors.
            const size_t room =
                roomForRecords ? AddressSpace() + records * 99 + (64 << 20) : size_t(256) << 20;
            struct rlimit limit = {room, room};
            setrlimit(RLIMIT_AS, &limit);
            BFile file(path.c_str(), B_READ_ONLY);
            BList cursors;
            status_t status = DocumentFile::Read(file, cursors);
            // Cursors that reached the list before the failure still belong to the caller.
            for (int32 i = 0; i < cursors.CountItems(); i++)
                delete static_cast<CursorListItem*>(cursors.ItemAt(i));
            // _exit ends the child without returning into the test runner, running exit handlers
            // or flushing output buffers copied from the parent.
            _exit(status == B_NO_MEMORY ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child killed by a signal, as after an uncaught std::bad_alloc, did not exit normally.
        // The exit status means something only once this holds.
        ASSERT_TRUE(WIFEXITED(status))
            << "the reader crashed, room for the records: " << roomForRecords;
        EXPECT_EQ(WEXITSTATUS(status), 0) << roomForRecords;
    }
}

} // namespace
