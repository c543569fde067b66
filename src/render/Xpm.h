#pragma once
// A small decoder for the XPM data the program embeds (and any well-formed
// XPM with one or two characters per pixel).

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// Pixels are 0xAARRGGBB; alpha is 0 for the XPM colour None, 255 otherwise.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> px;

    std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
};

// Decodes `xpm` into `out`. Returns false with a message when the data is
// malformed (bad header, unknown pixel characters, short rows); `out` is then
// left empty. The array must hold the header, the colour lines and the rows
// the header announces; no string is read past its end.
bool DecodeXpm(const char* const* xpm, RgbaImage& out, std::string* error = nullptr);

}  // namespace render
