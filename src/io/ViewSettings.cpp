#include "io/ViewSettings.h"

#include <optional>

#include "io/StateFolder.h"

namespace io {

namespace {

constexpr char kHeader[] = "BDS view 1";
// A few short lines; a larger file is read only this far.
constexpr std::size_t kMaxFileBytes = 4096;

// A whole decimal number of at most four digits, or -1.
int SmallNumber(const std::string& text) {
    if (text.empty() || text.size() > 4) return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = 10 * value + (c - '0');
    }
    return value;
}

}  // namespace

std::string ViewSettings::Encode() const {
    return std::string(kHeader) + "\nzoom=" + std::to_string(zoom) + "\ngrid=" + (grid ? "1" : "0") +
           "\nunits=" + (units ? "1" : "0") + "\nproblems=" + (problems ? "1" : "0") +
           "\nterritory=" + (territory ? "1" : "0") + "\n";
}

ViewSettings ViewSettings::Decode(const std::string& text, bool (*validZoom)(int)) {
    ViewSettings settings;
    for (const std::string& line : TextLines(text)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const int value = SmallNumber(line.substr(equals + 1));
        if (key == "zoom" && value >= 0 && validZoom(value)) settings.zoom = value;
        if (key == "grid" && (value == 0 || value == 1)) settings.grid = value == 1;
        if (key == "units" && (value == 0 || value == 1)) settings.units = value == 1;
        if (key == "problems" && (value == 0 || value == 1)) settings.problems = value == 1;
        if (key == "territory" && (value == 0 || value == 1)) settings.territory = value == 1;
    }
    return settings;
}

ViewSettings ViewSettings::Load(const std::string& file, bool (*validZoom)(int)) {
    const std::optional<std::string> text = ReadStateText(file, kMaxFileBytes);
    return text ? Decode(*text, validZoom) : ViewSettings();
}

Outcome ViewSettings::Save(const std::string& file) const { return WriteStateText(file, Encode()); }

std::string ViewSettingsFile() { return StateFile("view"); }

}  // namespace io
