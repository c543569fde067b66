#include "model/FileName.h"

namespace {

std::string LastComponent(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where the extension's dot stands in `base`, or npos.
std::size_t ExtensionDot(const std::string& base) {
    const std::size_t dot = base.find_last_of('.');
    return dot == 0 ? std::string::npos : dot;
}

}  // namespace

std::string FileExtension(const std::string& path) {
    const std::string base = LastComponent(path);
    const std::size_t dot = ExtensionDot(base);
    if (dot == std::string::npos) return "";
    std::string extension = base.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

std::string FileStem(const std::string& path) {
    std::string base = LastComponent(path);
    const std::size_t dot = ExtensionDot(base);
    if (dot != std::string::npos) base.erase(dot);
    return base;
}
