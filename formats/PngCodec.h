// PNG cursors through libpng: one image, written as 8-bit RGBA with its hot spot in the tEXt
// chunks x_hot and y_hot; read from any PNG (palette, grey, with or without alpha, 16-bit).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "formats/CursorImage.h"
#include "platform/support/SupportDefs.h"

class PngCodec
{
public:
    // The image of PNG bytes, with the hot spot of its tEXt chunks (0, 0 where there are
    // none; a value that is no number, or lies outside the image, is refused). B_BAD_DATA with
    // libpng's reason for a damaged file; sizes above CursorImage::kMaxSize are refused
    // before their rows are allocated.
    static status_t Read(const void* bytes, size_t length, CursorImage& image, std::string& error);
    // The PNG bytes of the image.
    static status_t Encode(const CursorImage& image, std::vector<uint8>& out, std::string& error);
};
