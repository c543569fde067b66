// Selections of any shape: a rectangle with a mask of the cells it holds.
// Every command acts on the held cells only; the other cells of the
// rectangle keep what the map has.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "edit/Flood.h"
#include "edit/Selection.h"
#include "edit/UndoHistory.h"
#include "io/ClipboardPayload.h"
#include "model/Map.h"
#include "model/TileCodes.h"
#include "test_edit_fixture.h"

using edit::FloatingSelection;
using edit::Region;
using edit_test::MapFromRows;
using edit_test::Rows;

namespace {

using Rowset = std::vector<std::string>;

// The cells marked 'x' in rows the map's size.
Region CellsOf(const Rowset& rows) {
    Region cells(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x)
            if (rows[y][x] == 'x') cells.Insert({x, y});
    return cells;
}

// Units as rows: '.' none, 'i' infantry of army 0 (500).
Rowset UnitRows(const Map& map) {
    Rowset rows(map.GetHeight(), std::string(map.GetWidth(), '.'));
    for (int y = 0; y < map.GetHeight(); ++y)
        for (int x = 0; x < map.GetWidth(); ++x)
            if (map.GetForeground(x, y) != codes::kNoUnit) rows[y][x] = 'i';
    return rows;
}

struct Doc {
    explicit Doc(const Rowset& rows) : map(MapFromRows(rows)) {}
    Map map;
    UndoHistory history;
    FloatingSelection selection{map, {[this] { history.AddUndoPoint(map, 100); }}};
};

// An L of woods: the mask holds the L, the rectangle also a plains cell.
const Rowset kL = {"....", ".W..", ".WW.", "...."};
const Rowset kLCells = {"....", ".x..", ".xx.", "...."};

TEST(ShapedSelection, LiftsTheHeldCellsAndMarksTheOthers) {
    Doc doc(kL);
    ASSERT_TRUE(doc.selection.SelectCells(CellsOf(kLCells)));
    EXPECT_TRUE(doc.selection.IsShaped());
    EXPECT_EQ(doc.selection.GetArea(), (Rect{1, 1, 2, 2}));
    EXPECT_EQ(doc.selection.HeldCount(), 3u);
    EXPECT_TRUE(doc.selection.Holds(1, 1));
    EXPECT_FALSE(doc.selection.Holds(2, 1));
    EXPECT_TRUE(doc.selection.Contains(2, 1));  // the rectangle still counts for the selection tool
    EXPECT_EQ(Rows(doc.selection.GetFloating()), (Rowset{"W?", "WW"}));
    EXPECT_EQ(doc.selection.GetFloating().GetBackgroundDraw(1, 0), codes::kNoTerrain);
    // Held cells of the region form the same set.
    const Region held = doc.selection.HeldCells();
    EXPECT_EQ(held.Size(), 3u);
    EXPECT_TRUE(held.Contains({2, 2}));
    EXPECT_FALSE(held.Contains({2, 1}));
}

TEST(ShapedSelection, AFullMaskIsAPlainRectangle) {
    Doc doc(kL);
    ASSERT_TRUE(doc.selection.SelectCells(CellsOf({"....", ".xx.", ".xx.", "...."})));
    EXPECT_FALSE(doc.selection.IsShaped());
    EXPECT_FALSE(doc.selection.SelectCells(Region(4, 4)));  // no cells: nothing lifted
}

TEST(ShapedSelection, MovingLeavesTheOtherCellsOfTheRectangleAlone) {
    Doc doc({"......", ".W#...", ".WW...", "......"});
    doc.selection.SelectCells(CellsOf({"......", ".x....", ".xx...", "......"}));
    doc.selection.BeginMove(false);
    doc.selection.MoveTo(3, 0, true);
    // The source's held cells are erased; the plains cell stays.
    EXPECT_EQ(Rows(doc.map), (Rowset{"......", "..#...", "......", "......"}));
    doc.selection.CancelSelection(true, false);
    // The stamp puts the L only: the cell at (5, 1) keeps its sea.
    EXPECT_EQ(Rows(doc.map), (Rowset{"......", "..#.W.", "....WW", "......"}));
}

TEST(ShapedSelection, DeletingUnitsTouchesOnlyTheHeldCells) {
    Doc doc({"####", "#W##", "#WW#", "####"});
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) doc.map.SetForeground(x, y, Element(500));
    doc.selection.SelectCells(CellsOf(kLCells));
    doc.selection.DeleteUnits();
    doc.selection.CancelSelection(true, false);
    EXPECT_EQ(UnitRows(doc.map), (Rowset{"iiii", "i.ii", "i..i", "iiii"}));
}

struct TransformCase {
    const char* name;
    bool rotate;
    bool clockwise;  // for a turn; for a flip: horizontal
    Rowset expected;
};

class ShapedTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(ShapedTransform, TheMaskTurnsWithTheTiles) {
    const TransformCase& c = GetParam();
    Doc doc({"#####", "#W###", "#WM##", "#####", "#####"});
    doc.selection.SelectCells(CellsOf({".....", ".x...", ".xx..", ".....", "....."}));
    if (c.rotate)
        doc.selection.Rotate(c.clockwise ? edit::Turn::Clockwise : edit::Turn::CounterClockwise);
    else
        doc.selection.Flip(c.clockwise ? edit::FlipAxis::Horizontal : edit::FlipAxis::Vertical);
    doc.selection.CancelSelection(true, false);
    // The erase left sea (the default terrain) on the held cells only; a
    // cell held before the turn and not after keeps that sea.
    EXPECT_EQ(Rows(doc.map), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Transforms, ShapedTransform, ::testing::Values(
    TransformCase{"FlipHorizontal", false, true, {"#####", "#.W##", "#MW##", "#####", "#####"}},
    TransformCase{"FlipVertical", false, false, {"#####", "#WM##", "#W.##", "#####", "#####"}},
    TransformCase{"Clockwise", true, true, {"#####", "#WW##", "#M.##", "#####", "#####"}},
    TransformCase{"CounterClockwise", true, false, {"#####", "#.M##", "#WW##", "#####", "#####"}}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

TEST(ShapedSelection, PayloadKeepsTheShapeAndRectanglesKeepTheirBytes) {
    Doc doc(kL);
    doc.selection.Select(1, 1, 2, 2);
    const std::vector<std::uint8_t> plain = doc.selection.EncodePayload();
    EXPECT_EQ(plain, io::EncodeClipboardPayload(doc.selection.GetFloating()));
    EXPECT_FALSE(io::DecodeClipboardPayload(plain)->IsShaped());

    doc.selection.SelectCells(CellsOf(kLCells));
    const std::vector<std::uint8_t> shaped = doc.selection.EncodePayload();
    EXPECT_EQ(shaped.size(), plain.size());
    const auto payload = io::DecodeClipboardPayload(shaped);
    ASSERT_TRUE(payload);
    EXPECT_TRUE(payload->IsShaped());
    EXPECT_FALSE(payload->InArea(1, 0));
    EXPECT_TRUE(payload->InArea(0, 0));
    EXPECT_EQ(payload->At(1, 0).drawn, io::kOutsideAreaDrawn);

    // Pasted into another map: the same shape, stamped on held cells only.
    Doc other({"MMMM", "MMMM", "MMMM", "MMMM"});
    other.selection.Paste(*payload, edit::PasteLayers::All, 0, 0);
    EXPECT_TRUE(other.selection.IsShaped());
    EXPECT_EQ(other.selection.HeldCount(), 3u);
    other.selection.CancelSelection(true, false);
    EXPECT_EQ(Rows(other.map), (Rowset{"WMMM", "WWMM", "MMMM", "MMMM"}));
}

TEST(ShapedSelection, UnitsOnlyPasteOfAShapeKeepsTheOtherUnits) {
    Doc doc(kL);
    doc.map.SetForeground(1, 1, Element(500));
    doc.selection.SelectCells(CellsOf(kLCells));
    const auto payload = io::DecodeClipboardPayload(doc.selection.EncodePayload());
    ASSERT_TRUE(payload);
    Doc other({"####", "####", "####", "####"});
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) other.map.SetForeground(x, y, Element(500));
    other.selection.Paste(*payload, edit::PasteLayers::Units, 0, 0);
    other.selection.CancelSelection(true, false);
    // The held cells take the payload's units (one infantry, two none); the
    // cell (1, 0) outside the shape keeps its infantry.
    EXPECT_EQ(UnitRows(other.map), (Rowset{"iiii", "..ii", "iiii", "iiii"}));
    EXPECT_EQ(Rows(other.map), (Rowset{"####", "####", "####", "####"}));
}

// A move repaints the held cells where the selection was and where it is,
// with the reach of their drawn shapes, not the whole rectangle: a slanted
// strip across a large rectangle.
TEST(ShapedSelection, AMoveRepaintsTheHeldCellsAndTheirBorderOnly) {
    constexpr int kSide = 120;
    Map map(kSide + 8, kSide + 8);
    map.Fill(Element(codes::kPlains));
    Region strip(map.GetWidth(), map.GetHeight());
    for (int x = 0; x < kSide; ++x)
        for (int y = std::max(0, x - 3); y <= std::min(kSide - 1, x + 3); ++y) strip.Insert({x, y});
    FloatingSelection selection(map, {});
    ASSERT_TRUE(selection.SelectCells(strip));
    selection.TakeChanged();
    selection.BeginMove(false);
    selection.MoveTo(1, 1, true);  // erases the source, then shows the new place
    const std::vector<Rect> changed = selection.TakeChanged();

    // The cells repainted, and the distance (across, along the rows) to the
    // nearest held cell of either place.
    const int w = map.GetWidth() + 8, h = map.GetHeight() + 8;  // room for the borders
    auto index = [&](int x, int y) { return static_cast<std::size_t>(x + 4) * h + static_cast<std::size_t>(y + 4); };
    std::vector<bool> repainted(static_cast<std::size_t>(w) * h, false);
    for (const Rect& r : changed)
        for (int x = std::max(-4, r.x); x < std::min(w - 4, r.x + r.width); ++x)
            for (int y = std::max(-4, r.y); y < std::min(h - 4, r.y + r.height); ++y) repainted[index(x, y)] = true;
    // shifts: 1 the old place, 2 the new one, 3 either.
    auto heldNear = [&](int x, int y, int across, int along, int places = 3) {
        for (const int shift : {0, 1})
            if (places & (1 << shift))
                for (int i = x - across; i <= x + across; ++i)
                    for (int j = y - along; j <= y + along; ++j)
                        if (i - shift >= 0 && j - shift >= 0 && strip.Contains({i - shift, j - shift})) return true;
        return false;
    };
    // The rectangle's edges stand for the outline at small zooms.
    auto onEdge = [&](int x, int y) {
        for (const int shift : {0, 1}) {
            const int i = x - shift, j = y - shift;
            const bool inside = i >= -2 && i <= kSide + 1 && j >= -2 && j <= kSide + 1;
            if (inside && (i <= 2 || j <= 2 || i >= kSide - 3 || j >= kSide - 3)) return true;
        }
        return false;
    };
    std::size_t count = 0;
    for (int x = -4; x < w - 4; ++x) {
        for (int y = -4; y < h - 4; ++y) {
            const bool shown = repainted[index(x, y)];
            count += shown;
            // Every held cell of both places and the border around them
            // (the erase changes drawn shapes two cells away).
            if (heldNear(x, y, 2, 2, 1) || heldNear(x, y, 1, 1, 2)) {
                EXPECT_TRUE(shown) << x << "," << y;
            }
            // Nothing beyond the border, but for the few columns a band of
            // the cover joins and the rectangle's edges.
            if (shown) {
                EXPECT_TRUE(heldNear(x, y, 2 + 3, 2) || onEdge(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_LT(count, static_cast<std::size_t>(kSide) * kSide / 2);
}

TEST(ShapedSelection, TheCoverOfCellsHoldsThemAndFallsBackToTheirBoundsWhenScattered) {
    // Two runs of rows in one band, far apart: two rectangles, each with its
    // border.
    Region two(8, 40);
    two.InsertRun(1, 2, 4);
    two.InsertRun(2, 30, 31);
    EXPECT_EQ(edit::CoverCells(two, 10, 20, 1), (std::vector<Rect>{{10, 21, 4, 5}, {10, 49, 4, 4}}));
    // Runs nearer than the border's reach are joined.
    Region near(8, 40);
    near.InsertRun(1, 2, 4);
    near.InsertRun(1, 7, 8);
    EXPECT_EQ(edit::CoverCells(near, 0, 0, 1), (std::vector<Rect>{{0, 1, 3, 9}}));
    // A checkerboard takes its bounding rectangle.
    Region board(1000, 1000);
    for (int x = 0; x < 1000; ++x)
        for (int y = x % 2; y < 1000; y += 7) board.Insert({x, y});
    EXPECT_EQ(edit::CoverCells(board, 0, 0, 1), (std::vector<Rect>{{-1, -1, 1002, 998}}));
}

}  // namespace
