#include "render/Screenshot.h"

#include "model/FileName.h"

namespace render {

const std::array<PictureFormat, 5> kPictureFormats = {{
    {ImageFormat::kPng, "png"},
    {ImageFormat::kBmp, "bmp"},
    {ImageFormat::kJpeg, "jpg"},
    {ImageFormat::kXpm, "xpm"},
    {ImageFormat::kIco, "ico"},
}};

std::optional<ImageFormat> FormatForExtension(const std::string& extension) {
    const std::string lower = LowerCaseAscii(extension);
    for (const PictureFormat& format : kPictureFormats)
        if (lower == format.extension) return format.format;
    return std::nullopt;
}

const char* ExtensionOf(ImageFormat format) {
    for (const PictureFormat& row : kPictureFormats)
        if (row.format == format) return row.extension;
    return kPictureFormats[0].extension;
}

ImageFormat FormatFromFileName(const std::string& name) {
    return FormatForExtension(FileExtension(name)).value_or(ImageFormat::kPng);
}

std::string FormatRefusal(ImageFormat format, int width, int height) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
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
