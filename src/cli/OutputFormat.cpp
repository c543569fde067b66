#include "cli/OutputFormat.h"

#include "model/FileName.h"

#include "model/MapFormats.h"

namespace {

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

std::optional<int> MapFormatByName(const std::string& name) {
    const std::string lower = LowerCaseAscii(name);
    for (const MapFormat& format : kMapFormats)
        if (lower == format.extension) return format.type;
    return std::nullopt;
}

std::vector<std::string> MapFormatNames() {
    std::vector<std::string> names = {FormatForMaptype(kMapTypeNative).extension};
    for (const MapFormat& format : kMapFormats)
        if (format.type != kMapTypeNative) names.push_back(format.extension);
    return names;
}

std::string MapFormatNameList() { return Joined(MapFormatNames()); }

std::vector<std::string> LegacyMapFormatNames() {
    std::vector<std::string> names = MapFormatNames();
    names.erase(names.begin());
    return names;
}

std::optional<render::ImageFormat> ImageFormatByName(const std::string& name) {
    return render::FormatForExtension(name);
}

std::vector<std::string> ImageFormatNames() {
    std::vector<std::string> names;
    for (const render::PictureFormat& format : render::kPictureFormats) names.push_back(format.extension);
    return names;
}

std::string ImageFormatNameList() { return Joined(ImageFormatNames()); }
