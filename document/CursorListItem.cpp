// Cursor items: records of the document file, the preview and the generated array.
#include "document/CursorListItem.h"

#include <cstring>

#include "platform/storage/BFile.h"

namespace {

const signed char kCellSize = 8;

// The decimal digits of every byte, so that formatting a number is one copy.
struct DecimalTable
{
    char digits[256][4];
    uint8 length[256];
    DecimalTable()
    {
        for (int value = 0; value < 256; value++)
            length[value] = uint8(snprintf(digits[value], sizeof(digits[value]), "%d", value));
    }
};

const DecimalTable kDecimal;

// Copies four bytes whatever the length: the buffer always has room behind the number.
inline char* PutNumber(char* out, unsigned char value)
{
    memcpy(out, kDecimal.digits[value], 4);
    return out + kDecimal.length[value];
}

} // namespace

CursorListItem::CursorListItem(const char* name)
    : BStringItem(name, 0, true), fImage(kCellSize), fMask(kCellSize),
      fPreview(BRect(0, 0, 15, 15), B_CMAP8, false, false)
{
}

CursorListItem::~CursorListItem() = default;

void CursorListItem::Image(const BitRegion& image)
{
    fImage = image;
    SetBitmap();
}

void CursorListItem::Mask(const BitRegion& mask)
{
    fMask = mask;
}

void CursorListItem::SetBitmap()
{
    unsigned char bits[256];
    memset(bits, 255, sizeof(bits));
    if (fImage.Width() * fImage.Height() <= 256)
        fImage.FillBitmap(bits);
    fPreview.SetBits(bits, fPreview.BitsLength(), 0, B_CMAP8);
}

void CursorListItem::GetCursor(unsigned char* block) const
{
    short index = fImage.FillCursorHeader(block);
    index = fImage.FillCursor(index, block);
    fMask.FillCursor(index, block);
}

void CursorListItem::FillRecord(unsigned char* record) const
{
    memset(record, 0, kNameSize);
    const char* name = Text();
    if (name != nullptr)
        memcpy(record, name, strnlen(name, kNameLength));
    GetCursor(record + kNameSize);
}

void CursorListItem::ReadRecord(const unsigned char* record, size_t length)
{
    unsigned char full[kRecordSize] = {};
    memcpy(full, record, length < size_t(kRecordSize) ? length : size_t(kRecordSize));

    // A name field without its NUL gives the first 30 characters, the longest name there is.
    char name[kNameSize];
    memcpy(name, full, kNameLength);
    name[kNameLength] = '\0';
    SetText(name);

    fImage.SetRegion(16, 16, 0);
    fImage.IsCursor(true);
    fImage.ShowGrid(true);
    fMask.SetRegion(16, 16, 0);
    fMask.ShowGrid(true);

    const unsigned char* block = full + kNameSize;
    fImage.FillHeaderFromCursor(block);
    fImage.FillFromCursor(4, block);
    fMask.FillFromCursor(36, block);
    SetBitmap();
}

void CursorListItem::Write(BFile& file) const
{
    unsigned char record[kRecordSize];
    FillRecord(record);
    file.Write(record, kRecordSize);
}

bool CursorListItem::Read(const char*, BFile& file)
{
    unsigned char record[kRecordSize];
    ssize_t length = file.Read(record, kRecordSize);
    if (length <= 0)
        return false;
    ReadRecord(record, size_t(length));
    return true;
}

void CursorListItem::Write(FILE* file) const
{
    Write(file, Text() != nullptr ? Text() : "");
}

void CursorListItem::Write(FILE* file, const char* arrayName) const
{
    unsigned char block[kBlockSize];
    GetCursor(block);

    // The numbers are formatted here and handed over in one write: a call of the C library per
    // byte costs several times the writing itself.
    fputs("static unsigned char ", file);
    fputs(arrayName, file);
    char text[16 + kBlockSize * 4 + 8];
    char* out = stpcpy(text, "[] = {");
    for (int offset = 0; offset < 4; offset++) {
        out = PutNumber(out, block[offset]);
        *out++ = ',';
    }
    *out++ = '\n';
    int counter = 0;
    for (int offset = 4; offset < kBlockSize; offset++) {
        out = PutNumber(out, block[offset]);
        if (offset <= kBlockSize - 2)
            *out++ = ',';
        if (++counter == 16) {
            *out++ = '\n';
            counter = 0;
        }
    }
    out = stpcpy(out, "};\n\n");
    fwrite(text, 1, size_t(out - text), file);
}
