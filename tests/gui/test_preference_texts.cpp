// The texts under which the preferences dialog lists the fill terrains and
// the tilesets, both ways, and that every value it offers is one the
// preferences file accepts.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialogs/PreferenceTexts.h"
#include "model/Preferences.h"
#include "model/Tilesets.h"

namespace {

TEST(PreferenceTexts, TerrainAndTilesetBothWaysWithFallbacks) {
    for (const prefs::TextValue& e : prefs::kTerrainChoices) {
        EXPECT_EQ(e.text, prefs::TerrainText(e.value));
        EXPECT_EQ(e.value, prefs::TerrainFromText(e.text));
    }
    for (const Tileset& e : kTilesets) {
        EXPECT_EQ(e.name, prefs::TilesetText(e.id));
        EXPECT_EQ(e.id, prefs::TilesetFromText(e.name));
    }
    const std::vector<std::string> terrains = {"Plains", "Woods", "Mountains", "Roads", "Sea"};
    for (std::size_t i = 0; i < terrains.size(); ++i) EXPECT_EQ(terrains[i], prefs::kTerrainChoices[i].text);

    EXPECT_EQ("Sea", prefs::TerrainText(2));
    EXPECT_EQ("Sea", prefs::TerrainText(-1));
    EXPECT_EQ(60, prefs::TerrainFromText(""));
    EXPECT_EQ(60, prefs::TerrainFromText("plains"));
    EXPECT_EQ("Normal", prefs::TilesetText(6));
    EXPECT_EQ("Normal", prefs::TilesetText(-1));
    EXPECT_EQ(0, prefs::TilesetFromText("Arctic"));
}

// Every terrain and tileset the dialog offers is one the file may hold.
TEST(PreferenceTexts, TheChoicesAreAcceptedValues) {
    for (const prefs::TextValue& terrain : prefs::kTerrainChoices) {
        PreferenceValues v;
        v.defaultTerrain = terrain.value;
        EXPECT_EQ(terrain.value, CorrectedPreferences(1, v).defaultTerrain) << terrain.text;
    }
    for (const Tileset& tileset : kTilesets) {
        PreferenceValues v;
        v.defaultTileset = tileset.id;
        EXPECT_EQ(tileset.id, CorrectedPreferences(1, v).defaultTileset) << tileset.name;
    }
}

}  // namespace
