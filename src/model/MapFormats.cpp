#include "model/MapFormats.h"

#include "model/FileName.h"

const std::array<MapFormat, 4> kMapFormats = {{
    {kMapTypeBD1, "BDMap 001", "bdm", "BD1", "Brigadon Maps", "Brigadon Maps"},
    {kMapTypeBD2, "BD2Map001", "bd2", "BD2", "Brigadon 2 Maps", "Brigadon 2 Maps"},
    {kMapTypeBDDS, "BDDMap001", "bdd", "BDDS", "Brigadon DS v1 Maps", "Brigadon DS Maps"},
    {kMapTypeNative, "BDSMap001", "bds", "native", "Brigadon Series Maps", "Brigadon Series Maps"},
}};

namespace {

// Depends on the native row staying last; a row added after it would become the fallback and head
// the save list.
const MapFormat& Native() { return kMapFormats.back(); }

// The BD1 open label gives Brigadon Maps (*.bdm)|*.bdm.
std::string Entry(const char* label, const MapFormat& format) {
    const std::string pattern = std::string("*.") + format.extension;
    return std::string(label) + " (" + pattern + ")|" + pattern;
}

}  // namespace

const MapFormat& FormatForMaptype(int maptype) {
    for (const MapFormat& format : kMapFormats)
        if (format.type == maptype) return format;
    return Native();
}

MapType MaptypeForHeader(const std::string& header) {
    for (const MapFormat& format : kMapFormats)
        if (header == format.header) return format.type;
    return kMapTypeUnknown;
}

MapType MaptypeForExtension(const std::string& extension) {
    std::string lower = extension;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const MapFormat& format : kMapFormats)
        if (lower == format.extension) return format.type;
    return kMapTypeNative;
}

std::string OpenDialogWildcard() {
    std::string all;
    for (const MapFormat& format : kMapFormats) all += std::string(all.empty() ? "" : ";") + "*." + format.extension;
    std::string list = std::string(kAllMapFilesLabel) + "|" + all;
    for (const MapFormat& format : kMapFormats) list += "|" + Entry(format.openLabel, format);
    return list;
}

const MapFormat* SaveDialogFormat(int index) {
    if (index == 0) return &Native();
    int i = 0;
    for (const MapFormat& format : kMapFormats)
        if (format.type != Native().type && ++i == index) return &format;
    return nullptr;
}

std::string NameWithExtension(const std::string& name, const std::string& extension,
                              const std::vector<std::string>& known) {
    if (name.empty()) return name;
    // A leading dot starts the name, not an extension.
    const std::size_t dot = name.rfind('.');
    std::string stem = name;
    if (dot != std::string::npos && dot > 0) {
        const std::string current = LowerCaseAscii(name.substr(dot + 1));
        if (current.empty()) stem = name.substr(0, dot);
        for (const std::string& k : known)
            if (LowerCaseAscii(k) == current) stem = name.substr(0, dot);
    }
    return stem + "." + extension;
}

std::string SaveDialogWildcard() {
    std::string list = Entry(Native().saveLabel, Native());
    for (const MapFormat& format : kMapFormats)
        if (format.type != Native().type) list += "|" + Entry(format.saveLabel, format);
    return list;
}
