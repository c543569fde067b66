// The cells of the same tile, replacing tiles and exchanging armies.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "edit/Flood.h"
#include "edit/RegionEdits.h"
#include "edit/SetElement.h"
#include "model/Map.h"
#include "model/TileCodes.h"
#include "test_edit_fixture.h"

using edit::Region;
using edit::TileLayer;
using edit_test::MapFromRows;
using edit_test::Rows;

namespace {

using Rowset = std::vector<std::string>;

// The region as rows: 'x' a member, '.' not.
Rowset RegionRows(const Region& cells) {
    Rowset rows(cells.GetHeight(), std::string(cells.GetWidth(), '.'));
    cells.ForEach([&](int x, int y) { rows[y][x] = 'x'; });
    return rows;
}

// Two lakes, woods in two places and a river with a bend.
const Rowset kLand = {
    "##..#W", "#...#W", "###.##", "W##~~#", "W#..#~",
};

struct SameCase {
    const char* name;
    int x, y;
    bool wholeMap;
    Rowset expected;
};

class SameTileTable : public ::testing::TestWithParam<SameCase> {};

TEST_P(SameTileTable, SelectsTheCellsOfTheClickedKind) {
    const SameCase& c = GetParam();
    Map map = MapFromRows(kLand);
    map.UpdateDraw();
    EXPECT_EQ(RegionRows(edit::SameTileCells(map, c.x, c.y, TileLayer::Background, c.wholeMap)), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cells, SameTileTable, ::testing::Values(
    SameCase{"LakeOnly", 2, 0, false, {"..xx..", ".xxx..", "...x..", "......", "......"}},
    SameCase{"EverySea", 2, 0, true, {"..xx..", ".xxx..", "...x..", "......", "..xx.."}},
    SameCase{"ConnectedWoods", 5, 0, false, {".....x", ".....x", "......", "......", "......"}},
    SameCase{"EveryWoods", 0, 3, true, {".....x", ".....x", "......", "x.....", "x....."}},
    SameCase{"RiverByKind", 3, 3, false, {"......", "......", "......", "...xx.", "......"}},
    SameCase{"OutsideTheMap", 9, 9, false, {"......", "......", "......", "......", "......"}}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

TEST(SameTile, UnitsCompareByCode) {
    Map map = MapFromRows({"####", "####"});
    map.SetForeground(0, 0, Element(codes::kRifleman));
    map.SetForeground(1, 0, Element(codes::kRifleman));
    map.SetForeground(3, 0, Element(codes::kRifleman));
    map.SetForeground(2, 1, Element(codes::Unit(codes::kRifleman, 1)));
    EXPECT_EQ(RegionRows(edit::SameTileCells(map, 0, 0, TileLayer::Units, false)), (Rowset{"xx..", "...."}));
    EXPECT_EQ(RegionRows(edit::SameTileCells(map, 0, 0, TileLayer::Units, true)), (Rowset{"xx.x", "...."}));
}

TEST(SameTile, LargeMapFloodNeedsNoCallStack) {
    // A winding one-cell path of plains through woods, 1000 cells long.
    Map map(1000, 3);
    map.Fill(Element(codes::kWoods));
    for (int x = 0; x < 1000; ++x) map.SetBackground(x, x % 2 == 0 ? 0 : 2, Element(codes::kPlains), false);
    for (int x = 0; x < 1000; ++x) map.SetBackground(x, 1, Element(codes::kPlains), false);
    EXPECT_EQ(edit::SameTileCells(map, 0, 0, TileLayer::Background, false).Size(), 2000u);
}

struct ReplaceCase {
    const char* name;
    int find, with;
    bool anyArmy;
    int cell;      // what the cell holds
    int expected;  // what it is to get
};

class ReplaceRuleTable : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceRuleTable, GivesTheTileACellIsToGet) {
    const ReplaceCase& c = GetParam();
    const edit::ReplaceRule rule{Element(c.find), Element(c.with), c.anyArmy};
    EXPECT_EQ(rule.For(Element(c.cell)).GetValue(), c.expected);
}

constexpr int kCaldrusCity = codes::Building(codes::kCity, 1);
constexpr int kFerraneCity = codes::Building(codes::kCity, 2);
constexpr int kFerraneLab = codes::Building(codes::kLab, 2);

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rules, ReplaceRuleTable, ::testing::Values(
    ReplaceCase{"SameCode", codes::kWoods, codes::kMountain, false, codes::kWoods, codes::kMountain},
    ReplaceCase{"OtherTile", codes::kWoods, codes::kMountain, false, codes::kPlains, codes::kPlains},
    ReplaceCase{"RiverBendIsRiver", codes::kRiver, codes::kRoad, false, 4, codes::kRoad},
    ReplaceCase{"SameKindKeepsItsVariant", codes::kRiver, codes::kRiver, false, 4, 4},
    ReplaceCase{"CityOfOneArmy", kCaldrusCity, codes::kCity, false, kCaldrusCity, codes::kCity},
    ReplaceCase{"OtherArmyUntouched", kCaldrusCity, codes::kCity, false, kFerraneCity, kFerraneCity},
    ReplaceCase{"AnyArmyKeepsTheArmy", kCaldrusCity, codes::kLab, true, kFerraneCity, kFerraneLab},
    ReplaceCase{"AnyArmyOtherKind", codes::kCity, codes::kLab, true, kFerraneLab, kFerraneLab},
    ReplaceCase{"AnyArmyToTerrain", codes::kCity, codes::kPlains, true, kFerraneCity, codes::kPlains},
    ReplaceCase{"AnyArmyUnits", codes::kRifleman, codes::kLightTank, true, codes::Unit(codes::kRifleman, 3),
                codes::Unit(codes::kLightTank, 3)}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

// The replace dialog's list: each palette tile once, no unit standing in
// for the eraser, the units of every army.
TEST(ReplaceableTiles, HoldsEachPaletteTileOnce) {
    const std::vector<Element> tiles = edit::ReplaceableTiles();
    const auto has = [&tiles](int code) { return std::find(tiles.begin(), tiles.end(), Element(code)) != tiles.end(); };
    for (std::size_t i = 0; i < tiles.size(); ++i)
        for (std::size_t j = i + 1; j < tiles.size(); ++j) EXPECT_NE(tiles[i], tiles[j]) << i << " " << j;
    EXPECT_TRUE(has(codes::kNoUnit));
    EXPECT_FALSE(has(codes::kEraser));
    EXPECT_TRUE(has(codes::kPlains));
    EXPECT_TRUE(has(codes::kSea));
    for (int army = 0; army < codes::kNeutral; ++army) EXPECT_TRUE(has(codes::Unit(codes::kRifleman, army))) << army;
}

TEST(ReplaceableTiles, IndexTakesTheCodeThenItsKindThenTheFirst) {
    const std::vector<Element> tiles = edit::ReplaceableTiles();
    EXPECT_EQ(tiles[static_cast<std::size_t>(edit::ReplaceableIndex(tiles, Element(codes::kSea)))],
              Element(codes::kSea));
    const Element bend(4);
    EXPECT_TRUE(edit::SameTile(tiles[static_cast<std::size_t>(edit::ReplaceableIndex(tiles, bend))], bend));
    const std::vector<Element> two = {Element(codes::kPlains), Element(codes::kSea)};
    EXPECT_EQ(edit::ReplaceableIndex(two, Element(codes::kSea)), 1);
    EXPECT_EQ(edit::ReplaceableIndex(two, Element(codes::kWoods)), 0);
}

TEST(ReplaceTiles, CountsWhatChangesAndWhatIsRefused) {
    Map map = MapFromRows({"##..", "##..", "WW.."});
    // Riflemen everywhere on land; a tank cannot stand on sea but the
    // replace of riflemen by ships is refused on land.
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 3; ++y) map.SetForeground(x, y, Element(codes::kRifleman));
    const edit::ReplaceRule rule{Element(codes::kRifleman), Element(507), false};  // a ship
    EXPECT_EQ(edit::CountReplace(map, nullptr, rule), 6u);
    edit::TileSetter setter(map);
    const edit::EditCounts counts = edit::ReplaceTiles(setter, nullptr, rule);
    EXPECT_EQ(counts.matched, 6u);
    EXPECT_EQ(counts.changed, 0u);
    EXPECT_EQ(counts.refused, 6u);
    EXPECT_EQ(counts.firstRefusal, Refusal::UnitGround);
    EXPECT_EQ(map.GetForeground(0, 0), codes::kRifleman);  // left as it was
    EXPECT_EQ(edit::CountsText(counts, "replaced").rfind("0 cells replaced, 6 refused: ", 0), 0u);

    // Woods to sea in the lower row only, as a scope.
    Region scope(4, 3);
    scope.Insert({0, 2});
    scope.Insert({1, 2});
    const edit::ReplaceRule woods{Element(codes::kWoods), Element(codes::kSea), false};
    EXPECT_EQ(edit::CountReplace(map, &scope, woods), 2u);
    EXPECT_EQ(edit::CountReplace(map, nullptr, woods), 2u);
    const edit::EditCounts sea = edit::ReplaceTiles(setter, &scope, woods);
    EXPECT_EQ(sea.changed, 2u);
    EXPECT_EQ(edit::CountsText(sea, "replaced"), "2 cells replaced");
    EXPECT_EQ(Rows(map), (Rowset{"##..", "##..", "...."}));
    // The riflemen the sea no longer carries went with the woods.
    EXPECT_EQ(map.GetForeground(0, 2), codes::kNoUnit);
}

TEST(SwapArmies, ExchangesBuildingsAndUnitsAndKeepsOneHeadquartersEach) {
    Map map = MapFromRows({"0#1", "###", "a#b"});
    map.SetForeground(1, 0, Element(codes::kRifleman));
    map.SetForeground(1, 2, Element(codes::Unit(codes::kLightTank, 1)));
    map.SetForeground(1, 1, Element(codes::Unit(codes::kRifleman, 2)));
    edit::TileSetter setter(map);
    const edit::EditCounts counts = edit::SwapArmies(setter, nullptr, 0, 1);
    EXPECT_EQ(counts.changed, 6u);
    EXPECT_EQ(counts.refused, 0u);
    EXPECT_EQ(Rows(map), (Rowset{"1#0", "###", "b#a"}));
    EXPECT_EQ(map.GetForeground(1, 0), codes::Unit(codes::kRifleman, 1));
    EXPECT_EQ(map.GetForeground(1, 2), codes::kLightTank);
    EXPECT_EQ(map.GetForeground(1, 1), codes::Unit(codes::kRifleman, 2));  // another army stays
    // And back.
    edit::SwapArmies(setter, nullptr, 1, 0);
    EXPECT_EQ(Rows(map), (Rowset{"0#1", "###", "a#b"}));
    EXPECT_EQ(edit::SwapArmies(setter, nullptr, 2, 2).changed, 0u);
}

TEST(SwapArmies, NeutralAndTerrainStay) {
    EXPECT_EQ(edit::SwapArmy(Element(codes::Building(codes::kLab, codes::kNeutral)), 0, 1).GetValue(),
              codes::Building(codes::kLab, codes::kNeutral));
    EXPECT_EQ(edit::SwapArmy(Element(codes::kWoods), 0, 1).GetValue(), codes::kWoods);
    EXPECT_EQ(edit::SwapArmy(Element(kCaldrusCity), 1, 4).GetValue(), codes::Building(codes::kCity, 4));
}

}  // namespace
