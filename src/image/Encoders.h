#pragma once
// Streaming image encoders: each takes the rows of a picture one at a time
// and writes its file format to a SafeFile as it goes, so a picture of any
// size needs only a row of memory (the icon, at most 255 x 127 pixels, is
// gathered whole). PNG through libpng, JPEG through libjpeg-turbo; BMP, the
// Windows icon and XPM are plain layouts written here.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/SafeFile.h"
#include "render/Screenshot.h"

namespace image {

class RowEncoder {
public:
    virtual ~RowEncoder() = default;
    // Whether the rows must come bottom row first (BMP and icon layouts).
    virtual bool BottomUp() const { return false; }
    // Starts a picture of width x height pixels. `colours` lists, sorted,
    // every colour (0xFFRRGGBB) the rows will hold: a PNG with at most 256
    // of them is written with a palette, an XPM names them in its header.
    // With `tagged`, each pixel's top byte is 1 + the position of its colour
    // in `colours` (render::DrawTaggedBand), which spares the colour lookup.
    virtual bool Begin(int width, int height, const std::vector<std::uint32_t>& colours, bool tagged) = 0;
    // One row of `width` pixels (0xTTRRGGBB), in the encoder's row order.
    virtual bool Row(const std::uint32_t* px) = 0;
    // Ends the picture. False on any failure of the encoder or the file.
    virtual bool Finish() = 0;
};

// An encoder of `format` writing to `out`. `name` is the picture's name
// (an XPM uses it for its C array; the others ignore it).
std::unique_ptr<RowEncoder> MakeEncoder(render::ImageFormat format, io::SafeFile& out, const std::string& name);

// PNG compression effort, zlib's 1 (fastest) .. 9. Map pictures are large
// runs of few colours, which the fastest level already packs well.
constexpr int kPngCompressionLevel = 1;

}  // namespace image
