// RIFF chunks: a four-character tag, a 32-bit length, the data, and a pad byte after data of
// odd length.
#include "formats/AniCodec.h"

#include <cstring>

#include "formats/ByteSpan.h"
#include "formats/ByteWriter.h"
#include "formats/WinCursorCodec.h"

namespace {

// Turns the bytes of an animated cursor into a list of frames and back, leaving each single icon
// to WinCursorCodec. Read first walks the chunks and only notes where their data lie, then settles
// the order of the steps, decodes each icon once and copies the results out in that order with
// their delays. Encode works out the delays and encodes the icons before it writes a byte, then
// patches the two lengths that are known only at the end. Both hand back a status, with the reason
// for a failure in the error text.
const uint32 kHeaderLength = 36;
const uint32 kIconFlag = 1;
const uint32 kSequenceFlag = 2;
// Far above any real animation, low enough that the steps of a hostile file stay cheap.
const uint32 kMaxSteps = 4096;

// The array of 5 is four characters and the terminator, so a tag of another length does not
// compile. Holds comes first and keeps memcmp inside the span.
bool TagIs(const ByteSpan& span, uint64_t at, const char (&tag)[5])
{
    return span.Holds(at, 4) && memcmp(span.Bytes() + at, tag, 4) == 0;
}

struct Chunk
{
    uint64_t at;   // the data's offset
    uint32 length; // the data's length
};

// The next chunk at offset inside limit, or false when it does not fit.
bool NextChunk(const ByteSpan& file, uint64_t offset, uint64_t limit, Chunk& chunk)
{
    uint32 length = 0;
    // The first test proves that the subtraction in the last one cannot wrap. With offset 12 and
    // limit 40, a length of 20 fits and 21 does not.
    if (offset + 8 > limit || !file.U32(offset + 4, length) || length > limit - offset - 8)
        return false;
    chunk.at = offset + 8;
    chunk.length = length;
    return true;
}

} // namespace

uint32 AniCodec::JiffiesOf(uint32 milliseconds)
{
    // Adding 500 rounds to the nearest: 100 ms gives 6500 / 1000 = 6 jiffies. 0 ms would give none
    // and is raised to 1.
    const uint64_t jiffies = (uint64_t(milliseconds) * 60 + 500) / 1000;
    return jiffies < 1 ? 1 : uint32(jiffies);
}

uint32 AniCodec::MillisecondsOf(uint32 jiffies)
{
    // Rounds to the nearest too: 1 jiffy gives 1030 / 60 = 17 ms, which JiffiesOf turns back into
    // 1. The 64-bit product cannot overflow, and a result beyond 32 bits is held at the largest
    // value.
    const uint64_t ms = (uint64_t(jiffies) * 1000 + 30) / 60;
    return ms > 0xffffffffu ? 0xffffffffu : uint32(ms);
}

status_t AniCodec::Read(const void* bytes, size_t length, std::vector<CursorFrame>& frames,
                        std::string& error)
{
    // The list is filled only after the last check, so a failed read leaves it empty.
    frames.clear();
    const ByteSpan file(bytes, length);
    uint32 riffLength = 0;
    if (!TagIs(file, 0, "RIFF") || !TagIs(file, 8, "ACON") || !file.U32(4, riffLength)) {
        error = "it is not a Windows animated cursor file";
        return B_BAD_DATA;
    }
    // A RIFF length past the end is taken as far as the file goes: writers often get it wrong.
    uint64_t limit = uint64_t(riffLength) + 8;
    if (limit > length)
        limit = length;

    bool haveHeader = false;
    uint32 frameCount = 0;
    uint32 stepCount = 0;
    uint32 rate = 0;
    uint32 flags = 0;
    std::vector<Chunk> icons;
    Chunk rates = {0, 0};
    Chunk sequence = {0, 0};
    bool haveRates = false;
    bool haveSequence = false;
    // The first chunk follows the RIFF tag, its length and the ACON tag, four bytes each.
    uint64_t offset = 12;
    Chunk chunk;
    while (offset + 8 <= limit) {
        if (!NextChunk(file, offset, limit, chunk)) {
            error = "the animated cursor file is truncated";
            return B_BAD_DATA;
        }
        if (TagIs(file, offset, "anih")) {
            // The last field read below ends at byte 36, so with this check, and NextChunk's
            // bounds, the four reads cannot fail.
            if (chunk.length < kHeaderLength) {
                error = "the animated cursor file's header is too short";
                return B_BAD_DATA;
            }
            file.U32(chunk.at + 4, frameCount);
            file.U32(chunk.at + 8, stepCount);
            file.U32(chunk.at + 28, rate);
            file.U32(chunk.at + 32, flags);
            haveHeader = true;
        } else if (TagIs(file, offset, "rate")) {
            rates = chunk;
            haveRates = true;
        } else if (TagIs(file, offset, "seq ")) {
            // Only noted here: its indices can be checked once all icons are counted, wherever the
            // chunk stands in the file. A later chunk of the same tag replaces an earlier one.
            sequence = chunk;
            haveSequence = true;
        } else if (TagIs(file, offset, "LIST") && chunk.length >= 4 &&
                   TagIs(file, chunk.at, "fram")) {
            const uint64_t end = chunk.at + chunk.length;
            uint64_t inner = chunk.at + 4;
            Chunk icon;
            while (inner + 8 <= end) {
                if (!NextChunk(file, inner, end, icon)) {
                    error = "the animated cursor file's frame list is truncated";
                    return B_BAD_DATA;
                }
                if (TagIs(file, inner, "icon")) {
                    if (icons.size() >= kMaxSteps) {
                        error = "the animated cursor file has more than " +
                                std::to_string(kMaxSteps) + " frames";
                        return B_BAD_DATA;
                    }
                    icons.push_back(icon);
                }
                // The pad byte is not part of the stored length: 5 bytes of data at 100 put the
                // next chunk at 106.
                inner = icon.at + icon.length + (icon.length & 1);
            }
        }
        offset = chunk.at + chunk.length + (chunk.length & 1);
    }
    if (!haveHeader) {
        error = "the animated cursor file has no anih header";
        return B_BAD_DATA;
    }
    if (icons.empty()) {
        error = "the animated cursor file holds no frame";
        return B_BAD_DATA;
    }
    (void)frameCount;
    // The steps: the sequence where there is one, else each frame once.
    std::vector<uint32> steps;
    // A sequence counts only when the header's flag announces it; otherwise the chunk is ignored
    // and the frames play in file order.
    if (haveSequence && (flags & kSequenceFlag) != 0) {
        const uint32 count = sequence.length / 4;
        if (count == 0 || count > kMaxSteps) {
            error = "the animated cursor file's sequence has " + std::to_string(count) + " steps";
            return B_BAD_DATA;
        }
        for (uint32 i = 0; i < count; i++) {
            uint32 index = 0;
            file.U32(sequence.at + uint64_t(i) * 4, index);
            if (index >= icons.size()) {
                error = "the animated cursor file's sequence names frame " + std::to_string(index) +
                        " of " + std::to_string(icons.size());
                return B_BAD_DATA;
            }
            steps.push_back(index);
        }
    } else {
        for (uint32 i = 0; i < icons.size(); i++)
            steps.push_back(i);
    }
    (void)stepCount;
    std::vector<CursorFrame> decoded(icons.size());
    // The same variable goes to each decode by address, so what one call takes off it carries over
    // to the next.
    uint64_t budget = CursorImage::kMaxPixelBytes;
    for (size_t i = 0; i < icons.size(); i++) {
        status_t status = WinCursorCodec::Read(file.Bytes() + icons[i].at, icons[i].length,
                                               decoded[i], error, &budget);
        if (status != B_OK) {
            // Writers that forget the icon flag still store whole cursors, so the flag only
            // names the failure.
            if ((flags & kIconFlag) == 0)
                error = "the animated cursor file's frames are raw bitmaps, which this reader "
                        "does not take";
            else
                error = "frame " + std::to_string(i + 1) + ": " + error;
            return status;
        }
    }
    // Counted by step, not by icon, because the loop below copies a frame for each step that names
    // it: a 32 x 32 image is 4096 bytes, and 100 steps of it count 409,600. The check must stay
    // ahead of the copying.
    uint64_t pixelBytes = 0;
    for (uint32 index : steps) {
        for (const CursorImage& image : decoded[index].images)
            pixelBytes += uint64_t(image.Width()) * image.Height() * 4;
    }
    if (pixelBytes > CursorImage::kMaxPixelBytes) {
        error = "the animated cursor file's frames are too large together";
        return B_BAD_DATA;
    }
    frames.reserve(steps.size());
    for (size_t s = 0; s < steps.size(); s++) {
        // Rates belong to steps, not to icons, so an icon shown twice can have two delays. Steps
        // past the end of a short rate chunk keep the header's rate.
        uint32 jiffies = rate;
        if (haveRates && rates.length / 4 > s)
            file.U32(rates.at + uint64_t(s) * 4, jiffies);
        frames.push_back(decoded[steps[s]]);
        frames.back().delay = MillisecondsOf(jiffies);
    }
    return B_OK;
}

status_t AniCodec::Encode(const std::vector<CursorFrame>& frames, std::vector<uint8>& out,
                          std::string& error)
{
    out.clear();
    if (frames.empty()) {
        error = "there is no cursor to write";
        return B_BAD_VALUE;
    }
    std::vector<uint32> jiffies;
    bool oneRate = true;
    for (const CursorFrame& frame : frames) {
        jiffies.push_back(JiffiesOf(frame.delay));
        oneRate = oneRate && jiffies.back() == jiffies.front();
    }
    // Encoding the icons first means that a failure returns with the output still empty.
    std::vector<std::vector<uint8>> icons(frames.size());
    for (size_t i = 0; i < frames.size(); i++) {
        status_t status = WinCursorCodec::Encode(frames[i], icons[i], error);
        if (status != B_OK)
            return status;
    }
    ByteWriter writer(out);
    writer.Tag("RIFF");
    writer.U32(0);
    writer.Tag("ACON");
    writer.Tag("anih");
    writer.U32(kHeaderLength);
    // The length is written twice, as the chunk's length and as the first field of its data; that
    // is why Read finds the frame count at data offset 4.
    writer.U32(kHeaderLength);
    writer.U32(uint32(frames.size()));
    writer.U32(uint32(frames.size()));
    // Size, depth and planes are the icons' own business: zero, as the format asks of icon
    // frames.
    for (int i = 0; i < 4; i++)
        writer.U32(0);
    // This is the rate of all frames when they agree; otherwise the rate chunk below gives one for
    // each step.
    writer.U32(jiffies[0]);
    writer.U32(kIconFlag);
    if (!oneRate) {
        writer.Tag("rate");
        writer.U32(uint32(jiffies.size() * 4));
        for (uint32 value : jiffies)
            writer.U32(value);
    }
    writer.Tag("LIST");
    const size_t listLengthAt = writer.Size();
    writer.U32(0);
    writer.Tag("fram");
    for (const std::vector<uint8>& icon : icons) {
        writer.Tag("icon");
        writer.U32(uint32(icon.size()));
        writer.Append(icon.data(), icon.size());
        // The pad byte is left out of the icon's own length but counts in the list's and the
        // file's.
        if (icon.size() & 1)
            writer.U8(0);
    }
    // The length leaves out its own four bytes but takes in the "fram" tag after them.
    writer.PatchU32(listLengthAt, uint32(writer.Size() - listLengthAt - 4));
    // Leaves out the RIFF tag and this field, the 8 bytes that Read adds again: a file of 100
    // bytes stores 92.
    writer.PatchU32(4, uint32(writer.Size() - 8));
    return B_OK;
}
