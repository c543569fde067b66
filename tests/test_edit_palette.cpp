// The tile palette without its windows: the pages' contents, the current
// tile, the eraser standing for "no unit" and the cities switching the army
// of the units.

#include <gtest/gtest.h>

#include "edit/Palette.h"
#include "model/TileCodes.h"

namespace {

using edit::PaletteContents;
using edit::PaletteKind;
using edit::PalettePage;
using Click = PalettePage::Click;

// Counts over the whole grid, so a tile that Put refused, or two tiles put on one cell, shows up
// as a total that is too low.
int InUse(const PalettePage& page) {
    int n = 0;
    for (int c = 0; c < PalettePage::kColumns; ++c)
        for (int r = 0; r < PalettePage::kRows; ++r) n += page.IsInUse(c, r) ? 1 : 0;
    return n;
}

// Each row gives a page's number of filled cells, the tile it starts on and a test that its tiles
// must pass. The terrain page has 12 + 6 * 7 = 54 cells, the unit page 5 + 1 + 26 = 32.
TEST(Palette, EachPageHoldsItsKindAndStartsOnItsFirstTile) {
    const struct {
        PaletteKind kind;
        int cells;
        int current;
        bool (*belongs)(const Element&);
    } cases[] = {
        {PaletteKind::kTerrain, 12 + 6 * 7, codes::kPlains,
         [](const Element& e) { return e.IsTerrain() || e.IsBuilding(); }},
        // the eraser, put first, reads as "no unit"
        {PaletteKind::kUnits, 5 + 1 + 26, codes::kNoUnit,
         [](const Element& e) { return e.IsUnit() || e == codes::kEraser || e.IsBuilding(); }},
        {PaletteKind::kExtras, 15, codes::kCrater, [](const Element& e) { return e.IsExtra(); }},
    };
    for (const auto& c : cases) {
        const PalettePage page = PaletteContents(c.kind);
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(c.cells, InUse(page));
        // For the unit page this compares with kNoUnit although the cell holds kEraser: GetCurrent
        // translates the code, GetElement returns it as stored.
        EXPECT_EQ(c.current, page.GetCurrent().GetValue());
        for (int col = 0; col < PalettePage::kColumns; ++col) {
            for (int row = 0; row < PalettePage::kRows; ++row) {
                if (!page.IsInUse(col, row)) continue;
                EXPECT_TRUE(c.belongs(page.GetElement(col, row))) << col << "," << row;
            }
        }
    }
    const PalettePage units = PaletteContents(PaletteKind::kUnits);
    EXPECT_EQ(codes::kEraser, units.GetElement(4, 2).GetValue());
    EXPECT_EQ(0, units.GetUnitArmy());
    // The column of a city in row 0 is the number of its army, which is why the click tests below
    // can use column 3 for army 3.
    for (int army = 0; army < 5; ++army)
        EXPECT_EQ(codes::Building(codes::kCity, army), units.GetElement(army, 0).GetValue());
    // A page without units reports -1, which cannot be mistaken for army 0.
    EXPECT_EQ(-1, PaletteContents(PaletteKind::kTerrain).GetUnitArmy());
}

// Being current depends on the order of the Put calls, not on the place in the grid: (3, 4) stays
// current although (0, 0) is filled later. The two refused calls before it must not count as the
// first.
TEST(Palette, TheFirstTilePutBecomesCurrentAndCellsOutsideAreRefused) {
    PalettePage page;
    EXPECT_FALSE(page.Put(PalettePage::kColumns, 0, Element(codes::kSea)));
    EXPECT_FALSE(page.Put(0, -1, Element(codes::kSea)));
    EXPECT_TRUE(page.Put(3, 4, Element(codes::kSea)));
    EXPECT_TRUE(page.Put(0, 0, Element(codes::kWoods)));
    EXPECT_EQ(3, page.GetCurrentColumn());
    EXPECT_EQ(4, page.GetCurrentRow());
    EXPECT_EQ(codes::kSea, page.GetCurrent().GetValue());

    EXPECT_FALSE(page.Choose(1, 1)) << "a cell not in use";
    EXPECT_FALSE(page.Choose(-1, 0));
    EXPECT_EQ(codes::kSea, page.GetCurrent().GetValue());
    EXPECT_TRUE(page.Choose(0, 0));
    EXPECT_EQ(codes::kWoods, page.GetCurrent().GetValue());
}

TEST(Palette, NoUnitIsTheEraser) {
    PalettePage page = PaletteContents(PaletteKind::kUnits);
    // The page starts on the eraser, so a unit is chosen first; otherwise the checks after
    // SetCurrent would pass even if it did nothing.
    ASSERT_TRUE(page.Choose(0, 2));
    EXPECT_EQ(codes::kRifleman, page.GetCurrent().GetValue());
    EXPECT_TRUE(page.SetCurrent(Element(codes::kNoUnit)));
    EXPECT_EQ(4, page.GetCurrentColumn());
    EXPECT_EQ(2, page.GetCurrentRow());
    EXPECT_EQ(codes::kNoUnit, page.GetCurrent().GetValue()) << "never the eraser's own code";
}

// Follows one unit page through several clicks, each relying on the army and the current cell the
// previous one left, so the order of the steps matters.
TEST(Palette, ACityClickedWhileAUnitIsCurrentSwitchesTheArmy) {
    PalettePage page = PaletteContents(PaletteKind::kUnits);
    ASSERT_TRUE(page.Choose(1, 2));  // the unit 520
    EXPECT_TRUE(page.IsArmySwitch(3, 0));
    EXPECT_FALSE(page.IsArmySwitch(0, 2)) << "a unit is chosen";
    EXPECT_EQ(Click::kArmySwitched, page.ClickAt(3, 0));
    EXPECT_EQ(1, page.GetCurrentColumn()) << "the current cell stays";
    // The armies' unit codes lie 40 apart. Unit 520 is 500 + 20 in army 0, so the same cell holds
    // 500 + 120 + 20 = 640 once army 3 is shown.
    EXPECT_EQ(500 + 40 * 3 + 20, page.GetCurrent().GetValue());
    EXPECT_EQ(3, page.GetUnitArmy());
    EXPECT_EQ(codes::Building(codes::kCity, 3), page.GetElement(3, 0).GetValue()) << "the cities stay";
    EXPECT_EQ(codes::kEraser, page.GetElement(4, 2).GetValue());

    // With the eraser current a city switches too.
    ASSERT_TRUE(page.Choose(4, 2));
    // The eraser belongs to no army, so the current tile stays "no unit" while the units on the
    // page go back from army 3 to army 0.
    EXPECT_EQ(Click::kArmySwitched, page.ClickAt(0, 0));
    EXPECT_EQ(codes::kNoUnit, page.GetCurrent().GetValue());
    EXPECT_EQ(0, page.GetUnitArmy());

    EXPECT_EQ(Click::kChosen, page.ClickAt(2, 3));
    EXPECT_EQ(Click::kNothing, page.ClickAt(6, 0)) << "a cell not in use";
    EXPECT_EQ(Click::kNothing, page.ClickAt(PalettePage::kColumns, 0));
    // Column 2 comes from the click on (2, 3); the two clicks that gave kNothing must not have
    // moved it.
    EXPECT_EQ(2, page.GetCurrentColumn());

    // Units exist for armies 0 to 4. Army 5 is refused and the page keeps showing army 0.
    page.ChangeArmy(5);
    EXPECT_EQ(0, page.GetUnitArmy()) << "there are no neutral units";

    // Where the current tile is no unit, a building is chosen like any tile.
    PalettePage terrain = PaletteContents(PaletteKind::kTerrain);
    EXPECT_FALSE(terrain.IsArmySwitch(1, 3));
    EXPECT_EQ(Click::kChosen, terrain.ClickAt(1, 3));
    EXPECT_EQ(codes::Building(codes::kCity, 0), terrain.GetCurrent().GetValue());
}

TEST(Palette, SetCurrentFindsTheCellOfATile) {
    PalettePage units = PaletteContents(PaletteKind::kUnits);
    // Code 589 is offset 9 in army 2, while a new page shows army 0. SetCurrent therefore has to
    // switch the army as well as find the cell (3, 3).
    EXPECT_TRUE(units.SetCurrent(Element(500 + 40 * 2 + 9)));
    EXPECT_EQ(3, units.GetCurrentColumn());
    EXPECT_EQ(3, units.GetCurrentRow());
    EXPECT_EQ(2, units.GetUnitArmy()) << "the page shows the unit's army";

    PalettePage terrain = PaletteContents(PaletteKind::kTerrain);
    Element road(codes::kRoad);
    // Searches the codes for one that simplifies to a road; the last match wins. If there were
    // none, road would keep the plain code and the ASSERT_NE below would stop the test.
    for (int code = 4; code < 300; ++code)
        if (Element(code).Simplify() == codes::kRoad) road = Element(code);
    ASSERT_NE(codes::kRoad, road.GetValue()) << "a drawn road variant";
    EXPECT_TRUE(terrain.SetCurrent(road)) << "terrain by its kind";
    EXPECT_EQ(4, terrain.GetCurrentColumn());
    EXPECT_EQ(0, terrain.GetCurrentRow());
    EXPECT_FALSE(terrain.SetCurrent(Element(codes::kRocketTrooper))) << "no unit on the terrain page";
    // The current tile reads as the plain road of the page's cell, not as the variant code passed
    // in, and the refused unit has not changed it.
    EXPECT_EQ(codes::kRoad, terrain.GetCurrent().GetValue()) << "a tile not found leaves the current one";
}

// The names the tooltips show, and the switch drawn pressed: the one of the
// army whose units the page shows, only while a unit is current.
TEST(Palette, CellNamesAndThePressedSwitch) {
    // The page shows army 0, so the switch in column 0 is the pressed one and column 1 offers the
    // next army.
    PalettePage units = PaletteContents(PaletteKind::kUnits);
    ASSERT_TRUE(units.Choose(1, 2));  // a unit of army 0
    EXPECT_EQ("Units of Caldrus", units.CellName(1, 0)) << "a switch names what it switches to";
    EXPECT_EQ("", units.CellName(6, 0)) << "a cell not in use";
    EXPECT_EQ("", units.CellName(PalettePage::kColumns, 0)) << "outside the grid";
    EXPECT_TRUE(units.IsPressedSwitch(0, 0));
    EXPECT_FALSE(units.IsPressedSwitch(1, 0));
    EXPECT_FALSE(units.IsPressedSwitch(1, 2)) << "a unit is no switch";

    PalettePage terrain = PaletteContents(PaletteKind::kTerrain);
    EXPECT_EQ("Plains", terrain.CellName(0, 0));
    // Cell (1, 3) holds a city, but the current tile here is plains, and a city acts as a switch
    // only while a unit or the eraser is current.
    EXPECT_FALSE(terrain.IsPressedSwitch(1, 3)) << "no units on the page, no switch";
}

}  // namespace
