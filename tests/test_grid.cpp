// The flat column-major grid and its shared, copy-on-write cells.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

#include "MapFixture.h"

namespace {

// Each value encodes its own position, so (2, 3) holds 203 and a cell that ends up in the wrong
// place shows where it came from. The values stay distinct while the height is at most 100. The
// plains fill is overwritten completely.
Grid Numbered(int width, int height) {
    Grid grid(width, height, Element(codes::kPlains));
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) grid.At(x, y) = Element(100 * x + y);
    return grid;
}

void ExpectNumbered(const Grid& grid, int width, int height) {
    // The sizes are asserted first because a mismatch then returns before the loops index cells
    // that may not exist. An ASSERT leaves only this helper; the calling test carries on.
    ASSERT_EQ(grid.GetWidth(), width);
    ASSERT_EQ(grid.GetHeight(), height);
    ASSERT_EQ(grid.Cells().size(), static_cast<std::size_t>(width * height));
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) EXPECT_EQ(grid.At(x, y), 100 * x + y) << x << "," << y;
}

}  // namespace

TEST(Grid, ColumnMajorLayout) {
    const Grid grid = Numbered(3, 4);
    EXPECT_EQ(grid.Cells()[0], 0);
    EXPECT_EQ(grid.Cells()[1], 1);    // (0, 1): the next row of the first column
    EXPECT_EQ(grid.Cells()[4], 100);  // (1, 0)
    // The index is x * height + y, so the last cell (2, 3) sits at 2 * 4 + 3 = 11.
    EXPECT_EQ(grid.Cells()[11], 203);
    EXPECT_TRUE(grid.Contains(2, 3));
    EXPECT_FALSE(grid.Contains(3, 0));
    // The row needs its own bound: 0 * 4 + 4 is a valid index, but it belongs to (1, 0).
    EXPECT_FALSE(grid.Contains(0, 4));
    EXPECT_FALSE(grid.Contains(-1, 0));
    const Grid empty;
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_TRUE(empty.Cells().empty());
    EXPECT_FALSE(empty.Contains(0, 0));
}

TEST(Grid, CopiesAreIndependentWhicheverSideChanges) {
    using Change = void (*)(Grid&);
    // clang-format off
    const std::pair<const char*, Change> changes[] = {
        {"At", [](Grid& g) { g.At(1, 2) = Element(-5); }},
        {"Cells", [](Grid& g) { g.Cells()[0] = Element(-5); }},
        {"Resize wider", [](Grid& g) { g.Resize(5, 4, Element(-5)); }},
        {"Resize narrower", [](Grid& g) { g.Resize(2, 4, Element(-5)); }},
        {"Resize taller", [](Grid& g) { g.Resize(3, 6, Element(-5)); }},
        {"Resize to nothing", [](Grid& g) { g.Resize(0, 0, Element(-5)); }},
        {"assign", [](Grid& g) { g = Grid(1, 1, Element(-5)); }},
    };
    // clang-format on
    for (const auto& [what, change] : changes) {
        // Failures inside ExpectNumbered point at the helper, so the trace tells which change was
        // running.
        SCOPED_TRACE(what);
        // Change the copy: the original keeps its cells.
        const Grid original = Numbered(3, 4);
        Grid copy = original;
        EXPECT_EQ(copy, original);
        change(copy);
        // A change that did nothing would make the check below pass without proving anything, so
        // every entry must leave a grid unlike Numbered(3, 4).
        EXPECT_NE(copy, original);
        ExpectNumbered(original, 3, 4);
        // Change the original: the copy keeps its cells.
        Grid source = Numbered(3, 4);
        // The copy has to be taken before the change; here the writer is the grid that first held
        // the cells.
        const Grid kept = source;
        change(source);
        ExpectNumbered(kept, 3, 4);
    }
}

TEST(Grid, ResizeKeepsTheCellsThatRemain) {
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared);
        Grid grid = Numbered(3, 4);
        const Grid other = shared ? grid : Grid();
        grid.Resize(4, 4, Element(9001));
        for (int y = 0; y < 4; ++y) EXPECT_EQ(grid.At(3, y), 9001);
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 4; ++y) EXPECT_EQ(grid.At(x, y), 100 * x + y);
        grid.Resize(2, 5, Element(9002));
        EXPECT_EQ(grid.Cells().size(), 10u);
        EXPECT_EQ(grid.At(1, 3), 103);
        EXPECT_EQ(grid.At(1, 4), 9002);
        grid.Resize(2, 2, Element(9003));
        EXPECT_EQ(grid.At(1, 1), 101);
        EXPECT_EQ(grid.Cells().size(), 4u);
    }
}

// A cell holds two bytes: every code a map file can hold is kept exactly,
// through every way of writing a cell, and a wider code, which no tile has,
// is kept as the code no tile has (never as a special code such as "no
// unit", which -1 would give if only its low bytes were kept).
TEST(Grid, CellsKeepEveryTwoByteCodeAndNoWiderOne) {
    const struct {
        int code, kept;
    } codes[] = {
        {0, 0},
        {1299, 1299},
        {32767, 32767},
        {32768, 32768},
        {codes::kNoTile, codes::kNoTile},
        {codes::kNoUnit, codes::kNoUnit},
        {-1, codes::kNoTile},
        {-3, codes::kNoTile},
        {65536, codes::kNoTile},
        {0x10000 + codes::kNoUnit, codes::kNoTile},
        {INT_MIN, codes::kNoTile},
        {INT_MAX, codes::kNoTile},
    };
    using Write = void (*)(Grid&, Element);
    // Each writes cell (129, 2), in the second chunk column.
    // clang-format off
    const std::pair<const char*, Write> writes[] = {
        {"At", [](Grid& g, Element e) { g.At(129, 2) = e; }},
        {"Set", [](Grid& g, Element e) { g.Set(129, 2, e); }},
        {"Cells", [](Grid& g, Element e) { g.Cells()[129 * 3 + 2] = e; }},
        {"MutableChunkCells", [](Grid& g, Element e) { g.MutableChunkCells(1, 0)[(1 << Grid::kChunkShift) + 2] = e; }},
        {"Fill", [](Grid& g, Element e) { g.Fill(e); }},
        {"SetChunkUniform", [](Grid& g, Element e) { g.SetChunkUniform(1, 0, e); }},
        {"Resize", [](Grid& g, Element e) { g.Resize(129, 2, Element(7)), g.Resize(130, 3, e); }},
        {"constructor", [](Grid& g, Element e) { g = Grid(130, 3, e); }},
    };
    // clang-format on
    for (const auto& [what, write] : writes) {
        for (const auto& c : codes) {
            SCOPED_TRACE(testing::Message() << what << " " << c.code);
            Grid grid(130, 3, Element(7));
            write(grid, Element(c.code));
            const Grid& read = grid;
            EXPECT_EQ(read.At(129, 2).GetValue(), c.kept);
            EXPECT_EQ(read.Cells()[129 * 3 + 2].GetValue(), c.kept);
            EXPECT_EQ(read.ChunkCells(1, 0)[(1 << Grid::kChunkShift) + 2].GetValue(), c.kept);
            EXPECT_EQ(grid.At(129, 2).GetValue(), c.kept);
            EXPECT_EQ(read, grid) << "a grid equals itself";
            EXPECT_EQ(read.At(0, 0).GetValue(),
                      std::string(what) == "Fill" || std::string(what) == "constructor" ? c.kept : 7);
        }
    }
}

TEST(Grid, MovedFromGridStaysUsable) {
    Grid source = Numbered(2, 2);
    Grid target = std::move(source);
    ExpectNumbered(target, 2, 2);
    // A moved-from grid is left valid: reading, writing and copying work.
    EXPECT_LE(source.Cells().size(), 4u);  // NOLINT(bugprone-use-after-move)
    source = Grid(1, 1, Element(7));
    EXPECT_EQ(source.At(0, 0), 7);
    ExpectNumbered(target, 2, 2);
}

class MapSharing : public ModelTest {};

TEST_F(MapSharing, SnapshotsStayUnchangedThroughEveryKindOfEdit) {
    const Map base = fixture::MakeMap({"#~~.", "#R..", "####", "...."});
    using Edit = void (*)(Map&);
    // clang-format off
    const std::pair<const char*, Edit> edits[] = {
        {"SetBackground", [](Map& m) { m.SetBackground(0, 0, Element(codes::kRoad), true); }},
        {"SetForeground", [](Map& m) { m.SetForeground(3, 3, Element(codes::kBattleship)); }},
        {"SetBackgroundDraw", [](Map& m) { m.SetBackgroundDraw(0, 0, Element(7)); }},
        {"Fill", [](Map& m) { m.Fill(Element(codes::kWoods)); }},
        {"SetWidth", [](Map& m) { m.SetWidth(2); }},
        {"SetHeight", [](Map& m) { m.SetHeight(9); }},
        {"whole background", [](Map& m) { m.SetBackground(Grid(4, 4, Element(codes::kPlains))); }},
        {"UpdateDraw", [](Map& m) { m.UpdateDraw(); }},
    };
    // clang-format on
    for (const auto& [what, edit] : edits) {
        SCOPED_TRACE(what);
        Map map = base;
        // Taken before the edit, so map and snapshot start out as copies of the same base.
        const Map snapshot = map;
        edit(map);
        EXPECT_EQ(snapshot.GetBackground(), base.GetBackground());
        EXPECT_EQ(snapshot.GetBackgroundDraw(), base.GetBackgroundDraw());
        EXPECT_EQ(snapshot.GetForeground(), base.GetForeground());
        EXPECT_EQ(snapshot.GetWidth(), 4);
        EXPECT_EQ(snapshot.GetHeight(), 4);
        // And editing the snapshot's own copy leaves the edited map alone.
        Map restored = snapshot;
        const Map edited = map;
        // Cell (3, 3) exists here whatever the edit did, because restored comes from the 4 x 4
        // snapshot; after SetWidth(2) map itself has no column 3.
        restored.SetBackground(3, 3, Element(codes::kPlains), true);
        EXPECT_EQ(map.GetBackground(), edited.GetBackground());
    }
}
