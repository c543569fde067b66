// The preference value tables both ways and the large-map warnings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Map.h"
#include "model/PreferenceTables.h"
#include "model/Preferences.h"
#include "model/Tilesets.h"

namespace {

TEST(PreferenceTables, TerrainAndTilesetBothWaysWithFallbacks) {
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

// The dialog offers exactly the undo limits the file may hold, and every
// terrain and tileset it offers is one the file may hold.
TEST(PreferenceTables, TheChoicesAreAcceptedValues) {
    const std::vector<std::string> undoTexts = {"10", "20", "30", "40", "50", "100"};
    ASSERT_EQ(EditorPreferences::kUndoLimits.size(), undoTexts.size());
    for (std::size_t i = 0; i < undoTexts.size(); ++i) {
        EXPECT_EQ(undoTexts[i], prefs::UndoLimitText(EditorPreferences::kUndoLimits[i]));
        EXPECT_EQ(EditorPreferences::kUndoLimits[i], prefs::UndoLimitFromText(undoTexts[i]));
    }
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

TEST(PreferenceTables, UndoLimitText) {
    for (int limit : EditorPreferences::kUndoLimits)
        EXPECT_EQ(limit, prefs::UndoLimitFromText(prefs::UndoLimitText(limit)));
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {{"42", 42}, {" 42", 42}, {"42 ", 0}, {"", 0},  {"-7", -7},
                          {"+5", 5},  {"abc", 0},  {"40x", 0}, {"-", 0}, {"99999999999999999999", 0}};
    for (const Case& c : cases) EXPECT_EQ(c.value, prefs::UndoLimitFromText(c.text)) << '"' << c.text << '"';
}

TEST(LargeMapWarnings, LevelsByCellCount) {
    struct Case {
        long long width, height;
        std::vector<int> levels;
    };
    // clang-format off
    const Case cases[] = {
        {99, 101, {}},         {100, 100, {1}},          {1, 10000, {1}},        {499, 501, {1}},
        {500, 500, {1, 2}},    {999, 1001, {1, 2}},      {1000, 1000, {1, 2, 3}}, {10000, 10000, {1, 2, 3}},
        {1, 1, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<int> levels;
        for (const prefs::LargeMapWarning& w : prefs::LargeMapWarnings(c.width * c.height)) {
            levels.push_back(w.level);
            EXPECT_EQ(w.level == 3, w.error) << "only the gravest warning is an error";
        }
        EXPECT_EQ(c.levels, levels) << c.width << " x " << c.height;
    }
    const auto three = prefs::LargeMapWarnings(1000000);
    EXPECT_STREQ("The selected values for width and height may cause slowness and excessive memory usage.",
                 three[0].message);
    EXPECT_STREQ(
        "The selected values for width and height WILL cause slowness and excessive memory usage, and must not "
        "be used in old computers.\nThe program may crash and display slow reactions.\n\nPlease make sure you "
        "know what you are doing before continuing.",
        three[2].message);
}

TEST(LargeMapWarnings, ACancelStopsAtOnce) {
    struct Case {
        long long cells;
        int refuse;  // level refused, 0 none
        std::vector<int> asked;
        bool result;
    };
    // clang-format off
    const Case cases[] = {
        {1000000, 0, {1, 2, 3}, true}, {1000000, 1, {1}, false}, {1000000, 2, {1, 2}, false},
        {1000000, 3, {1, 2, 3}, false}, {9999, 1, {}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<int> asked;
        const bool result = prefs::ConfirmLargeMap(c.cells, [&](const prefs::LargeMapWarning& w) {
            asked.push_back(w.level);
            return w.level != c.refuse;
        });
        EXPECT_EQ(c.asked, asked) << c.cells << " refusing " << c.refuse;
        EXPECT_EQ(c.result, result);
    }
}

}  // namespace
