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
    // Four digits keep the value at 9999 or less, so the sum below cannot overflow an int.
    if (text.empty() || text.size() > 4) return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = 10 * value + (c - '0');
    }
    return value;
}

// The same with a minus sign allowed (a window left of or above the
// screen's origin), or nothing.
std::optional<int> SignedNumber(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    const int value = SmallNumber(negative ? text.substr(1) : text);
    if (value < 0) return std::nullopt;
    return negative ? -value : value;
}

std::string Flag(bool on) { return on ? "1" : "0"; }

}  // namespace

std::string ViewSettings::Encode() const {
    std::string text = std::string(kHeader) + "\nzoom=" + std::to_string(zoom) + "\ngrid=" + Flag(grid) +
                       "\nunits=" + Flag(units) + "\nproblems=" + Flag(problems) + "\nterritory=" + Flag(territory) +
                       "\noverview=" + Flag(overview) + "\nhistory=" + Flag(history) +
                       "\nsymmetry=" + std::to_string(symmetry) + "\n";
    if (windowWidth > 0 && windowHeight > 0) {
        text += "window=" + std::to_string(windowX) + "," + std::to_string(windowY) + "," +
                std::to_string(windowWidth) + "," + std::to_string(windowHeight) + "\n";
    }
    text += "maximized=" + Flag(maximized) + "\n";
    return text;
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
        if (key == "overview" && (value == 0 || value == 1)) settings.overview = value == 1;
        if (key == "history" && (value == 0 || value == 1)) settings.history = value == 1;
        if (key == "symmetry" && value >= 0 && value <= 4) settings.symmetry = value;
        if (key == "maximized" && (value == 0 || value == 1)) settings.maximized = value == 1;
        if (key == "window") {
            // x,y,width,height; a window of no size is no window.
            std::optional<int> parts[4];
            std::size_t from = equals + 1;
            for (int i = 0; i < 4; ++i) {
                const std::size_t comma = i < 3 ? line.find(',', from) : line.size();
                if (comma == std::string::npos) break;
                parts[i] = SignedNumber(line.substr(from, comma - from));
                from = comma + 1;
            }
            if (parts[0] && parts[1] && parts[2] && parts[3] && *parts[2] > 0 && *parts[3] > 0) {
                settings.windowX = *parts[0];
                settings.windowY = *parts[1];
                settings.windowWidth = *parts[2];
                settings.windowHeight = *parts[3];
            }
        }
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
