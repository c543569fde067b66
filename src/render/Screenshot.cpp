/*
 * Picks a picture format from a file name and checks a picture's size against what that format
 * holds. The limits live in FormatRefusal alone, and FormatAcceptsSize just tests for an empty
 * message, so the answer and its explanation cannot disagree.
 */
#include "render/Screenshot.h"

#include <cctype>

namespace render {

ImageFormat FormatFromFileName(const std::string& name) {
    // The extension is what follows the last dot of the last path component.
    std::string::size_type slash = name.find_last_of('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    std::string::size_type dot = base.find_last_of('.');
    // A leading dot starts a hidden file's name and no extension, so ".bmp" gives PNG while
    // "a.b.bmp" gives BMP.
    if (dot == std::string::npos || dot == 0) return ImageFormat::kPng;
    std::string ext = base.substr(dot + 1);
    // std::tolower is undefined for negative values other than EOF, which bytes above 127 can be
    // where char is signed.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "bmp") return ImageFormat::kBmp;
    if (ext == "jpg") return ImageFormat::kJpeg;
    if (ext == "xpm") return ImageFormat::kXpm;
    if (ext == "ico") return ImageFormat::kIco;
    return ImageFormat::kPng;
}

std::string FormatRefusal(ImageFormat format, int width, int height) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    // This must come before the switch: the bitmap case converts both sides to unsigned.
    if (width <= 0 || height <= 0) return "The picture would be empty at this size.";
    switch (format) {
        case ImageFormat::kIco:
            if (width <= kIconMaxWidth && height <= kIconMaxHeight) return {};
            return "An icon file holds at most 255 x 127 pixels, and this picture is " + size +
                   ". Choose the miniature icon size, or save the picture as PNG.";
        case ImageFormat::kJpeg:
            if (width <= kJpegMaxSide && height <= kJpegMaxSide) return {};
            return "A JPEG file holds at most 65535 pixels a side, and this picture is " + size +
                   ". Save it at half size or as PNG instead.";
        case ImageFormat::kBmp: {
            // Rows are padded to 4 bytes, so 5 pixels take 15 bytes and a stride of 16; 54 bytes
            // of headers precede them. The 64-bit type keeps the product from wrapping.
            const unsigned long long stride = (3ull * static_cast<unsigned long long>(width) + 3) / 4 * 4;
            if (54 + stride * static_cast<unsigned long long>(height) <= kBmpMaxFileSize) return {};
            return "A Windows bitmap file holds at most 4 GB, and this picture of " + size +
                   " would be larger. Save it at half size or as PNG instead.";
        }
        default: return {};
    }
}

bool FormatAcceptsSize(ImageFormat format, int width, int height) {
    return FormatRefusal(format, width, height).empty();
}

}  // namespace render
