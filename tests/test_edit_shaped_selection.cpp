// Selections of any shape: a rectangle with a mask of the cells it holds.
// Every command acts on the held cells only; the other cells of the
// rectangle keep what the map has.

#include <gtest/gtest.h>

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

}  // namespace
