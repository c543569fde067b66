#include "render/Screenshot.h"

#include <vector>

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

Phrase FormatRefusalPhrase(ImageFormat format, int width, int height) {
    if (width <= 0 || height <= 0) return BDS_TEXT("The picture would be empty at this size.");
    const std::vector<Phrase> size = {Number(width), Number(height)};
    switch (format) {
        case ImageFormat::kIco:
            if (width <= kIconMaxWidth && height <= kIconMaxHeight) return {};
            return {BDS_TEXT("An icon file holds at most 255 x 127 pixels, and this picture is %d x %d pixels. Choose "
                             "the miniature icon size, or save the picture as PNG."),
                    size};
        case ImageFormat::kJpeg:
            if (width <= kJpegMaxSide && height <= kJpegMaxSide) return {};
            return {BDS_TEXT("A JPEG file holds at most 65535 pixels a side, and this picture is %d x %d pixels. Save "
                             "it at half size or as PNG instead."),
                    size};
        case ImageFormat::kBmp: {
            const unsigned long long stride = (3ull * static_cast<unsigned long long>(width) + 3) / 4 * 4;
            if (54 + stride * static_cast<unsigned long long>(height) <= kBmpMaxFileSize) return {};
            return {BDS_TEXT("A Windows bitmap file holds at most 4 GB, and this picture of %d x %d pixels would be "
                             "larger. Save it at half size or as PNG instead."),
                    size};
        }
        default: return {};
    }
}

std::string FormatRefusal(ImageFormat format, int width, int height) {
    return FormatRefusalPhrase(format, width, height).English();
}

bool FormatAcceptsSize(ImageFormat format, int width, int height) {
    return FormatRefusal(format, width, height).empty();
}

}  // namespace render
