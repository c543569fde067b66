// SetElement: one tile on the map with its neighbour adjustments.

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <vector>

#include "edit/Point.h"
#include "edit/SetElement.h"
#include "layout/Drag.h"
#include "model/Map.h"
#include "test_edit_fixture.h"

using edit::TileSetter;
using edit_test::MapFromRows;
using edit_test::Rows;

namespace {

using Rowset = std::vector<std::string>;

struct PlaceCase {
    const char* name;
    Rowset before;
    int x;
    int y;
    int tile;
    bool nextVariant;
    bool keepOtherHeadquarters;
    bool changed;
    Rowset after;
};

class PlaceTable : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceTable, MapBeforeAndAfter) {
    const PlaceCase& c = GetParam();
    Map map = MapFromRows(c.before);
    const edit::PlaceTileResult r =
        edit::PlaceTile(map, c.x, c.y, Element(c.tile), edit::Placement{c.nextVariant, c.keepOtherHeadquarters});
    EXPECT_EQ(r.changed, c.changed);
    EXPECT_EQ(Rows(map), c.after);
    EXPECT_EQ(map.IsDirty(), c.changed);
    // A change always reports something to repaint; no change reports nothing.
    EXPECT_EQ(r.invalidated.empty(), !c.changed);
}

// clang-format off
const PlaceCase kPlaceCases[] = {
    // Nothing happens.
    {"SameTileWithoutCtrl", {"###", "###", "###"}, 1, 1, codes::kPlains, false, false, false, {"###", "###", "###"}},
    {"RefusedByPlacementRules", {"###", "###", "###"}, 1, 1, codes::kReef, false, false, false, {"###", "###", "###"}},
    {"OutsideTheMap", {"###", "###", "###"}, 3, 1, codes::kWoods, false, false, false, {"###", "###", "###"}},
    {"NegativeCell", {"###", "###", "###"}, -1, 0, 90, false, false, false, {"###", "###", "###"}},
    {"CodeOfNoFamily", {"###", "###", "###"}, 1, 1, 5000, false, false, false, {"###", "###", "###"}},
    {"NoTerrainMarkerRefused", {"###", "###", "###"}, 1, 1, codes::kNoTerrain, false, false, false, {"###", "###", "###"}},
    {"PlainPlacement", {"###", "###", "###"}, 1, 1, codes::kWoods, false, false, true, {"###", "#W#", "###"}},

    // Bridges take their orientation.
    {"BridgeOnSeaLandNorth", {"###", "...", "..."}, 1, 1, codes::kBridge, false, false, true, {"###", ".|.", "..."}},
    {"BridgeOnSeaLandSouth", {"...", "...", ".#."}, 1, 1, codes::kBridge, false, false, true, {"...", ".|.", ".#."}},
    {"BridgeOnSeaLandWest", {"...", "#..", "..."}, 1, 1, codes::kBridge, false, false, true, {"...", "#=.", "..."}},
    {"BridgeOnSeaLandEast", {"...", "..R", "..."}, 1, 1, codes::kBridge, false, false, true, {"...", ".=R", "..."}},
    {"BridgeContinuesNorthSouthBridge", {".|.", "...", "..."}, 1, 1, codes::kBridge, false, false, true,
     {".|.", ".|.", "..."}},
    {"BridgeContinuesWestEastBridge", {"...", "=..", "..."}, 1, 1, codes::kBridge, false, false, true,
     {"...", "==.", "..."}},
    {"BridgeOnOpenSeaRefused", {"...", "...", "..."}, 1, 1, codes::kBridge, false, false, false, {"...", "...", "..."}},
    {"BridgeInLandCornerRefused", {".#.", "..#", "..."}, 1, 1, codes::kBridge, false, false, false,
     {".#.", "..#", "..."}},
    {"BridgeOverRiverNorthSouth", {"#~#", "#~#", "#~#"}, 1, 1, codes::kBridge, false, false, true, {"#~#", "#=#", "#~#"}},
    {"BridgeOverRiverWestEast", {"###", "~~~", "###"}, 1, 1, codes::kBridge, false, false, true, {"###", "~|~", "###"}},
    {"NorthSouthBridgeTurnsWithItsNeighbours", {"...", "#|#", "..."}, 1, 1, codes::kBridge, false, false, true,
     {"...", "#=#", "..."}},

    // Road over water becomes a bridge.
    {"RoadOverRiverNorthSouth", {"#~#", "#~#", "#~#"}, 1, 1, codes::kRoad, false, false, true, {"#~#", "#=#", "#~#"}},
    {"RoadOverRiverWestEast", {"###", "~~~", "###"}, 1, 1, codes::kRoad, false, false, true, {"###", "~|~", "###"}},
    {"RoadOverRiverBridge", {"#~#", "#=#", "#~#"}, 1, 1, codes::kRoad, false, false, true, {"#~#", "#=#", "#~#"}},
    // A bridge already carries a road: road painted over a bridge keeps it
    // as it was, over open water as over a river.
    {"RoadOverSeaBridgeWestEast", {"...", "#=#", "..."}, 1, 1, codes::kRoad, false, false, true, {"...", "#=#", "..."}},
    {"RoadOverSeaBridgeNorthSouth", {".#.", ".|.", ".#."}, 1, 1, codes::kRoad, false, false, true, {".#.", ".|.", ".#."}},
    {"RoadOverRiverBridgeNorthSouth", {"###", "~|~", "###"}, 1, 1, codes::kRoad, false, false, true, {"###", "~|~", "###"}},
    {"RoadOverBridgeBesideRiverBlock", {"~~.", "~=#", "..."}, 1, 1, codes::kRoad, false, false, true,
     {"~~.", "~=#", "..."}},

    // Seams that no longer sit in a pipe become pipe.
    {"SeamLosesItsPipeEast", {"####", "PSP#", "####"}, 2, 1, codes::kPlains, false, false, true, {"####", "PP##", "####"}},
    {"SeamLosesItsPipeSouth", {"#P#", "#S#", "#P#", "###"}, 1, 2, codes::kWoods, false, false, true,
     {"#P#", "#P#", "#W#", "###"}},
    {"SeamKeptWhenThePipeStays", {"#P#", "PSP", "#P#"}, 1, 0, codes::kPipe, false, false, false,
     {"#P#", "PSP", "#P#"}},
    {"SeamKeptWhenOnlyACrossPipeGoes", {"#P#", "PSP", "#P#"}, 1, 0, codes::kPlains, false, false, true,
     {"###", "PSP", "#P#"}},

    // Shoals without a shore become sea.
    {"ShoalLosesItsShore", {"...", ".,#", "..."}, 2, 1, codes::kSea, false, false, true, {"...", "...", "..."}},
    {"ShoalKeepsItsShore", {"...", ".,#", "..#"}, 2, 1, codes::kWoods, false, false, true, {"...", ".,W", "..#"}},
    {"ShoalBetweenTwoLandsBecomesSea", {"....", "#,..", "...."}, 2, 1, codes::kPlains, false, false, true,
     {"....", "#.#.", "...."}},

    // Reefs and land push each other back.
    {"ReefNextToLand", {"...", "..#", "..."}, 1, 1, codes::kReef, false, false, true, {"...", ".*.", "..."}},
    {"ReefTurnsEveryLandOfItsBlock", {"#W#", "~.M", "R0#"}, 1, 1, codes::kReef, false, false, true,
     {"...", ".*.", "..."}},
    {"ReefOnLandRefused", {"...", ".#.", "..."}, 1, 1, codes::kReef, false, false, false, {"...", ".#.", "..."}},
    {"LandNextToReef", {"...", ".*.", "..."}, 2, 1, codes::kPlains, false, false, true, {"...", "..#", "..."}},
    {"LandDiagonalToReef", {"...", ".*.", "..."}, 2, 2, codes::kWoods, false, false, true, {"...", "...", "..W"}},
    {"BuildingNextToReef", {"...", ".*.", "..."}, 0, 0, 351, false, false, true, {"?..", "...", "..."}},
    {"SeaNextToReefKeepsIt", {"..#", ".*.", "..."}, 2, 0, codes::kSea, false, false, true, {"...", ".*.", "..."}},
    // The reef turns land into sea, which leaves a shoal without its shore.
    {"ReefCascadesToShoal", {"....", "..#.", "..,.", "...."}, 1, 1, codes::kReef, false, false, true,
     {"....", ".*..", "....", "...."}},

    // One HQ or lab per army.
    {"HeadquartersReplaced", {"1##", "###", "###"}, 2, 2, 310, false, false, true, {"###", "###", "##1"}},
    {"HeadquartersKeptWithShift", {"1##", "###", "###"}, 2, 2, 310, false, true, true, {"1##", "###", "##1"}},
    {"OtherArmiesKeepTheirs", {"1#2", "a##", "###"}, 2, 2, codes::kHeadquarters, false, false, true, {"1#2", "###", "##0"}},
    {"LabRemovesHeadquartersAndLab", {"1#2", "b#c", "###"}, 1, 1, 316, false, false, true,
     {"##2", "#bc", "###"}},
    {"HeadquartersRemovesLab", {"##b", "###", "###"}, 0, 0, 310, false, false, true, {"1##", "###", "###"}},
    {"EveryOtherOneGoes", {"4#4", "###", "e#4"}, 1, 1, 340, false, false, true, {"###", "#4#", "###"}},
    {"NeutralLabSparesMissileSilo", {"!#n", "###", "###"}, 1, 1, 356, false, false, true,
     {"!##", "#n#", "###"}},
    {"MissileSiloRemovesNothing", {"!#0", "###", "###"}, 1, 1, codes::kMissileSilo, false, false, true, {"!#0", "#!#", "###"}},
    {"OtherBuildingsRemoveNothing", {"1#b", "###", "###"}, 1, 1, 311, false, false, true,
     {"1#b", "#?#", "###"}},
    // The HQ that goes becomes plains, and that land pushes back its reef.
    {"RemovedHeadquartersPushesReef", {"1..", ".*.", "..."}, 2, 2, 310, false, false, true,
     {"#..", "...", "..1"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(SetElement, PlaceTable, ::testing::ValuesIn(kPlaceCases),
                         [](const ::testing::TestParamInfo<PlaceCase>& testInfo) { return testInfo.param.name; });

// --- Ctrl cycles the variants of the kind already on the cell. -------------

struct CtrlCase {
    int before;
    int tile;
    int after;
};

class CtrlTable : public ::testing::TestWithParam<CtrlCase> {};

TEST_P(CtrlTable, NextVariant) {
    const CtrlCase& c = GetParam();
    Map map = MapFromRows({"###", "###", "###"});
    map.SetBackground(1, 1, Element(c.before), false);
    EXPECT_TRUE(edit::PlaceTile(map, 1, 1, Element(c.tile), edit::Placement{true, false}).changed);
    EXPECT_EQ(map.GetBackground(1, 1), c.after);
}

INSTANTIATE_TEST_SUITE_P(SetElement, CtrlTable,
                         ::testing::Values(CtrlCase{1, 1, 31}, CtrlCase{31, 1, 61}, CtrlCase{212, 1, 1},
                                           CtrlCase{61, 211, 75},     // the tile's own variant does not matter
                                           CtrlCase{150, 150, 210},   // mountain
                                           CtrlCase{90, 90, 195},     // woods
                                           CtrlCase{0, 0, 0},         // a single-code kind is stored again
                                           CtrlCase{1, 90, 90},       // another kind is placed as it is
                                           CtrlCase{301, 301, 301}),  // buildings do not cycle
                         [](const ::testing::TestParamInfo<CtrlCase>& testInfo) {
                             return "On" + std::to_string(testInfo.param.before) + "Tile" +
                                    std::to_string(testInfo.param.tile);
                         });

TEST(SetElementCtrl, EveryEventAdvancesTheVariant) {
    Map map = MapFromRows({"###", "###", "###"});
    std::vector<int> seen;
    for (int i = 0; i < 14; ++i) {
        edit::PlaceTile(map, 1, 1, Element(codes::kRoad), edit::Placement{true, false});
        seen.push_back(map.GetBackground(1, 1).GetValue());
    }
    // The first press places the road; then each event steps to the next
    // road code in code order, wrapping back to 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 31, 61, 75, 105, 121, 122, 151, 152, 181, 182, 211, 212, 1}));
}

TEST(SetElementCtrl, SeaVariantOnSea) {
    Map map = MapFromRows({"...", "...", "..."});
    edit::PlaceTile(map, 1, 1, Element(codes::kSea), edit::Placement{true, false});
    EXPECT_EQ(map.GetBackground(1, 1), 67);
    EXPECT_EQ(map.GetBackgroundDraw(1, 1), 67);  // a stored variant keeps its picture
}

TEST(SetElementCtrl, BridgeVariantIsOrientedAgain) {
    // Ctrl on a 32 gives its next variant 2, which is then oriented from the
    // neighbours like any bridge placed with code 2.
    Map map = MapFromRows({".#.", ".|.", "..."});
    edit::PlaceTile(map, 1, 1, Element(codes::kBridge), edit::Placement{true, false});
    EXPECT_EQ(map.GetBackground(1, 1), codes::kBridgeNorthSouth);
}

// --- Units -----------------------------------------------------------------

constexpr int kInfantry = 500;  // foot unit
constexpr int kTank = 501;      // ground vehicle
constexpr int kLander = 508;    // shallow-water vessel
constexpr int kCruiser = 507;   // deep-water vessel
constexpr int kNoUnit = codes::kNoUnit;

struct GroundCase {
    const char* name;
    int ground;
    int unit;
    int newGround;
    bool unitStays;
};

class GroundTable : public ::testing::TestWithParam<GroundCase> {};

TEST_P(GroundTable, UnitRemovedWhenItsGroundChanges) {
    const GroundCase& c = GetParam();
    // The unit's ground all around, so that nothing else changes.
    Map map(3, 3);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) map.SetBackground(i, j, Element(c.ground), false);
    }
    ASSERT_TRUE(map.SetForeground(1, 1, Element(c.unit)));
    TileSetter setter(map);
    EXPECT_TRUE(setter.Place(1, 1, Element(c.newGround)));
    EXPECT_EQ(map.GetBackground(1, 1), c.newGround);
    EXPECT_EQ(map.GetForeground(1, 1), c.unitStays ? c.unit : kNoUnit);
    std::vector<Rect> expected = {{-1, -1, 5, 5}};
    if (!c.unitStays) expected.push_back({1, 1, 1, 1});
    EXPECT_EQ(setter.Invalidated(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    SetElement, GroundTable,
    ::testing::Values(GroundCase{"TankOffRiver", codes::kPlains, kTank, codes::kRiver, false},
                      GroundCase{"InfantryFordsRiver", codes::kPlains, kInfantry, codes::kRiver, true},
                      GroundCase{"TankOffMountain", codes::kPlains, kTank + 40, 150, false},
                      GroundCase{"TankIntoCity", codes::kPlains, kTank, 351, true},
                      GroundCase{"CruiserOffLand", codes::kSea, kCruiser, codes::kPlains, false},
                      GroundCase{"LanderStaysOnReef", codes::kSea, kLander, codes::kReef, true},
                      GroundCase{"AirUnitOffPipe", codes::kPlains, 505, codes::kPipe, false},
                      GroundCase{"InfantryOffSingleExtra", codes::kPlains, kInfantry, codes::kBoulders, false}),
    [](const ::testing::TestParamInfo<GroundCase>& testInfo) { return testInfo.param.name; });

TEST(SetElementUnits, PlaceReplaceAndClear) {
    Map map = MapFromRows({"##.", "##."});
    TileSetter setter(map);
    EXPECT_TRUE(setter.Place(0, 0, Element(kTank)));
    EXPECT_EQ(map.GetForeground(0, 0), kTank);
    EXPECT_FALSE(setter.Place(0, 0, Element(kTank)));  // already there
    EXPECT_TRUE(setter.Place(0, 0, Element(kInfantry + 80)));
    EXPECT_EQ(map.GetForeground(0, 0), kInfantry + 80);
    EXPECT_FALSE(setter.Place(1, 0, Element(kCruiser)));  // a ship on land
    EXPECT_EQ(map.GetForeground(1, 0), kNoUnit);
    EXPECT_TRUE(setter.Place(2, 0, Element(kCruiser)));
    EXPECT_TRUE(setter.Place(0, 0, Element(kNoUnit)));
    EXPECT_EQ(map.GetForeground(0, 0), kNoUnit);
    EXPECT_FALSE(setter.Place(0, 0, Element(kNoUnit)));  // nothing to clear
    EXPECT_FALSE(setter.Place(3, 0, Element(kTank)));    // outside the map
    EXPECT_FALSE(setter.Place(1, 1, Element(codes::kEraser)));
    // The background is never touched by a unit.
    EXPECT_EQ(Rows(map), (Rowset{"##.", "##."}));
    const std::vector<Rect> expected = {{0, 0, 1, 1}, {0, 0, 1, 1}, {2, 0, 1, 1}, {0, 0, 1, 1}};
    EXPECT_EQ(setter.Invalidated(), expected);
}

TEST(SetElementUnits, NestedPlacementsRemoveUnitsToo) {
    // The reef turns the tank's plains into sea; the nested placement removes
    // the tank with it.
    Map map = MapFromRows({"...", "..#", "..."});
    ASSERT_TRUE(map.SetForeground(2, 1, Element(kTank)));
    edit::PlaceTile(map, 1, 1, Element(codes::kReef));
    EXPECT_EQ(map.GetBackground(2, 1), codes::kSea);
    EXPECT_EQ(map.GetForeground(2, 1), kNoUnit);
}

// --- What is reported for repainting ----------------------------------------

TEST(SetElementInvalidation, BackgroundChangeReportsItsBlock) {
    Map map = MapFromRows({"####", "####", "####"});
    const edit::PlaceTileResult r = edit::PlaceTile(map, 0, 2, Element(codes::kWoods));
    EXPECT_EQ(r.invalidated, (std::vector<Rect>{{-2, 0, 5, 5}}));
}

TEST(SetElementInvalidation, NestedPlacementsReportInOrder) {
    // Road over a river: the road, then the nested bridge.
    Map map = MapFromRows({"#~#", "#~#", "#~#"});
    const edit::PlaceTileResult r = edit::PlaceTile(map, 1, 1, Element(codes::kRoad));
    EXPECT_EQ(r.invalidated, (std::vector<Rect>{{-1, -1, 5, 5}, {-1, -1, 5, 5}}));
    // A reef and the land it turns into sea.
    Map sea = MapFromRows({"...", "..#", "..."});
    const edit::PlaceTileResult reef = edit::PlaceTile(sea, 1, 1, Element(codes::kReef));
    EXPECT_EQ(reef.invalidated, (std::vector<Rect>{{-1, -1, 5, 5}, {0, -1, 5, 5}}));
}

TEST(SetElementInvalidation, SetterCollectsAcrossCalls) {
    Map map = MapFromRows({"####", "####"});
    TileSetter setter(map);
    const std::vector<edit::Point<int>> cells = {{0, 0}, {3, 1}};
    setter.PlaceEach(cells, Element(codes::kWoods));
    EXPECT_EQ(setter.Invalidated(), (std::vector<Rect>{{-2, -2, 5, 5}, {1, -1, 5, 5}}));
    EXPECT_EQ(edit::BoundingRect(setter.Invalidated()), (Rect{-2, -2, 8, 6}));
    EXPECT_EQ(setter.InvalidatedBounds(), (Rect{-2, -2, 8, 6}));
    EXPECT_EQ(setter.TakeInvalidated().size(), 2u);
    EXPECT_TRUE(setter.Invalidated().empty());
    EXPECT_EQ(setter.InvalidatedBounds(), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(edit::BoundingRect({}), (Rect{0, 0, 0, 0}));
}

TEST(SetElementInvalidation, BoundsOnly) {
    Map map = MapFromRows({"####", "####", "####"});
    TileSetter setter(map, TileSetter::Collect::BoundsOnly);
    setter.Place(3, 2, Element(codes::kWoods));
    setter.Place(0, 0, Element(codes::kRifleman));
    EXPECT_TRUE(setter.Invalidated().empty());
    EXPECT_EQ(setter.InvalidatedBounds(), (Rect{0, 0, 6, 5}));
    setter.ClearInvalidated();
    EXPECT_EQ(setter.InvalidatedBounds(), (Rect{0, 0, 0, 0}));
    setter.Place(0, 0, Element(codes::kNoUnit));
    EXPECT_EQ(setter.InvalidatedBounds(), (Rect{0, 0, 1, 1}));
}

TEST(SetElementShapes, ShapeReachingOutOfTheMapPlacesItsInsideCells) {
    // A filled square dragged from inside the map to beyond its bottom-right
    // corner, and a line out of its top-left corner.
    Map map = MapFromRows({"####", "####", "####"});
    TileSetter setter(map);
    setter.PlaceEach(layout::FilledRectangleCells({40, 24}, {120, 90}), Element(codes::kWoods));
    setter.PlaceEach(layout::LineCells({20, 20}, {-40, -40}), Element(codes::kRoad));
    EXPECT_EQ(Rows(map), (Rowset{"R###", "#RWW", "##WW"}));
}

// --- Large extras -------------------------------------------------------------

// Puts the pieces of the large extra with this top-left piece and side on the
// footprint whose top-left cell is (x, y), without any rule.
void LayPieces(Map& map, int x, int y, int topLeft, int side) {
    for (int dx = 0; dx < side; ++dx) {
        for (int dy = 0; dy < side; ++dy) map.SetBackground(x + dx, y + dy, Element(topLeft + dx + 20 * dy), false);
    }
}

// Whether the footprint with top-left cell (x, y) holds exactly these pieces.
::testing::AssertionResult HoldsPieces(const Map& map, int x, int y, int topLeft, int side) {
    for (int dx = 0; dx < side; ++dx) {
        for (int dy = 0; dy < side; ++dy) {
            const int want = topLeft + dx + 20 * dy;
            const int got = map.GetBackground(x + dx, y + dy).GetValue();
            if (got != want) {
                return ::testing::AssertionFailure()
                       << "cell (" << x + dx << ", " << y + dy << ") holds " << got << ", not " << want;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(SetElementLargeExtras, PlacingAnIconLaysItsPieces) {
    Map map = MapFromRows({"######", "######", "######", "######", "######", "######"});
    EXPECT_TRUE(edit::PlaceTile(map, 2, 2, Element(codes::kVolcano)).changed);
    // The clicked cell holds the piece at offset (1, 1).
    EXPECT_TRUE(HoldsPieces(map, 1, 1, 907, 4));
    EXPECT_EQ(map.GetBackground(2, 2), 928);
    EXPECT_EQ(Rows(map), (Rowset{"######", "#X???#", "#????#", "#????#", "#????#", "######"}));

    Map small = MapFromRows({"###", "###", "###"});
    EXPECT_TRUE(edit::PlaceTile(small, 1, 1, Element(codes::kAncientRuins)).changed);
    EXPECT_TRUE(HoldsPieces(small, 0, 0, 940, 3));
}

TEST(SetElementLargeExtras, IconThatDoesNotFitIsRefused) {
    Map map = MapFromRows({"####", "####", "####", "####"});
    EXPECT_FALSE(edit::PlaceTile(map, 2, 2, Element(codes::kVolcano)).changed);  // would reach x = 4
    EXPECT_FALSE(edit::PlaceTile(map, 0, 1, Element(codes::kAncientRuins)).changed);
    EXPECT_EQ(Rows(map), (Rowset{"####", "####", "####", "####"}));
    EXPECT_FALSE(map.IsDirty());
}

TEST(SetElementLargeExtras, UnitsUnderTheFootprintGo) {
    Map map = MapFromRows({"####", "####", "####", "####"});
    ASSERT_TRUE(map.SetForeground(0, 0, Element(kInfantry)));
    ASSERT_TRUE(map.SetForeground(3, 3, Element(kTank)));
    edit::PlaceTile(map, 1, 1, Element(codes::kAncientRuins));
    EXPECT_EQ(map.GetForeground(0, 0), kNoUnit);
    EXPECT_EQ(map.GetForeground(3, 3), kTank);  // outside the 3 x 3 footprint
}

TEST(SetElementLargeExtras, OverwritingOnePieceClearsTheFootprint) {
    Map map = MapFromRows({"######", "######", "######", "######", "######", "######"});
    LayPieces(map, 1, 1, 907, 4);
    TileSetter setter(map);
    EXPECT_TRUE(setter.Place(3, 2, Element(codes::kWoods)));
    EXPECT_EQ(Rows(map), (Rowset{"######", "######", "###W##", "######", "######", "######"}));
    // The footprint is reported after the cell's block.
    EXPECT_EQ(setter.Invalidated(), (std::vector<Rect>{{1, 0, 5, 5}, {1, 1, 4, 4}}));
}

TEST(SetElementLargeExtras, OverwritingASeaBoundPieceLeavesSea) {
    Map map = MapFromRows({"......", "......", "......", "......", "......", "......"});
    LayPieces(map, 1, 1, 995, 4);
    EXPECT_TRUE(edit::PlaceTile(map, 4, 4, Element(codes::kReef)).changed);
    EXPECT_EQ(Rows(map), (Rowset{"......", "......", "......", "......", "....*.", "......"}));
}

TEST(SetElementLargeExtras, OverwritingWithATileTheRulesRefuseThere) {
    // The piece is taken by a shoal, which the rules refuse on the cleared
    // footprint: the object is gone and the cell keeps its ground.
    Map map = MapFromRows({"......", "......", "......", "......", "......", "......"});
    LayPieces(map, 1, 1, 995, 4);
    map.SetBackground(2, 2, Element(codes::kShoal), false);  // stands where the rules would refuse it
    // Placing the shoal is accepted on the piece because the test looks at
    // land only, then refused again once the footprint is sea.
    EXPECT_TRUE(edit::PlaceTile(map, 1, 1, Element(codes::kPlains)).changed);
    EXPECT_EQ(map.GetBackground(1, 1), codes::kPlains);
    EXPECT_EQ(map.GetBackground(4, 4), codes::kSea);
}

TEST(SetElementLargeExtras, PlacingOverAnotherRemovesIt) {
    Map map = MapFromRows({"######", "######", "######", "######", "######", "######"});
    LayPieces(map, 1, 1, 907, 4);
    EXPECT_TRUE(edit::PlaceTile(map, 3, 3, Element(codes::kVolcano)).changed);
    EXPECT_TRUE(HoldsPieces(map, 2, 2, 907, 4));
    EXPECT_EQ(Rows(map), (Rowset{"######", "######", "##X???", "##????", "##????", "##????"}));
}

TEST(SetElementLargeExtras, SeaBoundExtraTouchedByLandBecomesLandExtra) {
    Map map(8, 8);
    map.Fill(Element(codes::kSea));
    ASSERT_TRUE(edit::PlaceTile(map, 2, 2, Element(codes::kOilPlatform)).changed);
    ASSERT_TRUE(HoldsPieces(map, 1, 1, 995, 4));
    // Plains in the ring around the footprint.
    EXPECT_TRUE(edit::PlaceTile(map, 5, 3, Element(codes::kPlains)).changed);
    EXPECT_TRUE(HoldsPieces(map, 1, 1, 991, 4));
    EXPECT_EQ(map.GetBackground(5, 3), codes::kPlains);
}

TEST(SetElementLargeExtras, SeaBoundIconOnTheMapCountsAsOffsetOneOne) {
    // An icon code on the map (as a file may hold it) is replaced on the
    // footprint it would have when placed.
    Map map(8, 8);
    map.Fill(Element(codes::kSea));
    map.SetBackground(3, 3, Element(codes::kOilPlatform), false);
    EXPECT_TRUE(edit::PlaceTile(map, 4, 4, Element(codes::kPlains)).changed);
    EXPECT_TRUE(HoldsPieces(map, 2, 2, 991, 4));
}

TEST(SetElementLargeExtras, SeaBoundExtrasFarFromLandStay) {
    Map map(10, 10);
    map.Fill(Element(codes::kSea));
    LayPieces(map, 1, 1, 995, 4);
    EXPECT_TRUE(edit::PlaceTile(map, 7, 7, Element(codes::kPlains)).changed);
    EXPECT_TRUE(HoldsPieces(map, 1, 1, 995, 4));
}

// A block of sea-bound extras side by side, on open sea.
Map SeaBoundBlock(int across) {
    const int side = 4 * across + 4;
    Map map(side, side);
    map.Fill(Element(codes::kSea));
    for (int i = 0; i < across; ++i) {
        for (int j = 0; j < across; ++j) LayPieces(map, 2 + 4 * i, 2 + 4 * j, 995, 4);
    }
    map.SetDirty(false);
    return map;
}

::testing::AssertionResult AllLandExtras(const Map& map, int across) {
    for (int i = 0; i < across; ++i) {
        for (int j = 0; j < across; ++j) {
            ::testing::AssertionResult r = HoldsPieces(map, 2 + 4 * i, 2 + 4 * j, 991, 4);
            if (!r) return r;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(SetElementLargeExtras, LandExtrasCascadeThroughABlock) {
    // Each converted extra is land beside its neighbours, which convert in turn.
    Map map = SeaBoundBlock(3);
    EXPECT_TRUE(edit::PlaceTile(map, 1, 2, Element(codes::kPlains)).changed);
    EXPECT_TRUE(AllLandExtras(map, 3));
}

struct CascadeJob {
    Map* map;
    bool changed;
};

void* RunCascade(void* arg) {
    auto* job = static_cast<CascadeJob*>(arg);
    job->changed = edit::PlaceTile(*job->map, 1, 2, Element(codes::kPlains)).changed;
    return nullptr;
}

TEST(SetElementLargeExtras, LongCascadeDoesNotDependOnTheCallStack) {
    // 1600 extras turn one another into land, each one nested in the one
    // before. Run on a thread with a small stack: the cascade must not use
    // the call stack for its depth.
    constexpr int kAcross = 40;
    Map map = SeaBoundBlock(kAcross);
    CascadeJob job{&map, false};
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 256 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, RunCascade, &job), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attr);
    EXPECT_TRUE(job.changed);
    EXPECT_TRUE(AllLandExtras(map, kAcross));
}

// --- The whole-map HQ scan -----------------------------------------------------

TEST(SetElementHeadquarters, ScanCoversTheWholeMapInColumnOrder) {
    // HQs of army 2 in the first and last cells and elsewhere; all go.
    Map map(50, 40);
    map.Fill(Element(codes::kPlains));
    const int cells[][2] = {{0, 0}, {49, 39}, {0, 39}, {49, 0}, {17, 23}};
    for (const auto& c : cells) map.SetBackground(c[0], c[1], Element(326), false);
    map.SetBackground(10, 10, Element(320), false);
    edit::PlaceTile(map, 25, 25, Element(320));
    for (const auto& c : cells) EXPECT_EQ(map.GetBackground(c[0], c[1]), codes::kPlains) << c[0] << ", " << c[1];
    EXPECT_EQ(map.GetBackground(10, 10), codes::kPlains);
    EXPECT_EQ(map.GetBackground(25, 25), 320);
}

TEST(SetElementHeadquarters, ReplacingTheSameCellKeepsIt) {
    // A lab placed on its army's HQ removes nothing else and stays.
    Map map = MapFromRows({"1##", "###", "###"});
    EXPECT_TRUE(edit::PlaceTile(map, 0, 0, Element(316)).changed);
    EXPECT_EQ(Rows(map), (Rowset{"b##", "###", "###"}));
}

}  // namespace
