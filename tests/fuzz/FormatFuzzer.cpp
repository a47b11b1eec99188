// Any bytes given to one cursor format's reader (the format chosen at build time by
// TALLIS_FUZZ_FORMAT): the reader takes or refuses every input without a fault, and what it
// takes survives the trip back through the same format.
//
// A refusal must say why. A taken file gives frames of images no larger than the reader's limit
// with hot spots inside them; each frame's image that becomes the cursor (the size rule), once
// made a cursor block, written in the same format at 16 and 32 pixels and read again, gives the
// same block back, and the 32-pixel image is the 16-pixel one with each cell doubled.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "formats/AniCodec.h"
#include "formats/CursorImage.h"
#include "formats/CursorReader.h"
#include "formats/PngCodec.h"
#include "formats/WinCursorCodec.h"
#include "formats/XbmCodec.h"
#include "formats/XcursorCodec.h"

namespace {

const CursorFormat kFormat = CursorFormat::TALLIS_FUZZ_FORMAT;

// The file of one frame of a cursor at 16 and 32 pixels (XBM and PNG: at 16 alone) in the
// fuzzed format, in memory, read back into frames.
std::vector<CursorFrame> ThroughTheFormat(const CursorBlock& block)
{
    CursorFrame frame;
    frame.delay = kFormat == CursorFormat::kAni ? 100 : 0;
    frame.images.push_back(CursorImage::FromBlock(block, 16));
    if (kFormat != CursorFormat::kPng && kFormat != CursorFormat::kXbm)
        frame.images.push_back(CursorImage::FromBlock(block, 32));
    std::vector<uint8> bytes;
    std::string error;
    status_t status = B_ERROR;
    std::vector<CursorFrame> back;
    switch (kFormat) {
    case CursorFormat::kPng:
        status = PngCodec::Encode(frame.images[0], bytes, error);
        break;
    case CursorFormat::kXcursor:
        status = XcursorCodec::Encode({frame}, bytes, error);
        break;
    case CursorFormat::kCur:
        status = WinCursorCodec::Encode(frame, bytes, error);
        break;
    case CursorFormat::kAni:
        status = AniCodec::Encode({frame}, bytes, error);
        break;
    case CursorFormat::kXbm: {
        // The pair: the image read with the mask beside it, as the reader of files does.
        XbmCodec::Bitmap image;
        XbmCodec::Bitmap mask;
        XbmCodec::Split(frame.images[0], image, mask);
        const std::string imageText = XbmCodec::Format(image, "c");
        const std::string maskText = XbmCodec::Format(mask, "c_mask");
        XbmCodec::Bitmap readImage;
        XbmCodec::Bitmap readMask;
        FUZZ_CHECK(XbmCodec::Parse(imageText.data(), imageText.size(), readImage, error) == B_OK,
                   "%s", error.c_str());
        FUZZ_CHECK(XbmCodec::Parse(maskText.data(), maskText.size(), readMask, error) == B_OK, "%s",
                   error.c_str());
        back.emplace_back();
        back[0].images.emplace_back();
        FUZZ_CHECK(XbmCodec::Combine(readImage, &readMask, back[0].images[0], error) == B_OK, "%s",
                   error.c_str());
        return back;
    }
    default:
        FUZZ_CHECK(false, "no such format");
    }
    FUZZ_CHECK(status == B_OK, "writing failed: %s", error.c_str());
    status = CursorReader::ReadFrames(bytes.data(), bytes.size(), kFormat, back, error);
    FUZZ_CHECK(status == B_OK, "reading what was written failed: %s", error.c_str());
    return back;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<CursorFrame> frames;
    std::string error;
    const status_t status = CursorReader::ReadFrames(data, size, kFormat, frames, error);
    if (status != B_OK) {
        FUZZ_CHECK(!error.empty(), "a refusal without a reason");
        FUZZ_CHECK(frames.empty(), "a refusal that kept frames");
        return 0;
    }
    for (const CursorFrame& frame : frames) {
        FUZZ_CHECK(!frame.images.empty(), "a frame without an image");
        for (const CursorImage& image : frame.images) {
            FUZZ_CHECK(image.Width() > 0 && image.Width() <= CursorImage::kMaxSize &&
                           image.Height() > 0 && image.Height() <= CursorImage::kMaxSize,
                       "an image of %u x %u", image.Width(), image.Height());
            FUZZ_CHECK(image.HotX() >= 0 && uint32(image.HotX()) < image.Width() &&
                           image.HotY() >= 0 && uint32(image.HotY()) < image.Height(),
                       "a hot spot at %d, %d of %u x %u", int(image.HotX()), int(image.HotY()),
                       image.Width(), image.Height());
        }
        const CursorImage* chosen = frame.Chosen(error);
        if (chosen == nullptr) {
            FUZZ_CHECK(!error.empty(), "no image chosen, without a reason");
            continue;
        }
        CursorBlock block;
        FUZZ_CHECK(chosen->ToBlock(block, error) == B_OK, "the chosen image refused: %s",
                   error.c_str());
        const std::vector<CursorFrame> back = ThroughTheFormat(block);
        FUZZ_CHECK(back.size() == 1, "%zu frames came back", back.size());
        for (const CursorImage& image : back[0].images) {
            CursorBlock again;
            FUZZ_CHECK(image.ToBlock(again, error) == B_OK, "%s", error.c_str());
            FUZZ_CHECK(again == block, "the cursor changed on its way through the format");
            const CursorImage expected = CursorImage::FromBlock(block, image.Width());
            FUZZ_CHECK(expected.SameCursor(image), "%s", expected.Difference(image).c_str());
        }
    }
    return 0;
}
