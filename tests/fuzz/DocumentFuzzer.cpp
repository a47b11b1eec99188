// Any bytes as a document file, read through a real file: the reader takes every file, and what
// it takes survives writing and reading again unchanged.
//
// What the reader makes of a file, decided from its format: fewer than 10 bytes hold no
// header and no cursor; otherwise the 10 header bytes are skipped (whatever they hold) and
// every 99 bytes after them are one cursor, a short last record counting as if its missing
// bytes were zero. A cursor's name is its record's first bytes up to the first NUL, at most 30;
// its block is the record's last 68 bytes with the first four as the planes give them back
// (16, 1, and the hot spot clamped to 15). So writing what was read gives exactly the version
// header and those records (the name NUL-padded); reading that gives the same cursors, and
// writing them again the same bytes. A cursor's planes, given to a new cursor as the editor
// gives them, make the same block and the same preview.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "document/CursorListItem.h"
#include "document/DocumentFile.h"
#include "platform/interface/BBitmap.h"
#include "platform/storage/BFile.h"
#include "platform/support/BList.h"

namespace {

const size_t kHeader = DocumentFile::kHeaderSize;
const size_t kName = CursorListItem::kNameSize;
const size_t kBlock = CursorListItem::kBlockSize;
const size_t kRecord = CursorListItem::kRecordSize;

struct Cursors
{
    BList list;
    ~Cursors()
    {
        for (int32 i = 0; i < list.CountItems(); i++)
            delete At(i);
    }
    CursorListItem* At(int32 i) const { return static_cast<CursorListItem*>(list.ItemAt(i)); }
};

void ReadDocument(const std::string& path, Cursors& cursors)
{
    BFile file(path.c_str(), B_READ_ONLY);
    FUZZ_CHECK(file.InitCheck() == B_OK, "cannot open %s", path.c_str());
    const status_t status = DocumentFile::Read(file, cursors.list);
    FUZZ_CHECK(status == B_OK, "the reader refused a readable file: %d", int(status));
}

std::string WriteDocument(const char* leaf, const Cursors& cursors)
{
    const std::string path = fuzz::ScratchFolder() + "/" + leaf;
    {
        BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_ERASE_FILE);
        FUZZ_CHECK(file.InitCheck() == B_OK, "cannot create %s", path.c_str());
        const status_t status = DocumentFile::Write(file, cursors.list);
        FUZZ_CHECK(status == B_OK, "writing failed: %d", int(status));
    }
    return fuzz::ReadWholeFile(path);
}

// The file that reading and then writing the input must give, made from the input alone.
std::string ExpectedDocument(const uint8_t* data, size_t size)
{
    std::string expected(reinterpret_cast<const char*>(DocumentFile::kVersionHeader), kHeader);
    if (size < kHeader)
        return expected;
    for (size_t at = kHeader; at < size; at += kRecord) {
        unsigned char record[kRecord] = {};
        memcpy(record, data + at, std::min(kRecord, size - at));
        const size_t nameLength = strnlen(reinterpret_cast<const char*>(record), kName - 1);
        memset(record + nameLength, 0, kName - nameLength);
        unsigned char* block = record + kName;
        block[0] = 16;
        block[1] = 1;
        block[2] = std::min<unsigned char>(block[2], 15);
        block[3] = std::min<unsigned char>(block[3], 15);
        expected.append(reinterpret_cast<const char*>(record), kRecord);
    }
    return expected;
}

std::string BlockOf(const CursorListItem& item)
{
    unsigned char block[kBlock];
    item.GetCursor(block);
    return std::string(reinterpret_cast<const char*>(block), kBlock);
}

size_t FirstDifference(const std::string& a, const std::string& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        at++;
    return at;
}

// The row's preview: 16 x 16 palette indices.
std::string PreviewOf(const CursorListItem& item)
{
    const BBitmap* preview = item.Preview();
    return std::string(static_cast<const char*>(preview->Bits()), size_t(preview->BitsLength()));
}

std::string NameOf(const CursorListItem& item)
{
    return item.Text() != nullptr ? item.Text() : "";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Cursors first;
    ReadDocument(fuzz::WriteScratchFile("input", data, size), first);

    const size_t records = size < kHeader ? 0 : (size - kHeader + kRecord - 1) / kRecord;
    FUZZ_CHECK(size_t(first.list.CountItems()) == records, "%d cursors read from %zu bytes",
               int(first.list.CountItems()), size);

    const std::string expected = ExpectedDocument(data, size);
    const std::string once = WriteDocument("once", first);
    FUZZ_CHECK(once == expected, "writing what was read gives %zu bytes, first differing at %zu",
               once.size(), FirstDifference(once, expected));
    for (int32 i = 0; i < first.list.CountItems(); i++) {
        const std::string record = expected.substr(kHeader + size_t(i) * kRecord, kRecord);
        FUZZ_CHECK(NameOf(*first.At(i)) == record.c_str(), "cursor %d has another name", int(i));
    }

    Cursors second;
    ReadDocument(fuzz::ScratchFolder() + "/once", second);
    FUZZ_CHECK(second.list.CountItems() == first.list.CountItems(), "%d cursors read again, not %d",
               int(second.list.CountItems()), int(first.list.CountItems()));
    for (int32 i = 0; i < first.list.CountItems(); i++) {
        FUZZ_CHECK(NameOf(*second.At(i)) == NameOf(*first.At(i)), "cursor %d renamed", int(i));
        FUZZ_CHECK(BlockOf(*second.At(i)) == BlockOf(*first.At(i)), "cursor %d changed", int(i));
    }
    const std::string twice = WriteDocument("twice", second);
    FUZZ_CHECK(twice == once, "the second writing differs from the first at %zu",
               FirstDifference(twice, once));

    // The editor hands a cursor over as its planes: they must make the very block read.
    for (int32 i = 0; i < first.list.CountItems(); i++) {
        const CursorListItem& read = *first.At(i);
        CursorListItem edited(read.Text());
        edited.Image(read.Image());
        edited.Mask(read.Mask());
        FUZZ_CHECK(BlockOf(edited) == BlockOf(read), "cursor %d changes through its planes",
                   int(i));
        FUZZ_CHECK(PreviewOf(edited) == PreviewOf(read), "cursor %d shows another preview", int(i));
    }
    return 0;
}
