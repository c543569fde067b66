// The map document: construction, metadata, the modified flag, single-cell
// and whole-grid access, filling, resizing and value semantics.

#include <gtest/gtest.h>

#include <climits>

#include "MapFixture.h"

using fixture::MakeMap;

// Exercises a Map as three grids of one size: the stored terrain, the terrain as drawn, and the
// units. The drawn grid is derived from each cell and its neighbours, with everything outside the
// map counting as sea, so an edit or a resize can change the drawing of cells it did not write.
// Placement rules may refuse a single-cell edit, which then leaves the cell and the modified flag
// as they were. The tests build their own maps, from a size or from rows of characters (x is the
// character, y the string), change them through the setters and read the grids and the flag back.
class MapTest : public ModelTest {};

// A size of 0 is not an error: the constructor replaces it with the built-in 30 x 20. A new map
// counts as unmodified although its grids have just been filled.
TEST_F(MapTest, ConstructionWithDefaults) {
    const Map map(0, 0);
    EXPECT_EQ(map.GetWidth(), 30);
    EXPECT_EQ(map.GetHeight(), 20);
    EXPECT_EQ(map.GetName(), "[untitled]");
    EXPECT_EQ(map.GetAuthor(), "[unknown]");
    EXPECT_EQ(map.GetDescription(), "");
    EXPECT_EQ(map.GetTileset(), 0);
    EXPECT_FALSE(map.IsDirty());
    for (int x = 0; x < 30; ++x) {
        for (int y = 0; y < 20; ++y) {
            EXPECT_EQ(map.GetBackground(x, y), codes::kSea);
            EXPECT_EQ(map.GetBackgroundDraw(x, y), codes::kSea);
            EXPECT_EQ(map.GetForeground(x, y), codes::kNoUnit);
        }
    }
    EXPECT_EQ(map.GetBackground().GetWidth(), 30);
    EXPECT_EQ(map.GetBackground().GetHeight(), 20);
    EXPECT_EQ(map.GetBackgroundDraw().GetWidth(), 30);
    EXPECT_EQ(map.GetForeground().GetHeight(), 20);
}

// Width and height are judged apart, and the one outside 1 to 10000 takes its default: 10001 x
// 10000 becomes 7 x 10000, since 10000 is still allowed, and 4 x 0 becomes 4 x 9.
TEST_F(MapTest, ConstructionFollowsTheGivenDefaults) {
    MapDefaults defaults;
    defaults.width = 7;
    defaults.height = 9;
    defaults.terrain = codes::kMountain;
    defaults.tileset = 3;
    defaults.author = "someone";
    const struct {
        int w, h, expectW, expectH;
    } cases[] = {
        {0, 0, 7, 9}, {-1, 5, 7, 5}, {10001, 10000, 7, 10000}, {4, 0, 4, 9}, {1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        const Map map(c.w, c.h, defaults);
        EXPECT_EQ(map.GetWidth(), c.expectW);
        EXPECT_EQ(map.GetHeight(), c.expectH);
        EXPECT_EQ(map.GetTileset(), 3);
        EXPECT_EQ(map.GetAuthor(), "someone");
        // Mountains are stored as 150 and drawn as 210.
        EXPECT_EQ(map.GetBackground(0, 0), codes::kMountain);
        // The far corner is read here and the near one above, so a derivation that stopped short
        // of the last column or row would show.
        EXPECT_EQ(map.GetBackgroundDraw(c.expectW - 1, c.expectH - 1), 210);
        EXPECT_FALSE(map.IsDirty());
    }
}

// Border roads join inwards alone, because the cells beyond the edge count as sea. The corner (0,
// 0) therefore has neighbours to the south and east, and (1, 0) has them to the south, west and
// east.
TEST_F(MapTest, DefaultTerrainRoadIsDerivedAtConstruction) {
    MapDefaults roads;
    roads.terrain = codes::kRoad;
    const Map map(3, 3, roads);
    EXPECT_EQ(map.GetBackgroundDraw(1, 1), 61);   // crossing in the middle
    EXPECT_EQ(map.GetBackgroundDraw(0, 0), 121);  // S E corner
    EXPECT_EQ(map.GetBackgroundDraw(1, 0), 181);  // S W E
}

// Each setter in the table runs on a fresh map, so the flag can only have come from that setter.
// On a shared map the first one would hide a later one that forgets to set it.
TEST_F(MapTest, MetadataSettersMarkModified) {
    const struct {
        const char* what;
        bool (*set)(Map&);
        // clang-format off
    } setters[] = {
        {"tileset", [](Map& m) { return m.SetTileset(99); }},
        {"name", [](Map& m) { return m.SetName("Isle"); }},
        {"author", [](Map& m) { return m.SetAuthor("me"); }},
        {"description", [](Map& m) { return m.SetDescription("line 1\nline 2"); }},
    };
    // clang-format on
    for (const auto& s : setters) {
        SCOPED_TRACE(s.what);
        Map map(4, 4);
        EXPECT_TRUE(s.set(map));
        EXPECT_TRUE(map.IsDirty());
    }
    Map map(4, 4);
    map.SetTileset(-3);  // stored without checking
    map.SetName("Isle");
    map.SetAuthor("");
    map.SetDescription("d");
    EXPECT_EQ(map.GetTileset(), -3);
    EXPECT_EQ(map.GetName(), "Isle");
    EXPECT_EQ(map.GetAuthor(), "");
    EXPECT_EQ(map.GetDescription(), "d");
    // The result is neither the old nor the new state of the flag: clearing it on a modified map
    // and setting it on an unmodified one both return true.
    EXPECT_TRUE(map.SetDirty(false));
    EXPECT_FALSE(map.IsDirty());
    EXPECT_TRUE(map.SetDirty(true));
    EXPECT_TRUE(map.IsDirty());
}

// Reading outside the map is allowed and gives sea and no unit. The map is 3 x 2, so the pairs lie
// one step beyond each side and beyond two corners, while (2, 1) is the last cell inside.
TEST_F(MapTest, OutOfMapReads) {
    Map map = MakeMap({"###", "###"});
    map.SetForeground(1, 1, Element(codes::kRifleman));
    const std::pair<int, int> outside[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {-1, -1}, {3, 2}};
    for (const auto& [x, y] : outside) {
        EXPECT_EQ(map.GetBackground(x, y), codes::kSea);
        EXPECT_EQ(map.GetBackgroundDraw(x, y), codes::kSea);
        EXPECT_EQ(map.GetForeground(x, y), codes::kNoUnit);
    }
    EXPECT_EQ(map.GetBackground(2, 1), codes::kPlains);
    EXPECT_EQ(map.GetForeground(1, 1), 500);
}

// The last argument of SetBackground turns the placement rules on. Without them the cell takes
// what it is given, but the bounds are still checked: (5, 0) is refused on a 5 x 5 map even with
// the rules off.
TEST_F(MapTest, SetBackgroundEnforceAndRefresh) {
    Map map(5, 5);
    // A shoal in the middle of open sea: stored without the rules...
    EXPECT_TRUE(map.SetBackground(2, 2, Element(codes::kShoal), false));
    EXPECT_EQ(map.GetBackground(2, 2), codes::kShoal);
    EXPECT_EQ(map.GetBackgroundDraw(2, 2), codes::kShoal);
    EXPECT_TRUE(map.IsDirty());
    // ...refused with them, and nothing changes.
    Map other(5, 5);
    EXPECT_FALSE(other.SetBackground(2, 2, Element(codes::kShoal), true));
    EXPECT_EQ(other.GetBackground(2, 2), codes::kSea);
    EXPECT_FALSE(other.IsDirty());
    // Outside the map: false, nothing changes.
    EXPECT_FALSE(other.SetBackground(5, 0, Element(codes::kPlains), false));
    EXPECT_FALSE(other.SetBackground(-1, 0, Element(codes::kPlains), true));
    EXPECT_FALSE(other.IsDirty());
}

TEST_F(MapTest, SetBackgroundRefreshesTheNeighbourhood) {
    Map map = MakeMap({".....", ".....", "..R..", ".....", "....."});
    // A road without road neighbours is drawn with its stored code. Once (2, 1) is a road as well,
    // both ends of the pair are drawn as 31, so the older cell must be derived again too.
    EXPECT_EQ(map.GetBackgroundDraw(2, 2), codes::kRoad);
    ASSERT_TRUE(map.SetBackground(2, 1, Element(codes::kRoad), true));
    EXPECT_EQ(map.GetBackgroundDraw(2, 2), 31);
    EXPECT_EQ(map.GetBackgroundDraw(2, 1), 31);
    // Land next to sea closes the sea cell in.
    ASSERT_TRUE(map.SetBackground(1, 2, Element(codes::kPlains), true));
    ASSERT_TRUE(map.SetBackground(0, 1, Element(codes::kPlains), true));
    ASSERT_TRUE(map.SetBackground(1, 0, Element(codes::kPlains), true));
    // The cell (1, 1) is itself never written. Its drawing follows from its four neighbours: the
    // three plains just placed and the road at (2, 1), which closes the sea in as land does.
    EXPECT_EQ(map.GetBackgroundDraw(1, 1), 7);
    // The unit on a cell is not touched.
    Map units(3, 3);
    ASSERT_TRUE(units.SetForeground(1, 1, Element(codes::kBattleship)));
    // The battleship would be refused on plains if it were placed there now, but a terrain change
    // does not check or remove the unit already on the cell.
    ASSERT_TRUE(units.SetBackground(1, 1, Element(codes::kPlains), true));
    EXPECT_EQ(units.GetForeground(1, 1), 507);
}

// MakeMap hands over an unmodified map, so the flag stays clear after the refused ship and is set
// by the accepted one.
TEST_F(MapTest, SetForeground) {
    Map map = MakeMap({"#.", "?X"});
    EXPECT_FALSE(map.SetForeground(0, 0, Element(codes::kBattleship)));  // a ship on plains
    EXPECT_FALSE(map.IsDirty());
    EXPECT_EQ(map.GetForeground(0, 0), codes::kNoUnit);
    EXPECT_TRUE(map.SetForeground(1, 0, Element(codes::kBattleship)));
    EXPECT_TRUE(map.IsDirty());
    EXPECT_EQ(map.GetForeground(1, 0), 507);
    // Removing a unit is accepted on each of the four terrains here, including the cell that holds
    // the battleship and those with no unit to remove. Outside the map it still fails.
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_TRUE(map.SetForeground(x, y, Element(codes::kNoUnit))) << x << "," << y;
    EXPECT_FALSE(map.SetForeground(2, 0, Element(codes::kNoUnit)));
    EXPECT_FALSE(map.SetForeground(0, -1, Element(codes::kNoUnit)));
}

// This setter writes the drawn grid alone. The stored terrain, which the modified flag stands for
// here, keeps its sea.
TEST_F(MapTest, SetBackgroundDrawDoesNotMarkModified) {
    Map map(3, 3);
    EXPECT_TRUE(map.SetBackgroundDraw(1, 1, Element(7)));
    EXPECT_EQ(map.GetBackgroundDraw(1, 1), 7);
    EXPECT_EQ(map.GetBackground(1, 1), codes::kSea);
    EXPECT_FALSE(map.IsDirty());
    EXPECT_FALSE(map.SetBackgroundDraw(3, 1, Element(7)));
    EXPECT_FALSE(map.SetBackgroundDraw(1, -1, Element(7)));
}

TEST_F(MapTest, WholeGridReplacement) {
    Map map(4, 3);
    Grid bg(4, 3, Element(codes::kSea));
    bg.At(1, 1) = Element(codes::kRoad);
    bg.At(1, 2) = Element(codes::kRoad);
    EXPECT_TRUE(map.SetBackground(bg));
    EXPECT_TRUE(map.IsDirty());
    EXPECT_EQ(map.GetBackground(), bg);
    // The caller passes stored codes only, so the replacement has to derive the drawing itself:
    // the two roads at (1, 1) and (1, 2) come out as a vertical pair.
    EXPECT_EQ(map.GetBackgroundDraw(1, 1), 31);  // re-derived

    // Both dimensions must match. The 3 x 4 grid has the same 12 cells as the 4 x 3 map, so
    // comparing the number of cells would let it through.
    for (const Grid& wrong : {Grid(3, 3, Element(codes::kPlains)), Grid(4, 4, Element(codes::kPlains)),
                              Grid(0, 0, Element(codes::kPlains)), Grid(3, 4, Element(codes::kPlains))}) {
        Map other(4, 3);
        EXPECT_FALSE(other.SetBackground(wrong));
        EXPECT_FALSE(other.SetForeground(wrong));
        EXPECT_FALSE(other.SetBackgroundDraw(wrong));
        EXPECT_EQ(other.GetBackground(0, 0), codes::kSea);
        EXPECT_FALSE(other.IsDirty());
    }

    Map fgMap(4, 3);
    Grid fg(4, 3, Element(codes::kNoUnit));
    fg.At(3, 2) = Element(codes::kBattleship);
    EXPECT_TRUE(fgMap.SetForeground(fg));  // no rules for whole grids
    EXPECT_TRUE(fgMap.IsDirty());
    EXPECT_EQ(fgMap.GetForeground(3, 2), 507);

    Map drawMap(4, 3);
    // A whole drawn grid is taken as it is, even where it disagrees with the stored terrain: 37 is
    // drawn over cells that are still stored as sea.
    Grid drawn(4, 3, Element(37));
    EXPECT_TRUE(drawMap.SetBackgroundDraw(drawn));
    EXPECT_FALSE(drawMap.IsDirty());
    EXPECT_EQ(drawMap.GetBackgroundDraw(2, 2), 37);
    EXPECT_EQ(drawMap.GetBackground(2, 2), codes::kSea);
}

TEST_F(MapTest, FillKeepsRefusedCellsAndUnits) {
    Map map = MakeMap({"....", ".##.", "....", "...."});
    ASSERT_TRUE(map.SetForeground(0, 0, Element(codes::kBattleship)));
    ASSERT_TRUE(map.SetForeground(1, 1, Element(codes::kRifleman)));
    // Placing the two units has marked the map modified. Without this reset the check after the
    // fill would pass whatever Fill did to the flag.
    map.SetDirty(false);
    EXPECT_TRUE(map.Fill(Element(codes::kSea)));
    EXPECT_TRUE(map.IsDirty());
    EXPECT_EQ(map.GetForeground(1, 1), 500);  // a foot unit now on the sea
    EXPECT_EQ(map.GetForeground(0, 0), 507);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_EQ(map.GetBackground(x, y), codes::kSea);

    // Reefs only go where the cell is sea side: the land cells keep theirs.
    Map reefs = MakeMap({"....", ".##.", "....", "...."});
    // The result stays true although the two plains cells refuse the reef, so a caller cannot tell
    // from it whether the whole map was filled.
    EXPECT_TRUE(reefs.Fill(Element(codes::kReef)));
    EXPECT_EQ(reefs.GetBackground(1, 1), codes::kPlains);
    EXPECT_EQ(reefs.GetBackground(2, 1), codes::kPlains);
    EXPECT_EQ(reefs.GetBackground(0, 0), codes::kReef);
    EXPECT_EQ(reefs.GetBackgroundDraw(3, 3), codes::kReef);

    // A fill that refuses every cell still marks the map modified.
    Map none(3, 3);
    EXPECT_TRUE(none.Fill(Element(codes::kShoal)));
    EXPECT_TRUE(none.IsDirty());
    EXPECT_EQ(none.GetBackground(1, 1), codes::kSea);
}

TEST_F(MapTest, FillMatchesCellByCellPlacement) {
    // Every accepted cell changes what its later neighbours may hold, so
    // the fill must judge cell by cell in column-major order.
    const std::vector<std::string> rows = {"#.#.#.", "..#...", "#....#", ".#..#.", "......"};
    for (int code : {3, 39, 2, 32, 226, 30, 1046, 904}) {
        SCOPED_TRACE(code);
        Map filled = MakeMap(rows);
        Map stepwise = MakeMap(rows);
        filled.Fill(Element(code));
        // The columns must be the outer loop, as in the fill. With the loops swapped, a cell could
        // be judged against other neighbours already changed, and the two maps might differ for
        // codes that depend on them.
        for (int x = 0; x < stepwise.GetWidth(); ++x)
            for (int y = 0; y < stepwise.GetHeight(); ++y) stepwise.SetBackground(x, y, Element(code), true);
        EXPECT_EQ(filled.GetBackground(), stepwise.GetBackground());
        // The stepwise map refreshes the drawing around each placement. The fill must end with the
        // same drawing, however it refreshes its own.
        EXPECT_EQ(filled.GetBackgroundDraw(), stepwise.GetBackgroundDraw());
    }
}

// 0 and 10001 lie just outside the allowed range, and the extreme ints would expose arithmetic
// done on the size before it is checked. A refused resize leaves the modified flag clear.
TEST_F(MapTest, ResizeRejectsInvalidSizes) {
    Map map(30, 20);
    for (int w : {0, -5, 10001, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(map.SetWidth(w)) << w;
        EXPECT_FALSE(map.SetHeight(w)) << w;
    }
    EXPECT_EQ(map.GetWidth(), 30);
    EXPECT_EQ(map.GetHeight(), 20);
    EXPECT_FALSE(map.IsDirty());
}

TEST_F(MapTest, ResizeToTheLimit) {
    Map map(1, 1);
    EXPECT_TRUE(map.SetWidth(10000));
    EXPECT_EQ(map.GetWidth(), 10000);
    EXPECT_EQ(map.GetBackground(9999, 0), codes::kSea);
    // Narrowing the map first keeps each grid at 10000 cells. Growing the height at the full width
    // would ask for 100 million cells in each of the three grids.
    EXPECT_TRUE(map.SetWidth(1));
    EXPECT_TRUE(map.SetHeight(10000));
    EXPECT_EQ(map.GetHeight(), 10000);
    EXPECT_EQ(map.GetForeground(0, 9999), codes::kNoUnit);
}

// The two dimensions are applied independently and the result is true only if both succeed. False
// therefore does not mean that nothing changed: 0 x 25 keeps the width of 30 but sets the height
// to 25 and the modified flag.
TEST_F(MapTest, SetSizeRunsBothHalves) {
    Map map(30, 20);
    EXPECT_FALSE(map.SetSize(0, 25));
    EXPECT_EQ(map.GetWidth(), 30);
    EXPECT_EQ(map.GetHeight(), 25);
    EXPECT_TRUE(map.IsDirty());
    EXPECT_FALSE(map.SetSize(31, -1));
    EXPECT_EQ(map.GetWidth(), 31);
    EXPECT_EQ(map.GetHeight(), 25);
    EXPECT_TRUE(map.SetSize(2, 3));
    EXPECT_EQ(map.GetWidth(), 2);
    EXPECT_EQ(map.GetHeight(), 3);
}

TEST_F(MapTest, GrowingKeepsOldCellsAndAddsDefaults) {
    MapDefaults plains;
    plains.terrain = codes::kPlains;
    Map map(30, 20, plains);
    // The parity of x * 7 + y is that of x + y, so the two codes alternate like a chessboard: (0,
    // 0) gets 1, (0, 1) and (1, 0) get 90. A cell moved by one column or row during the resize
    // would show the other code.
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 20; ++y) map.SetBackground(x, y, Element((x * 7 + y) % 2 ? 90 : 1), false);
    // The unit stands in the last cell of the old map, next to both the columns and the row being
    // added.
    ASSERT_TRUE(map.SetForeground(29, 19, Element(codes::kRifleman)));
    const Map before = map;
    // The cells added take the built-in terrain, whatever the map was made of.
    map.SetDirty(false);
    EXPECT_TRUE(map.SetSize(32, 21));
    EXPECT_TRUE(map.IsDirty());
    ASSERT_EQ(map.GetBackground().GetWidth(), 32);
    ASSERT_EQ(map.GetBackground().GetHeight(), 21);
    ASSERT_EQ(map.GetForeground().GetWidth(), 32);
    ASSERT_EQ(map.GetBackgroundDraw().GetHeight(), 21);
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 21; ++y) {
            if (x < 30 && y < 20) {
                EXPECT_EQ(map.GetBackground(x, y), before.GetBackground(x, y));
                EXPECT_EQ(map.GetForeground(x, y), before.GetForeground(x, y));
            } else {
                EXPECT_EQ(map.GetBackground(x, y), codes::kSea);
                EXPECT_EQ(map.GetForeground(x, y), codes::kNoUnit);
            }
        }
    }
    // The drawn grid is re-derived: a road at the old edge no longer meets
    // the out-of-map sea but the new sea cells, which are not roads either.
    Map fresh = map;
    // UpdateDraw derives the whole drawing anew on a copy. If the resize had left an outdated cell
    // behind, the two drawn grids would differ.
    fresh.UpdateDraw();
    EXPECT_EQ(map.GetBackgroundDraw(), fresh.GetBackgroundDraw());
}

TEST_F(MapTest, ShrinkingCutsEastColumnsAndSouthRowsOnly) {
    // A 4 x 4 large extra with its top-left piece at (2, 2) straddles the new edge.
    Map map(8, 8);
    // The piece at offset (dx, dy) has the code 907 + dx + 20 * dy, so the top row is 907 to 910
    // and the last piece is 970. The rules are off, so the pieces go in one by one without being
    // judged.
    for (int dx = 0; dx < 4; ++dx)
        for (int dy = 0; dy < 4; ++dy) map.SetBackground(2 + dx, 2 + dy, Element(907 + dx + 20 * dy), false);
    map.SetBackground(0, 0, Element(codes::kRoad), false);
    ASSERT_TRUE(map.SetForeground(1, 1, Element(codes::kBattleship)));
    EXPECT_TRUE(map.SetSize(4, 3));
    // A map of 4 x 3 keeps just the first two pieces of the top row. The cut does not clear what
    // is left of an extra that no longer fits.
    EXPECT_EQ(map.GetBackground(2, 2), 907);
    EXPECT_EQ(map.GetBackground(3, 2), 908);
    EXPECT_EQ(map.GetBackground(0, 0), codes::kRoad);
    EXPECT_EQ(map.GetForeground(1, 1), 507);
    EXPECT_EQ(map.GetBackground(4, 2), codes::kSea);  // now outside
    EXPECT_EQ(map.GetBackground().GetWidth(), 4);
    EXPECT_EQ(map.GetBackground().GetHeight(), 3);
    // 4 x 3 makes 12 cells: the storage itself must shrink in all three grids, not only the
    // reported size.
    EXPECT_EQ(map.GetBackground().Cells().size(), 12u);
    EXPECT_EQ(map.GetBackgroundDraw().Cells().size(), 12u);
    EXPECT_EQ(map.GetForeground().Cells().size(), 12u);
}

TEST_F(MapTest, ResizeReDerivesAcrossTheNewEdge) {
    // A sea cell enclosed on three sides opens when its east neighbour goes.
    Map map = MakeMap({"###", "#.#", "###"});
    EXPECT_EQ(map.GetBackgroundDraw(1, 1), 7);
    // The column x = 2 goes, so the east side of (1, 1) is now outside the map and counts as sea.
    // Cutting the row y = 2 next opens the south as well, and with land left to the north and west
    // the cell is drawn as plain sea.
    EXPECT_TRUE(map.SetWidth(2));
    EXPECT_EQ(map.GetBackgroundDraw(1, 1), 37);  // open to the east (out-of-map sea)
    EXPECT_TRUE(map.SetHeight(2));
    EXPECT_EQ(map.GetBackgroundDraw(1, 1), codes::kSea);
}

TEST_F(MapTest, CopyIsAnIndependentValue) {
    Map map = MakeMap({"#~~.", "#R..", "####"});
    map.SetName("n");
    map.SetForeground(0, 0, Element(codes::kRifleman));
    const Map copy = map;
    EXPECT_EQ(copy.GetBackground(), map.GetBackground());
    EXPECT_EQ(copy.GetBackgroundDraw(), map.GetBackgroundDraw());
    EXPECT_EQ(copy.GetForeground(), map.GetForeground());
    EXPECT_EQ(copy.GetName(), "n");
    EXPECT_EQ(copy.IsDirty(), map.IsDirty());

    // From here on only the original changes: terrain, unit, size and name. The copy must keep its
    // old values, which it could not if the two shared a grid.
    map.SetBackground(1, 1, Element(codes::kPlains), true);
    map.SetForeground(0, 0, Element(codes::kNoUnit));
    map.SetSize(10, 10);
    map.SetName("other");
    EXPECT_EQ(copy.GetBackground(1, 1), codes::kRoad);
    EXPECT_EQ(copy.GetForeground(0, 0), 500);
    EXPECT_EQ(copy.GetWidth(), 4);
    EXPECT_EQ(copy.GetName(), "n");

    Map assigned(1, 1);
    // Assignment replaces the size and the grids of the 1 x 1 target together. It also brings over
    // the modified flag, which was clear in the new map and is set in the source.
    assigned = copy;
    EXPECT_EQ(assigned.GetBackground(), copy.GetBackground());
    EXPECT_EQ(assigned.GetWidth(), 4);
    EXPECT_EQ(assigned.GetHeight(), 3);
    EXPECT_TRUE(assigned.IsDirty());
}
