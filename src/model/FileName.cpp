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

std::string LowerCaseAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string FileExtension(const std::string& path) {
    const std::string base = LastComponent(path);
    const std::size_t dot = ExtensionDot(base);
    if (dot == std::string::npos) return "";
    return LowerCaseAscii(base.substr(dot + 1));
}

std::string FileStem(const std::string& path) {
    std::string base = LastComponent(path);
    const std::size_t dot = ExtensionDot(base);
    if (dot != std::string::npos) base.erase(dot);
    return base;
}
