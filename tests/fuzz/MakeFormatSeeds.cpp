// Writes the seed corpora of the cursor formats' fuzz targets into CORPUS/png, CORPUS/xbm,
// CORPUS/xcursor, CORPUS/cur and CORPUS/ani: files of the program's own writers at one and
// several sizes, still and animated, and hand-made forms that other writers use (a palette
// PNG, an X10 bitmap, a 32-bit and a PNG-compressed .cur entry, an .ani with seq and rate).
#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "formats/AniCodec.h"
#include "formats/CursorImage.h"
#include "formats/PngCodec.h"
#include "formats/WinCursorCodec.h"
#include "formats/XbmCodec.h"
#include "formats/XcursorCodec.h"
#include "model/CursorBlocks.h"

namespace {

// Writes a fixed set of seed files, one after another, under the folder named on the command line.
// Most seeds go from a built-in cursor block through CursorImage into a codec, whose output lands
// in a buffer reused from seed to seed, and Save then puts that buffer on disk. A few are
// assembled or patched by hand, where the layout wanted differs from what the encoders are asked
// for. gCorpus is shared by all the saves, so main sets it before the first one.
std::string gCorpus;

// mkdir makes just the last folder of the path, so gCorpus itself has to exist already. Its result
// is ignored because the folder is there from a format's second seed on. A file that cannot be
// opened is reported and left out, and the remaining seeds are still written.
void Save(const char* format, const std::string& leaf, const void* bytes, size_t length)
{
    const std::string folder = gCorpus + "/" + format;
    mkdir(folder.c_str(), 0755);
    FILE* file = fopen((folder + "/" + leaf).c_str(), "wb");
    if (file == nullptr) {
        perror(leaf.c_str());
        return;
    }
    fwrite(bytes, 1, length, file);
    fclose(file);
}

void Save(const char* format, const std::string& leaf, const std::vector<uint8>& bytes)
{
    Save(format, leaf, bytes.data(), bytes.size());
}

// Scales one block to each size, in the order given, so the images of a frame differ in size
// alone. The delay belongs to the whole frame, not to an image.
CursorFrame Frame(const CursorBlock& block, std::vector<uint32> sizes, uint32 delay)
{
    CursorFrame frame;
    frame.delay = delay;
    for (uint32 size : sizes)
        frame.images.push_back(CursorImage::FromBlock(block, size));
    return frame;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fputs("usage: tallis-format-seeds CORPUS-FOLDER\n", stderr);
        return 2;
    }
    gCorpus = argv[1];
    std::string error;
    std::vector<uint8> bytes;

    PngCodec::Encode(CursorImage::FromBlock(PencilCursor, 16), bytes, error);
    Save("png", "pencil-16", bytes);
    PngCodec::Encode(CursorImage::FromBlock(Spinwheel0, 32), bytes, error);
    Save("png", "wheel-32", bytes);
    // On a 16-pixel image counted from 0, (15, 15) is the last column and row, the furthest a hot
    // spot can go inside it.
    CursorImage odd = CursorImage::FromBlock(HotSpotCursor, 16);
    odd.SetHotSpot(15, 15);
    PngCodec::Encode(odd, bytes, error);
    Save("png", "hot-corner", bytes);

    XbmCodec::Bitmap image;
    XbmCodec::Bitmap mask;
    XbmCodec::Split(CursorImage::FromBlock(PencilCursor, 16), image, mask);
    const std::string xbm = XbmCodec::Format(image, "pencil");
    Save("xbm", "pencil", xbm.data(), xbm.size());
    XbmCodec::Split(CursorImage::FromBlock(Spinwheel45, 32), image, mask);
    // The leading comment makes a reader get past text before the first #define.
    const std::string xbm32 = "/* Created with GIMP */\n" + XbmCodec::Format(mask, "wheel-mask");
    Save("xbm", "wheel-mask-32", xbm32.data(), xbm32.size());
    // The short element type marks the X10 form: its values are 16-bit words, where X11 bitmaps
    // hold bytes.
    const std::string x10 = "#define old_width 16\n#define old_height 2\n#define old_x_hot 3\n"
                            "#define old_y_hot 1\nstatic short old_bits[] = {\n"
                            "   0x8001, 0x0003, 0xffff, 0x0000};\n";
    Save("xbm", "x10", x10.data(), x10.size());

    XcursorCodec::Encode({Frame(PencilCursor, {16}, 0)}, bytes, error);
    Save("xcursor", "pencil-16", bytes);
    XcursorCodec::Encode({Frame(PencilCursor, {16, 32, 48, 64}, 0)}, bytes, error);
    Save("xcursor", "pencil-4-sizes", bytes);
    XcursorCodec::Encode({Frame(Spinwheel0, {16, 32}, 100), Frame(Spinwheel45, {16, 32}, 100),
                          Frame(Spinwheel90, {16, 32}, 50)},
                         bytes, error);
    Save("xcursor", "wheel-animated", bytes);

    WinCursorCodec::Encode(Frame(PencilCursor, {32}, 0), bytes, error);
    Save("cur", "pencil-32", bytes);
    WinCursorCodec::Encode(Frame(HotSpotCursor, {16, 32, 48}, 0), bytes, error);
    Save("cur", "hot-3-sizes", bytes);
    // One entry holding a PNG, as newer writers store large cursors.
    {
        std::vector<uint8> png;
        PngCodec::Encode(CursorImage::FromBlock(Spinwheel0, 16), png, error);
        // These 14 bytes, the 4 of the length and the 4 of the offset make 22, which is the offset
        // appended below: the PNG starts right after them. Adding a byte here means changing that
        // 22.
        std::vector<uint8> cur = {0, 0, 2, 0, 1, 0, 16, 16, 0, 0, 7, 0, 7, 0};
        const uint32 length = uint32(png.size());
        // Lowest byte first: a length of 0x0123 is stored as 23 01 00 00.
        for (int i = 0; i < 4; i++)
            cur.push_back(uint8(length >> (8 * i)));
        cur.insert(cur.end(), {22, 0, 0, 0});
        cur.insert(cur.end(), png.begin(), png.end());
        Save("cur", "png-entry", cur);
    }

    AniCodec::Encode({Frame(Spinwheel0, {32}, 100), Frame(Spinwheel45, {32}, 100)}, bytes, error);
    Save("ani", "wheel-2", bytes);
    AniCodec::Encode({Frame(Spinwheel0, {16, 32}, 30), Frame(Spinwheel45, {16, 32}, 100),
                      Frame(Spinwheel90, {16, 32}, 200)},
                     bytes, error);
    Save("ani", "wheel-rates", bytes);
    // A sequence that shows the first frame twice, after the header.
    {
        AniCodec::Encode({Frame(Spinwheel0, {16}, 100), Frame(Spinwheel90, {16}, 100)}, bytes,
                         error);
        const std::vector<uint8> seq = {'s', 'e', 'q', ' ', 12, 0, 0, 0, 0, 0,
                                        0,   0,   1,   0,   0,  0, 0, 0, 0, 0};
        // Byte 52 is 8 (RIFF id and length) + 4 (form type) + 8 (the first chunk's id and length)
        // + 32 into that chunk, its flags. The bit announces the sequence, and the OR keeps the
        // other flags. This and the insertion at byte 56, the end of the 36-byte chunk, rely on
        // the encoder writing the header chunk first.
        bytes[8 + 4 + 8 + 32] |= 2;
        bytes.insert(bytes.begin() + 12 + 8 + 36, seq.begin(), seq.end());
        // The RIFF length counts what follows its own first 8 bytes. The insertion added 20, so
        // the encoder's figure no longer fits and is written anew.
        const uint32 riff = uint32(bytes.size() - 8);
        for (int i = 0; i < 4; i++)
            bytes[4 + size_t(i)] = uint8(riff >> (8 * i));
        Save("ani", "wheel-seq", bytes);
    }
    return 0;
}
