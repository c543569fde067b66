#pragma once
// Shared helpers for the model tests: maps drawn as rows of characters, the
// comparisons of maps, and the model tests' base fixture.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "edit/Point.h"
#include "model/Element.h"
#include "model/Grid.h"
#include "model/Map.h"
#include "model/Preferences.h"

namespace fixture {

// The one legend of the maps drawn as rows of characters, for every test.
// Every row is one map row (y), every character one column (x).
//   .  sea 60          #  plains 0        R  road 1        ~  river 3
//   =  bridge 2 (W-E)  |  bridge 32 (N-S) P  pipe 16       S  pipe seam 226
//   K  broken seam 167 ,  shoal 39        *  reef 30       W  woods 90
//   M  mountain 150    C  city 301        X  piece 907 of a large extra
//   Z  piece 1016 of the sea-bound extra  ?  no-terrain marker 65533
//   0..4  HQ of army 0..4 (300..340)      a..e  lab of army 0..4 (306..346)
//   n  neutral lab 356 !  missile silo 350
struct Glyph {
    char c;
    int code;
};

inline const std::vector<Glyph>& Legend() {
    using namespace codes;
    // clang-format off
    static const std::vector<Glyph> legend = {
        {'.', kSea},    {'#', kPlains},     {'R', kRoad},    {'~', kRiver},   {'=', kBridgeWestEast},
        {'|', kBridgeNorthSouth},           {'P', kPipe},    {'S', kPipeSeam}, {'K', kBrokenSeam},
        {',', kShoal},  {'*', kReef},       {'W', kWoods},   {'M', kMountain}, {'C', kCity},
        {'X', 907},  // a piece of the volcano
        {'Z', 1016},  // a piece of the oil platform
        {'?', kNoTerrain},
        {'0', Building(kHeadquarters, 0)}, {'1', Building(kHeadquarters, 1)}, {'2', Building(kHeadquarters, 2)},
        {'3', Building(kHeadquarters, 3)}, {'4', Building(kHeadquarters, 4)},
        {'a', Building(kLab, 0)}, {'b', Building(kLab, 1)}, {'c', Building(kLab, 2)},
        {'d', Building(kLab, 3)}, {'e', Building(kLab, 4)},
        {'n', Building(kLab, kNeutral)}, {'!', kMissileSilo},
    };
    // clang-format on
    return legend;
}

inline int CodeOf(char c) {
    for (const Glyph& g : Legend())
        if (g.c == c) return g.code;
    throw std::invalid_argument(std::string("unknown map character ") + c);
}

// The character of a code; codes without one read back as '?' (tests check
// those cells by code).
inline char CharOf(int code) {
    for (const Glyph& g : Legend())
        if (g.code == code) return g.c;
    return '?';
}

// Builds a map whose background is drawn by `rows` (all rows the same
// length); the drawn grid is derived from scratch. `extra` overrides or adds
// characters of the legend.
inline Map MakeMap(const std::vector<std::string>& rows, const std::map<char, int>& extra = {}) {
    const int height = static_cast<int>(rows.size());
    const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    Map map(width, height);
    Grid grid(width, height, Element(codes::kSea));
    for (int y = 0; y < height; ++y) {
        if (static_cast<int>(rows[y].size()) != width) throw std::invalid_argument("ragged map rows");
        for (int x = 0; x < width; ++x) {
            const char c = rows[y][x];
            const auto it = extra.find(c);
            grid.At(x, y) = Element(it != extra.end() ? it->second : CodeOf(c));
        }
    }
    map.SetBackground(grid);
    map.SetDirty(false);
    return map;
}

// The legend of unit layers drawn as rows of characters ('.' no unit):
//   r rifleman 500   k light tank 502   s landing craft 508
//   f fighter 505    z airship 532      (army 0; capitals are army 1's)
//   q rifleman 580 of army 2
inline int UnitCodeOf(char c) {
    // clang-format off
    static const std::map<char, int> legend = {
        {'r', 500}, {'k', 502}, {'s', 508}, {'f', 505}, {'z', 532},
        {'R', 540}, {'K', 542}, {'S', 548}, {'F', 545}, {'Z', 572}, {'q', 580},
    };
    // clang-format on
    if (c == '.') return codes::kNoUnit;
    const auto it = legend.find(c);
    if (it == legend.end()) throw std::invalid_argument(std::string("unknown unit character ") + c);
    return it->second;
}

// Puts the units drawn by `rows` (the map's size or smaller) on the map as
// they are, without the placement rules: a map from a file may hold a unit
// where none could be placed.
inline void DrawUnits(Map& map, const std::vector<std::string>& rows) {
    Grid grid = map.GetForeground();
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) grid.At(x, y) = Element(UnitCodeOf(rows[y][x]));
    map.SetForeground(grid);
    map.SetDirty(false);
}

// Every drawn code of the map, column-major, for whole-grid comparisons
// with a readable failure message.
inline std::vector<int> DrawnCodes(const Map& map) {
    std::vector<int> out;
    for (int x = 0; x < map.GetWidth(); ++x)
        for (int y = 0; y < map.GetHeight(); ++y) out.push_back(map.GetBackgroundDraw(x, y).GetValue());
    return out;
}

// Lists the cells whose drawn code differs between two maps of one size.
inline std::string DrawnDifferences(const Map& a, const Map& b) {
    std::string out;
    for (int x = 0; x < a.GetWidth(); ++x) {
        for (int y = 0; y < a.GetHeight(); ++y) {
            const int da = a.GetBackgroundDraw(x, y).GetValue();
            const int db = b.GetBackgroundDraw(x, y).GetValue();
            if (da != db) {
                out += "(" + std::to_string(x) + "," + std::to_string(y) + "): " + std::to_string(da) + " vs " +
                       std::to_string(db) + " on background " + std::to_string(a.GetBackground(x, y).GetValue()) + "\n";
            }
        }
    }
    return out;
}

// The same size and the same three layers: what is stored, what is drawn and
// the units.
inline void ExpectSameLayers(const Map& expected, const Map& actual) {
    ASSERT_EQ(expected.GetWidth(), actual.GetWidth());
    ASSERT_EQ(expected.GetHeight(), actual.GetHeight());
    EXPECT_TRUE(expected.GetBackground() == actual.GetBackground());
    EXPECT_TRUE(expected.GetBackgroundDraw() == actual.GetBackgroundDraw());
    EXPECT_TRUE(expected.GetForeground() == actual.GetForeground());
}

// The same layers, texts and tileset: what a map file keeps.
inline void ExpectSameMapAndTexts(const Map& expected, const Map& actual) {
    ExpectSameLayers(expected, actual);
    EXPECT_EQ(expected.GetName(), actual.GetName());
    EXPECT_EQ(expected.GetAuthor(), actual.GetAuthor());
    EXPECT_EQ(expected.GetDescription(), actual.GetDescription());
    EXPECT_EQ(expected.GetTileset(), actual.GetTileset());
}

// The cells whose background differs between two maps of one size.
inline std::set<edit::Point<int>> ChangedCells(const Map& before, const Map& after) {
    std::set<edit::Point<int>> changed;
    for (int x = 0; x < before.GetWidth(); ++x)
        for (int y = 0; y < before.GetHeight(); ++y)
            if (before.GetBackground(x, y) != after.GetBackground(x, y)) changed.insert({x, y});
    return changed;
}

}  // namespace fixture

// Base fixture of the model's tests. The core keeps no preferences of its
// own (the editor hands them in as values: the defaults of a new map, the
// undo limit, the terrain a cut leaves), so a test has nothing to put back;
// the window tests reset the editor's preferences in FrameTest.
class ModelTest : public ::testing::Test {};
