#include "render/Screenshot.h"

#include <cctype>

namespace render {

ImageFormat FormatFromFileName(const std::string& name) {
    // The extension is what follows the last dot of the last path component.
    std::string::size_type slash = name.find_last_of('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    std::string::size_type dot = base.find_last_of('.');
    if (dot == std::string::npos || dot == 0) return ImageFormat::kPng;
    std::string ext = base.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "bmp") return ImageFormat::kBmp;
    if (ext == "jpg") return ImageFormat::kJpeg;
    if (ext == "xpm") return ImageFormat::kXpm;
    if (ext == "ico") return ImageFormat::kIco;
    return ImageFormat::kPng;
}

bool FormatAcceptsSize(ImageFormat format, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (format == ImageFormat::kIco) return width <= 255 && height <= 127;
    return true;
}

}  // namespace render
