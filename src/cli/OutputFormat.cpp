/*
 * Maps an output path or a format name to the value that selects a writer. The caller passes a
 * --format value or the result of LowerExtension to one of the two lookups. An empty optional
 * means the name is unknown.
 */
#include "cli/OutputFormat.h"

#include <cctype>

#include "model/Element.h"

namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string LowerExtension(const std::string& path) {
    // Cutting at the last slash first keeps dots in directory names out of the search: "v1.2/map"
    // has no extension.
    const std::size_t slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = base.find_last_of('.');
    // "a.tar.PNG" gives "png", while ".png" and "map." both give "".
    if (dot == std::string::npos || dot == 0) return "";
    return Lower(base.substr(dot + 1));
}

std::optional<int> MapFormatByName(const std::string& name) {
    const std::string n = Lower(name);
    if (n == "bds") return kMapTypeNative;
    if (n == "bdm") return kMapTypeBD1;
    if (n == "bd2") return kMapTypeBD2;
    if (n == "bdd") return kMapTypeBDDS;
    return std::nullopt;
}

std::optional<render::ImageFormat> ImageFormatByName(const std::string& name) {
    const std::string n = Lower(name);
    if (n == "png") return render::ImageFormat::kPng;
    if (n == "bmp") return render::ImageFormat::kBmp;
    if (n == "jpg") return render::ImageFormat::kJpeg;
    if (n == "xpm") return render::ImageFormat::kXpm;
    if (n == "ico") return render::ImageFormat::kIco;
    return std::nullopt;
}
