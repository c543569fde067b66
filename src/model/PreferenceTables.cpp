#include "model/PreferenceTables.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "model/TileCodes.h"
#include "model/Tilesets.h"

namespace prefs {

const std::array<TextValue, 5> kTerrainChoices = {{
    {"Plains", codes::kPlains},
    {"Woods", codes::kWoods},
    {"Mountains", codes::kMountain},
    {"Roads", codes::kRoad},
    {"Sea", codes::kSea},
}};

namespace {

template <std::size_t N>
std::string TextOf(const std::array<TextValue, N>& table, int value, const char* fallback) {
    for (const TextValue& entry : table)
        if (entry.value == value) return entry.text;
    return fallback;
}

template <std::size_t N>
int ValueOf(const std::array<TextValue, N>& table, const std::string& text, int fallback) {
    for (const TextValue& entry : table)
        if (text == entry.text) return entry.value;
    return fallback;
}

}  // namespace

std::string TerrainText(int terrain) { return TextOf(kTerrainChoices, terrain, "Sea"); }
int TerrainFromText(const std::string& text) { return ValueOf(kTerrainChoices, text, codes::kSea); }
std::string TilesetText(int tileset) { return TilesetName(IsTileset(tileset) ? tileset : kTilesets[0].id); }

int TilesetFromText(const std::string& text) {
    for (const Tileset& tileset : kTilesets)
        if (text == tileset.name) return tileset.id;
    return kTilesets[0].id;
}

std::string UndoLimitText(int limit) { return std::to_string(limit); }

int UndoLimitFromText(const std::string& text) {
    if (text.empty()) return 0;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // Nothing may follow the digits, and there must be digits.
    if (end == begin || *end != '\0' || errno == ERANGE) return 0;
    if (!std::isdigit(static_cast<unsigned char>(end[-1]))) return 0;
    if (value > INT_MAX || value < INT_MIN) return 0;
    return static_cast<int>(value);
}

std::vector<LargeMapWarning> LargeMapWarnings(long long cells) {
    std::vector<LargeMapWarning> warnings;
    if (cells > 9999)
        warnings.push_back(
            {1, false, "The selected values for width and height may cause slowness and excessive memory usage."});
    if (cells > 249999)
        warnings.push_back({2, false,
                            "The selected values for width and height will cause slowness and excessive memory "
                            "usage, and should not be used in old computers."});
    if (cells > 999999)
        warnings.push_back({3, true,
                            "The selected values for width and height WILL cause slowness and excessive memory "
                            "usage, and must not be used in old computers.\nThe program may crash and display "
                            "slow reactions.\n\nPlease make sure you know what you are doing before continuing."});
    return warnings;
}

bool ConfirmLargeMap(long long cells, const std::function<bool(const LargeMapWarning&)>& confirm) {
    for (const LargeMapWarning& warning : LargeMapWarnings(cells))
        if (!confirm(warning)) return false;
    return true;
}

}  // namespace prefs
