/*
 * Turns two sprite families into PNG icons at six sizes. For each size WriteDesktopIcons makes the
 * folders, IconOfSize finds, paints, centres and enlarges a drawing, and WritePng stores it.
 * Centring comes before enlarging, so its offsets are whole pixels of the drawing. The first
 * failure ends the run with its text in `error`, and icons already written stay on disk.
 */
#include "Icons.h"

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace artgen {

namespace {

// Moves the opaque pixels so that their bounding box sits in the middle
// (whole pixels, the odd one to the right and down).
Canvas Centred(const Canvas& c) {
    // The bounds start inside out, so the first opaque pixel sets all four; right stays -1 if
    // there is none.
    int left = c.width, top = c.height, right = -1, bottom = -1;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (Opaque(c.Get(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return c;
    Canvas out(c.width, c.height);
    // The added 1 rounds the left gap up: a box 13 wide in 32 gets (32 - 13 + 1) / 2 = 10 free
    // columns on the left and 9 on the right.
    out.Blit(c.Crop(left, top, right - left + 1, bottom - top + 1), (c.width - (right - left + 1) + 1) / 2,
             (c.height - (bottom - top + 1) + 1) / 2);
    return out;
}

// Pixel art keeps its edges: every pixel becomes a factor x factor block.
Canvas Enlarged(const Canvas& c, int factor) {
    Canvas out(c.width * factor, c.height * factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.Set(x, y, c.Get(x / factor, y / factor));
    return out;
}

bool WritePng(const fs::path& path, const Canvas& c, std::string& error) {
    std::vector<png_byte> rgba(static_cast<size_t>(c.width) * c.height * 4);
    for (size_t i = 0; i < c.px.size(); ++i) {
        Pixel p = c.px[i];
        rgba[4 * i] = static_cast<png_byte>(Red(p));
        rgba[4 * i + 1] = static_cast<png_byte>(Green(p));
        rgba[4 * i + 2] = static_cast<png_byte>(Blue(p));
        rgba[4 * i + 3] = Opaque(p) ? 255 : 0;
    }
    png_image image{};
    // libpng checks this field and refuses the image if it is not set.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(c.width);
    image.height = static_cast<png_uint_32>(c.height);
    image.format = PNG_FORMAT_RGBA;
    // The zeros mean no conversion to 8 bits and rows packed without padding, which is how `rgba`
    // is laid out.
    if (!png_image_write_to_file(&image, path.string().c_str(), 0, rgba.data(), 0, nullptr)) {
        error = "cannot write " + path.string() + ": " + image.message;
        return false;
    }
    return true;
}

// The icon of `size` pixels from the sprites `stem`_16, _32 and _48: drawn
// sizes as they are, larger ones enlarged from the 32-pixel drawing.
bool IconOfSize(const Art& art, const std::string& stem, int size, Canvas& out, std::string& error) {
    // Size 128 uses the 32-pixel drawing with factor 4; size 48 uses its own with factor 1.
    int drawn = size <= 48 ? size : 32;
    const Sprite* s = art.sprites.Find(stem + "_" + std::to_string(drawn));
    if (!s || s->Width() != drawn || s->Height() != drawn) {
        error = "sprite " + stem + "_" + std::to_string(drawn) + " must exist and be " + std::to_string(drawn) + " x " +
                std::to_string(drawn);
        return false;
    }
    Canvas c;
    if (!Paint(*s, art.palette, 0, 1, c, error)) return false;
    out = Enlarged(Centred(c), size / drawn);
    return true;
}

}  // namespace

bool WriteDesktopIcons(const Art& art, const std::string& dir, const std::string& appId, const std::string& mimeIcon,
                       std::string& error) {
    for (int size : {16, 32, 48, 64, 128, 256}) {
        fs::path base = fs::path(dir) / (std::to_string(size) + "x" + std::to_string(size));
        // `ec` keeps these calls from throwing. A folder that could not be made shows up as a
        // failed WritePng.
        std::error_code ec;
        fs::create_directories(base / "apps", ec);
        fs::create_directories(base / "mimetypes", ec);
        Canvas app, mime;
        if (!IconOfSize(art, "icon", size, app, error) || !IconOfSize(art, "mime", size, mime, error)) return false;
        if (!WritePng(base / "apps" / (appId + ".png"), app, error)) return false;
        if (!WritePng(base / "mimetypes" / (mimeIcon + ".png"), mime, error)) return false;
    }
    return true;
}

}  // namespace artgen
