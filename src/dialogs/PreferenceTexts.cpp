#include "dialogs/PreferenceTexts.h"

#include "model/TileCodes.h"
#include "model/Tilesets.h"
#include "model/Translatable.h"

namespace prefs {

const std::array<TextValue, 5> kTerrainChoices = {{
    {BDS_TEXT("Plains"), codes::kPlains},
    {BDS_TEXT("Woods"), codes::kWoods},
    {BDS_TEXT("Mountains"), codes::kMountain},
    {BDS_TEXT("Roads"), codes::kRoad},
    {BDS_TEXT("Sea"), codes::kSea},
}};

std::string TerrainText(int terrain) {
    for (const TextValue& entry : kTerrainChoices)
        if (entry.value == terrain) return entry.text;
    return "Sea";
}

int TerrainFromText(const std::string& text) {
    for (const TextValue& entry : kTerrainChoices)
        if (text == entry.text) return entry.value;
    return codes::kSea;
}

std::string TilesetText(int tileset) { return TilesetName(IsTileset(tileset) ? tileset : kTilesets[0].id); }

int TilesetFromText(const std::string& text) {
    for (const Tileset& tileset : kTilesets)
        if (text == tileset.name) return tileset.id;
    return kTilesets[0].id;
}

}  // namespace prefs
