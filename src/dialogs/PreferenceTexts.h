#pragma once
// The texts under which the preferences dialog lists the preference values,
// both ways. The values themselves and which of them a preference accepts
// are the core's (model/Preferences.h, model/Tilesets.h).

#include <array>
#include <string>

namespace prefs {

struct TextValue {
    const char* text;
    int value;
};

// The fill terrains in the order the list offers them.
extern const std::array<TextValue, 5> kTerrainChoices;  // Plains, Woods, Mountains, Roads, Sea

// A stored value the list does not know shows as "Sea" / "Normal"; a text
// the list does not know is stored as 60 / 0. The tilesets are offered
// under their names, in the order of kTilesets.
std::string TerrainText(int terrain);
int TerrainFromText(const std::string& text);
std::string TilesetText(int tileset);
int TilesetFromText(const std::string& text);

}  // namespace prefs
