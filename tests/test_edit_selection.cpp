// The floating selection: lifting, moving, stamping, erasing, the
// transforms, paste and the undo points they take.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "edit/Flood.h"
#include "edit/Selection.h"
#include "edit/Shapes.h"
#include "edit/UndoHistory.h"
#include "io/ClipboardPayload.h"
#include "layout/Drag.h"
#include "model/Map.h"
#include "model/TileCodes.h"
#include "test_edit_fixture.h"

using edit::FloatingSelection;
using edit::SelectionState;
using edit_test::MapFromRows;
using edit_test::Rows;

namespace {

using Rowset = std::vector<std::string>;

// Units drawn as rows: '.' none, 'i' infantry of army 0 (500), 'j' infantry
// of army 1 (540), 'S' a ship (507).
int UnitOf(char c) {
    // The default covers '.' and every other character, so a mistyped unit in a drawing silently
    // becomes an empty cell.
    switch (c) {
        case 'i': return 500;
        case 'j': return 540;
        case 'S': return 507;
        default: return codes::kNoUnit;
    }
}

// The inverse of UnitOf for the codes it knows. Any other unit becomes '?', so an unexpected one
// fails a comparison instead of passing as an empty cell.
char UnitChar(int code) {
    switch (code) {
        case 500: return 'i';
        case 540: return 'j';
        case 507: return 'S';
        case codes::kNoUnit: return '.';
        default: return '?';
    }
}

// Rows may be shorter or fewer than the map's, and the cells they don't reach are left alone: {"",
// ".i"} places one unit at (1, 1). The modified flag is cleared last because the tests expect to
// start from an unmodified map.
void PutUnits(Map& map, const Rowset& rows) {
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) map.SetForeground(x, y, Element(UnitOf(rows[y][x])));
    map.SetDirty(false);
}

// Gives rows of the map's full size, so an expected drawing must be complete, unlike the short
// ones PutUnits accepts.
Rowset UnitRows(const Map& map) {
    Rowset rows(map.GetHeight(), std::string(map.GetWidth(), ' '));
    for (int y = 0; y < map.GetHeight(); ++y)
        for (int x = 0; x < map.GetWidth(); ++x) rows[y][x] = UnitChar(map.GetForeground(x, y).GetValue());
    return rows;
}

// Puts the pieces of a large extra (side n, top-left piece `topLeft`) with
// their footprint's top-left cell at (x, y), without rules.
void PutObject(Map& map, int topLeft, int n, int x, int y) {
    // Piece codes grow by 1 to the right and by 20 downwards: in the 3 x 3 object that starts at
    // 940, the piece at dx 2, dy 1 is 940 + 2 + 20 = 962.
    for (int dx = 0; dx < n; ++dx)
        for (int dy = 0; dy < n; ++dy) map.SetBackground(x + dx, y + dy, Element(topLeft + dx + 20 * dy), false);
}

// All three layers and the modified flag.
void ExpectSameMap(const Map& actual, const Map& expected) {
    // The fixture takes the expected map first, the reverse of this function's own order.
    fixture::ExpectSameLayers(expected, actual);
    EXPECT_EQ(actual.IsDirty(), expected.IsDirty());
}

// A document: a map, its history and a selection on it.
struct Document {
    explicit Document(const Rowset& rows, const Rowset& units = {}) : map(MapFromRows(rows)) {
        if (!units.empty()) PutUnits(map, units);
    }
    Map map;
    UndoHistory history;
    FloatingSelection selection{map, {[this] { history.AddUndoPoint(map, 100); }}};
    int UndoPoints() const { return static_cast<int>(history.UndoCount()); }
};

// Holds no state and only groups the tests; each of them builds its own document or map.
class SelectionTest : public ::testing::Test {};

TEST_F(SelectionTest, DraggedRectangleLiftsItsCells) {
    Document doc({"######", "#WR###", "#M####", "######", "######", "######"}, {"", ".i"});
    // The outline of a drag from cell (5, 5) back to cell (2, 3).
    const Rect area =
        edit::CellBounds(layout::ShapeCells(edit::Tool::Selection, {5 * 16 + 3, 5 * 16 + 3}, {2 * 16 + 8, 3 * 16}));
    // The drag is given in pixels, 16 to a cell: (83, 83) lies in cell (5, 5) and (40, 48) in cell
    // (2, 3). Both end cells belong to the area, so columns 2 to 5 and rows 3 to 5 make 4 x 3.
    EXPECT_EQ(area, (Rect{2, 3, 4, 3}));

    EXPECT_TRUE(doc.selection.Select(1, 1, 2, 2));
    EXPECT_EQ(doc.selection.State(), SelectionState::Lifted);
    EXPECT_EQ(doc.selection.GetX(), 1);
    EXPECT_EQ(doc.selection.GetY(), 1);
    const Map& floating = doc.selection.GetFloating();
    ASSERT_EQ(floating.GetWidth(), 2);
    ASSERT_EQ(floating.GetHeight(), 2);
    EXPECT_EQ(Rows(floating), (Rowset{"WR", "M#"}));
    // Floating cells count from the selection's corner: the unit at (1, 1) on the map is at (0, 0)
    // here.
    EXPECT_EQ(UnitRows(floating), (Rowset{"i.", ".."}));
    // The road keeps the look it has on the map.
    EXPECT_EQ(floating.GetBackgroundDraw(1, 0), doc.map.GetBackgroundDraw(2, 1));
    // Lifting only copies. The source cells are erased later, by the first step that makes the
    // selection float, and that is when an undo point is taken.
    EXPECT_EQ(doc.UndoPoints(), 0);
    EXPECT_FALSE(doc.map.IsDirty());
}

// The object is 4 x 4 and covers columns and rows 2 to 5; whole tells whether the rectangle
// contains all of it.
struct LiftCase {
    const char* name;
    int ground;               // terrain of the map
    int topLeft;              // the object's top-left piece
    int x, y, width, height;  // the selected rectangle; the object sits at (2, 2)
    bool whole;
};

class LiftTable : public ::testing::TestWithParam<LiftCase> {};

// Expects the map's own codes in the lifted copy, except for the pieces of an object that the
// rectangle cuts, which must be replaced by terrain.
TEST_P(LiftTable, LargeExtraLiftedOnlyWhole) {
    const LiftCase& c = GetParam();
    Map map(8, 8);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) map.SetBackground(x, y, Element(c.ground), false);
    PutObject(map, c.topLeft, 4, 2, 2);
    // No callbacks are given: Select takes no undo point, so there is nothing for them to do here.
    FloatingSelection selection(map, {});
    selection.Select(c.x, c.y, c.width, c.height);
    const Map& floating = selection.GetFloating();
    for (int i = 0; i < c.width; ++i) {
        for (int j = 0; j < c.height; ++j) {
            const Element onMap = map.GetBackground(c.x + i, c.y + j);
            const bool piece = onMap.GetSize() > 1;
            // A size above 1 marks a piece of a large object. In the first case the rectangle
            // covers columns 3 to 6 and misses the object's column 2, so the pieces in columns 3
            // to 5 must read as ground; cells beside the object keep their code.
            const int expected = piece && !c.whole ? c.ground : onMap.GetValue();
            EXPECT_EQ(floating.GetBackground(i, j).GetValue(), expected) << "cell " << i << ", " << j;
        }
    }
}

// clang-format off
const LiftCase kLiftCases[] = {
    {"CutLandObjectLiftsPlains", 0, 907, 3, 3, 4, 4, false},
    {"CutSeaBoundObjectLiftsSea", 60, 995, 1, 1, 3, 6, false},
    {"ContainedExactly", 0, 907, 2, 2, 4, 4, true},
    {"ContainedWithMargin", 60, 995, 1, 1, 6, 6, true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Objects, LiftTable, ::testing::ValuesIn(kLiftCases),
                         [](const ::testing::TestParamInfo<LiftCase>& testInfo) { return testInfo.param.name; });

// Runs once with each erase terrain. The first move takes an undo point and erases the source; the
// stamp takes a second one, so undo can go back over them separately.
TEST_F(SelectionTest, MoveErasesSourceAndEscStampsWithOneUndoPointEach) {
    for (const int terrain : {60, 0}) {
        SCOPED_TRACE(terrain);
        Document doc({"######", "#WW###", "######"}, {"", ".i"});
        doc.selection.SetEraseTerrain(Element(terrain));
        doc.selection.Select(1, 1, 2, 1);
        doc.selection.BeginMove(false);
        doc.selection.MoveTo(1, 0, true);
        EXPECT_EQ(doc.UndoPoints(), 1);
        EXPECT_EQ(doc.selection.State(), SelectionState::Floating);
        // The source is already erased while the woods float above the map: columns 1 and 2 show
        // the erase terrain before anything is stamped.
        EXPECT_EQ(Rows(doc.map)[1], terrain == 60 ? "#..###" : "######");
        EXPECT_EQ(doc.selection.GetX(), 2);
        EXPECT_TRUE(doc.selection.CancelSelection(true, true));  // Esc
        EXPECT_EQ(doc.UndoPoints(), 2);
        EXPECT_EQ(doc.selection.State(), SelectionState::None);
        // The woods moved from columns 1 and 2 to 2 and 3, so column 2 is covered again and only
        // column 1 still shows the erase terrain.
        EXPECT_EQ(Rows(doc.map), (Rowset{"######", terrain == 60 ? "#.WW##" : "##WW##", "######"}));
        EXPECT_EQ(UnitRows(doc.map), (Rowset{"......", "..i...", "......"}));
    }
}

TEST_F(SelectionTest, EscOnLiftedSelectionLeavesMapUnchanged) {
    Document doc({"######", "#WW###", "##R###"}, {"", ".i"});
    const Map before = doc.map;
    doc.selection.Select(1, 1, 2, 2);
    doc.selection.BeginMove(false);
    // A zero offset must leave the selection Lifted. If it began to float, the source would be
    // erased and an undo point taken for a plain click.
    doc.selection.MoveTo(0, 0, false);  // a press and release in the same cell
    // Returns true because there was a selection to end, although the map is not written to. Even
    // the modified flag must stay clear, which ExpectSameMap checks.
    EXPECT_TRUE(doc.selection.CancelSelection(true, true));
    ExpectSameMap(doc.map, before);
    EXPECT_EQ(doc.UndoPoints(), 0);
    EXPECT_EQ(doc.selection.State(), SelectionState::None);
}

TEST_F(SelectionTest, RemoveSelectionErasesWithAnUndoPointThatRestoresEverything) {
    Document doc({"######", "#WR###", "##R###"}, {"", ".i"});
    const Map before = doc.map;
    doc.selection.Select(1, 1, 2, 2);
    // With false first nothing is stamped; with true second the source of a selection that is
    // still lifted is erased. No erase terrain was set, so the cells become sea.
    EXPECT_TRUE(doc.selection.CancelSelection(false, true));  // Delete
    EXPECT_EQ(doc.UndoPoints(), 1);
    EXPECT_EQ(Rows(doc.map), (Rowset{"######", "#..###", "#..###"}));
    EXPECT_EQ(UnitRows(doc.map)[1], "......");
    EXPECT_TRUE(doc.map.IsDirty());
    ASSERT_TRUE(doc.history.Undo(doc.map));
    // The modified flag is part of the comparison: the undo must also bring back the unmodified
    // state from before the deletion.
    ExpectSameMap(doc.map, before);
}

// Differs only in whether Shift is down at the stamp; after is the map once both the copy and the
// moved selection are placed.
struct CopyCase {
    const char* name;
    bool shift;
    Rowset after;
};

class CtrlDragTable : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CtrlDragTable, LeavesACopyAndTheHqRuleFollowsShift) {
    const CopyCase& c = GetParam();
    Document doc({"########", "#1W#####", "########"});
    doc.selection.Select(1, 1, 2, 1);
    doc.selection.BeginMove(true);  // Ctrl: a copy is stamped in place
    EXPECT_EQ(doc.UndoPoints(), 1);
    EXPECT_EQ(doc.selection.State(), SelectionState::Floating);
    doc.selection.MoveTo(3, 0, true);
    doc.selection.MoveTo(4, 0, true);
    EXPECT_EQ(doc.UndoPoints(), 1);                      // nothing erased
    doc.selection.CancelSelection(true, true, c.shift);  // Shift as the stamp happens
    EXPECT_EQ(doc.UndoPoints(), 2);
    EXPECT_EQ(Rows(doc.map), c.after);
}

// clang-format off
const CopyCase kCopyCases[] = {
    {"WithoutShiftTheOldHqBecomesPlains", false, {"########", "##W##1W#", "########"}},
    {"WithShiftBothHqsStay", true, {"########", "#1W##1W#", "########"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Copies, CtrlDragTable, ::testing::ValuesIn(kCopyCases),
                         [](const ::testing::TestParamInfo<CopyCase>& testInfo) { return testInfo.param.name; });

// The area is pasted with its top-left cell at (x, y), which may lie outside the map.
struct StampCase {
    const char* name;
    Rowset area;  // lifted from a map of its own
    Rowset before;
    int x, y;
    Rowset after;
};

class StampTable : public ::testing::TestWithParam<StampCase> {};

// Sends the area through the clipboard encoding and back before pasting it, so the stamp works on
// decoded cells and not on the source map.
TEST_P(StampTable, GroundFirstThenTilesThenWhatTheNeighboursAllow) {
    const StampCase& c = GetParam();
    Map source = MapFromRows(c.area);
    FloatingSelection lifted(source, {});
    lifted.Select(0, 0, source.GetWidth(), source.GetHeight());
    const auto payload = io::DecodeClipboardPayload(lifted.EncodePayload());
    ASSERT_TRUE(payload);

    Document doc(c.before);
    doc.selection.Paste(*payload, edit::PasteLayers::All, c.x, c.y);
    EXPECT_EQ(doc.UndoPoints(), 0);  // a paste takes none
    doc.selection.CancelSelection(true, false);
    EXPECT_EQ(doc.UndoPoints(), 1);
    // For cells past the edge: the 2 x 2 area at (2, 2) on a 3 x 3 map has one cell inside, the
    // corner. The area "MW" at x = -1 loses its M and puts W on column 0.
    EXPECT_EQ(Rows(doc.map), c.after);
    // The drawn layer matches the stamped cells and their surroundings.
    Map derived = doc.map;
    // The copy gets its drawn layer rebuilt as a whole, while doc.map has the one the stamp
    // updated. They are equal only if the stamp also refreshed neighbours whose look changed.
    derived.UpdateDraw();
    EXPECT_TRUE(derived.GetBackgroundDraw() == doc.map.GetBackgroundDraw());
}

// clang-format off
const StampCase kStampCases[] = {
    // The seam is refused in the first pass (its east pipe is not there yet).
    {"PipeSeamNeedsTheSecondPass", {"PSP"}, {"#####", "#####", "#####"}, 1, 1, {"#####", "#PSP#", "#####"}},
    {"ReefGetsSeaUnderItFirst", {"*"}, {"...", "...", "..."}, 1, 1, {"...", ".*.", "..."}},
    {"MovedPastTheEdgeStampsOnlyInsideCells", {"WW", "WW"}, {"###", "###", "###"}, 2, 2, {"###", "###", "##W"}},
    {"PastedLeftOfTheMap", {"MW"}, {"###", "###"}, -1, 0, {"W##", "###"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Stamps, StampTable, ::testing::ValuesIn(kStampCases),
                         [](const ::testing::TestParamInfo<StampCase>& testInfo) { return testInfo.param.name; });

TEST_F(SelectionTest, SelectionPastTheEdgeKeepsItsOutsideCellsWhileFloating) {
    Document doc({"####", "##WW", "####"});
    doc.selection.Select(2, 1, 2, 1);
    doc.selection.BeginMove(false);
    // The corner goes to column 2 + 2 = 4 on a map 4 wide. The next offset, again from the start
    // of the drag, gives 2 - 2 = 0.
    doc.selection.MoveTo(2, 0, true);   // both cells outside the map
    doc.selection.MoveTo(-2, 0, true);  // and back in
    EXPECT_EQ(Rows(doc.selection.GetFloating()), (Rowset{"WW"}));
    doc.selection.CancelSelection(true, false);
    // Columns 2 and 3 are sea because the first move erased the source; coming back into the map
    // does not restore it.
    EXPECT_EQ(Rows(doc.map), (Rowset{"####", "WW..", "####"}));
}

TEST_F(SelectionTest, UndoAfterAMoveRestoresTheMapAndTheSelectionIsDropped) {
    Document doc({"######", "#WW###", "######"}, {"", ".i"});
    const Map before = doc.map;
    doc.selection.Select(1, 1, 2, 1);
    doc.selection.BeginMove(false);
    doc.selection.MoveTo(1, 1, true);
    // Undo brings back the map only. The selection still floats at (2, 2) with the woods in it and
    // has to be ended separately.
    ASSERT_TRUE(doc.history.Undo(doc.map));
    // Neither stamps nor erases. Either would change the map just restored, and a stamp would
    // place the woods a second time.
    EXPECT_TRUE(doc.selection.CancelSelection(false, false));  // what undo does to the selection
    ExpectSameMap(doc.map, before);
    EXPECT_EQ(doc.selection.State(), SelectionState::None);
}

// Both cases expect the same map and one undo point, but reach them by different steps.
struct CutCase {
    const char* name;
    bool moved;
    int undoPoints;
    Rowset after;
};

class CutTable : public ::testing::TestWithParam<CutCase> {};

// Without a move, CancelSelection erases the source and takes the undo point. After a move both
// have already happened, so the same call merely drops the floating cells.
TEST_P(CutTable, LiftedIsErasedFloatingIsDropped) {
    const CutCase& c = GetParam();
    Document doc({"#####", "#WW##", "#####"});
    doc.selection.Select(1, 1, 2, 1);
    if (c.moved) {
        doc.selection.BeginMove(false);
        doc.selection.MoveTo(1, 1, true);
    }
    // The payload must be taken before the selection is cancelled, since nothing is left to encode
    // afterwards.
    const auto payload = io::DecodeClipboardPayload(doc.selection.EncodePayload());
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->At(1, 0).background, 90);
    doc.selection.CancelSelection(false, true);  // what a cut does after the copy
    EXPECT_EQ(doc.UndoPoints(), c.undoPoints);
    EXPECT_EQ(Rows(doc.map), c.after);
    EXPECT_EQ(doc.selection.State(), SelectionState::None);
}

// clang-format off
const CutCase kCutCases[] = {
    {"Lifted", false, 1, {"#####", "#..##", "#####"}},
    {"FloatingAfterAMove", true, 1, {"#####", "#..##", "#####"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cuts, CutTable, ::testing::ValuesIn(kCutCases),
                         [](const ::testing::TestParamInfo<CutCase>& testInfo) { return testInfo.param.name; });

// One payload, plains with units at (1, 0) and (3, 1), is pasted onto a new document in each
// block, so the blocks don't depend on each other.
TEST_F(SelectionTest, PasteVariants) {
    Map source = MapFromRows({"####", "####"});
    PutUnits(source, {".i..", "...i"});
    FloatingSelection copied(source, {});
    copied.Select(0, 0, 4, 2);
    const auto payload = io::DecodeClipboardPayload(copied.EncodePayload());
    ASSERT_TRUE(payload);

    {
        SCOPED_TRACE("units only keep the map's terrain");
        Document doc({"WWWW", "MMMM"});
        doc.selection.Paste(*payload, edit::PasteLayers::Units, 0, 0);
        EXPECT_EQ(doc.selection.State(), SelectionState::Floating);
        // kNoTerrain in a floating cell means that the stamp leaves the map's terrain there as it
        // is; the woods and mountains below therefore survive.
        EXPECT_EQ(doc.selection.GetFloating().GetBackground(2, 1).GetValue(), codes::kNoTerrain);
        doc.selection.CancelSelection(true, false);
        EXPECT_EQ(Rows(doc.map), (Rowset{"WWWW", "MMMM"}));
        EXPECT_EQ(UnitRows(doc.map), (Rowset{".i..", "...i"}));
    }
    {
        SCOPED_TRACE("terrain only places no units");
        Document doc({"WWWW", "WWWW"}, {"i...", "...."});
        doc.selection.Paste(*payload, edit::PasteLayers::Terrain, 0, 0);
        doc.selection.CancelSelection(true, false);
        EXPECT_EQ(Rows(doc.map), (Rowset{"####", "####"}));
        // The unit that stood at (0, 0) is gone: pasting terrain brings no units, but does not
        // keep those of the map either.
        EXPECT_EQ(UnitRows(doc.map), (Rowset{"....", "...."}));
    }
    {
        SCOPED_TRACE("a pasted selection is floating: moving it erases nothing");
        Document doc({"WWWWW", "WWWWW"});
        doc.selection.Paste(*payload, edit::PasteLayers::All, 0, 0);
        doc.selection.BeginMove(false);
        doc.selection.MoveTo(1, 0, true);
        EXPECT_EQ(doc.UndoPoints(), 0);
        EXPECT_EQ(Rows(doc.map), (Rowset{"WWWWW", "WWWWW"}));
        doc.selection.CancelSelection(true, false);
        // The paste at column 0 was moved by one, so column 0 keeps its woods and the four plains
        // columns cover 1 to 4. The units shift with them.
        EXPECT_EQ(Rows(doc.map), (Rowset{"W####", "W####"}));
        EXPECT_EQ(UnitRows(doc.map), (Rowset{"..i..", "....i"}));
    }
}

TEST_F(SelectionTest, PasteAppliesTheCurrentSelectionFirst) {
    Map source = MapFromRows({"M"});
    FloatingSelection copied(source, {});
    copied.Select(0, 0, 1, 1);
    const auto payload = io::DecodeClipboardPayload(copied.EncodePayload());
    Document doc({"W###", "####"});
    doc.selection.Select(0, 0, 1, 1);
    doc.selection.BeginMove(false);
    doc.selection.MoveTo(2, 1, true);
    doc.selection.Paste(*payload, edit::PasteLayers::All, 0, 0);
    // The floating woods are stamped at (2, 1) before the new selection replaces them, and (0, 0)
    // is the sea left by their move. The pasted mountain is not on the map yet, it only floats.
    EXPECT_EQ(Rows(doc.map), (Rowset{".###", "##W#"}));
    EXPECT_EQ(doc.selection.GetX(), 0);
    EXPECT_EQ(Rows(doc.selection.GetFloating()), (Rowset{"M"}));
}

// Pasting an area this editor copied itself skips its payload: the result
// must be that of pasting the payload, for every shape and every layer.
struct AreaPasteCase {
    const char* name;
    bool shaped;      // the mask leaves out two corners of the rectangle
    bool markerCell;  // a held cell holds the record a payload has for a cell outside the area, as far as a cell can
    edit::PasteLayers layers;
};

class AreaPasteTable : public ::testing::TestWithParam<AreaPasteCase> {};

TEST_P(AreaPasteTable, IsThePasteOfItsPayload) {
    const AreaPasteCase& c = GetParam();
    edit::SelectionArea area{fixture::MakeMap({"#RR~.", "#WM~X", "##M..", "####."}), {}};
    // Units their ground refuses too, as a map from a file may hold them.
    fixture::DrawUnits(area.floating, {"r.s..", "..k..", "r...s", "....."});
    if (c.markerCell) {
        area.floating.SetBackground(4, 0, Element(codes::kNoTerrain), false);
        Grid drawn = area.floating.GetBackgroundDraw();
        drawn.At(4, 0) = Element(io::kOutsideAreaDrawn);
        area.floating.SetBackgroundDraw(drawn);
    }
    if (c.shaped) {
        area.mask.Reset(5, 4);
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j)
                if (!((i == 0 && j == 0) || (i == 4 && j == 3))) area.mask.Insert(edit::Point<int>(i, j));
    }
    const auto payload = io::DecodeClipboardPayload(area.EncodePayload());
    ASSERT_TRUE(payload);
    const Rowset sea = {"......", "......", "......", "......", "......"};
    Document viaPayload(sea), viaArea(sea);
    viaPayload.selection.Paste(*payload, c.layers, 1, 1);
    viaArea.selection.Paste(area, c.layers, 1, 1);

    const FloatingSelection& expected = viaPayload.selection;
    const FloatingSelection& actual = viaArea.selection;
    fixture::ExpectSameLayers(expected.GetFloating(), actual.GetFloating());
    EXPECT_EQ(actual.GetArea(), expected.GetArea());
    EXPECT_EQ(actual.State(), expected.State());
    EXPECT_EQ(actual.IsShaped(), expected.IsShaped());
    EXPECT_EQ(actual.HeldCells().ToVector(), expected.HeldCells().ToVector());
    viaPayload.selection.CancelSelection(true, false);
    viaArea.selection.CancelSelection(true, false);
    fixture::ExpectSameLayers(viaPayload.map, viaArea.map);
    EXPECT_EQ(viaArea.UndoPoints(), viaPayload.UndoPoints());
}

// clang-format off
const AreaPasteCase kAreaPasteCases[] = {
    {"Rectangle",             false, false, edit::PasteLayers::All},
    {"RectangleTerrain",      false, false, edit::PasteLayers::Terrain},
    {"RectangleUnits",        false, false, edit::PasteLayers::Units},
    {"Shaped",                true,  false, edit::PasteLayers::All},
    {"ShapedUnits",           true,  false, edit::PasteLayers::Units},
    {"MarkerCellInRectangle", false, true,  edit::PasteLayers::All},
    {"MarkerCellInShape",     true,  true,  edit::PasteLayers::Terrain},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(AreaPastes, AreaPasteTable, ::testing::ValuesIn(kAreaPasteCases),
                         [](const ::testing::TestParamInfo<AreaPasteCase>& testInfo) { return testInfo.param.name; });

// Lifting the whole map starts from the map's own grids; what it lifts must
// be what lifting the same rectangle of a larger map lifts.
TEST_F(SelectionTest, LiftingTheWholeMapIsLiftingTheSameRectangleOfALargerOne) {
    const Rowset rows = {"#RR~.", "#WM~.", "##M..", "X###."};
    Map map = fixture::MakeMap(rows);
    Map wider = map;
    wider.SetWidth(6, Element(codes::kSea));  // the map as if continued by sea
    for (Map* m : {&map, &wider}) {
        fixture::DrawUnits(*m, {"r.s..", "..k..", "r...s", "....."});
        // Drawn codes the lift takes from the map, and one of a large
        // extra's pieces it draws itself.
        m->SetBackgroundDraw(0, 0, Element(1));
        m->SetBackgroundDraw(0, 3, Element(90));
    }
    for (const bool shaped : {false, true}) {
        SCOPED_TRACE(shaped ? "shaped" : "rectangle");
        FloatingSelection whole(map, {});
        FloatingSelection part(wider, {});
        if (shaped) {
            // The corners and a diagonal: the bounding rectangle is the map.
            edit::Region cells(5, 4), wideCells(6, 4);
            for (const edit::Point<int> p : {edit::Point<int>(0, 0), {4, 0}, {1, 1}, {2, 2}, {0, 3}, {4, 3}}) {
                cells.Insert(p);
                wideCells.Insert(p);
            }
            ASSERT_TRUE(whole.SelectCells(cells));
            ASSERT_TRUE(part.SelectCells(wideCells));
        } else {
            ASSERT_TRUE(whole.SelectAll());
            ASSERT_TRUE(part.Select(0, 0, 5, 4));
        }
        fixture::ExpectSameLayers(part.GetFloating(), whole.GetFloating());
        EXPECT_EQ(whole.GetArea(), part.GetArea());
        EXPECT_EQ(whole.HeldCells().ToVector(), part.HeldCells().ToVector());
    }
}

// Pasted codes are not judged until the stamp; one too wide for a cell is
// held as the code no tile has, which draws as nothing and which the stamp
// refuses like any other code no tile has.
TEST_F(SelectionTest, PastedCodesTooWideForACellAreRefusedByTheStamp) {
    io::ClipboardPayload payload;
    payload.width = 3;
    payload.height = 1;
    payload.cells = {
        {70000, -5, 1 << 20}, {codes::kPlains, codes::kPlains, codes::kNoUnit}, {0x10000 + codes::kRoad, 90, -1}};
    Document doc({"WWW"}, {"i.i"});
    doc.selection.Paste(payload, edit::PasteLayers::All, 0, 0);
    const Map& floating = doc.selection.GetFloating();
    for (int x : {0, 2}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(floating.GetBackground(x, 0).GetValue(), codes::kNoTile);
        // No ground takes such a unit: the area carries no unit there.
        EXPECT_EQ(floating.GetForeground(x, 0).GetValue(), codes::kNoUnit);
    }
    EXPECT_EQ(floating.GetBackgroundDraw(0, 0).GetValue(), codes::kNoTile);
    EXPECT_FALSE(floating.GetBackgroundDraw(0, 0).Drawable());
    EXPECT_EQ(floating.GetBackgroundDraw(2, 0).GetValue(), 90);
    doc.selection.CancelSelection(true, false);
    EXPECT_EQ(Rows(doc.map), (Rowset{"W#W"}));
    EXPECT_EQ(UnitRows(doc.map), (Rowset{"..."}));
}

TEST_F(SelectionTest, FlipMovesALargeObjectWholeAndKeepsItsPieces) {
    for (const edit::FlipAxis axis : {edit::FlipAxis::Horizontal, edit::FlipAxis::Vertical}) {
        const bool horizontal = axis == edit::FlipAxis::Horizontal;
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        Map map(horizontal ? 5 : 3, horizontal ? 3 : 5);
        map.Fill(Element(0));
        PutObject(map, 940, 3, 0, 0);  // extra 904 at columns (or rows) 0 to 2
        map.SetBackground(horizontal ? 4 : 0, horizontal ? 0 : 4, Element(90), false);
        map.SetForeground(horizontal ? 4 : 0, horizontal ? 0 : 4, Element(500));
        UndoHistory history;
        FloatingSelection selection(map, {[&] { history.AddUndoPoint(map, 10); }});
        selection.Select(0, 0, map.GetWidth(), map.GetHeight());
        EXPECT_TRUE(selection.Flip(axis));
        EXPECT_EQ(history.UndoCount(), 1u);  // the lifted source area was erased
        const Map& f = selection.GetFloating();
        for (int dx = 0; dx < 3; ++dx) {
            for (int dy = 0; dy < 3; ++dy) {
                const int i = horizontal ? 2 + dx : dx;
                const int j = horizontal ? dy : 2 + dy;
                EXPECT_EQ(f.GetBackground(i, j).GetValue(), 940 + dx + 20 * dy) << dx << ", " << dy;
            }
        }
        EXPECT_EQ(f.GetBackground(0, 0).GetValue(), 90);
        EXPECT_EQ(f.GetForeground(0, 0).GetValue(), 500);
    }
}

// Uses a 3 x 2 area, so that a wrong turn or unswapped sides can't give the right drawing.
TEST_F(SelectionTest, RotateAQuarterTurn) {
    struct Case {
        edit::Turn turn;
        Rowset after;
    };
    for (const Case& turn :
         {Case{edit::Turn::Clockwise, {"RW", "P#", "#M"}}, Case{edit::Turn::CounterClockwise, {"M#", "#P", "WR"}}}) {
        const bool clockwise = turn.turn == edit::Turn::Clockwise;
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        Document doc({"W#M", "RP#"}, {"i..", "..."});
        doc.selection.Select(0, 0, 3, 2);
        EXPECT_TRUE(doc.selection.Rotate(turn.turn));
        EXPECT_EQ(doc.selection.GetWidth(), 2);
        EXPECT_EQ(doc.selection.GetHeight(), 3);
        const Map& f = doc.selection.GetFloating();
        // Clockwise, cell (x, y) goes to (1 - y, x): W from (0, 0) to (1, 0) and M from (2, 0) to
        // (1, 2). Counter-clockwise it goes to (y, 2 - x): W to (0, 2) and M to (0, 0).
        EXPECT_EQ(Rows(f), turn.after);
        // The unit turns with its cell.
        const int ux = clockwise ? 1 : 0;
        const int uy = clockwise ? 0 : 2;
        EXPECT_EQ(f.GetForeground(ux, uy).GetValue(), 500);
        EXPECT_EQ(doc.UndoPoints(), 1);
    }
}

TEST_F(SelectionTest, RotateRebuildsALargeObjectUpright) {
    Map map(4, 3);
    map.Fill(Element(0));
    PutObject(map, 907, 4, 0, 0);  // cut by the map's edge: pieces at rows 0 to 2 only
    // Must come after the 4 x 4 object, as it overwrites columns 0 to 2. What remains of the
    // larger one is its column 3, so it can no longer be lifted whole.
    PutObject(map, 940, 3, 0, 0);  // a whole 3 x 3 object over them
    FloatingSelection selection(map, {});
    selection.Select(0, 0, 4, 3);
    // Cell (x, y) goes to (2 - y, x), so the old column 3 becomes row 3, below the 3 x 3 object.
    selection.Rotate(edit::Turn::Clockwise);
    const Map& f = selection.GetFloating();
    ASSERT_EQ(f.GetWidth(), 3);
    ASSERT_EQ(f.GetHeight(), 4);
    for (int dx = 0; dx < 3; ++dx)
        for (int dy = 0; dy < 3; ++dy) EXPECT_EQ(f.GetBackground(dx, dy).GetValue(), 940 + dx + 20 * dy);
    // The cut object's pieces were lifted as plains.
    for (int dx = 0; dx < 3; ++dx) EXPECT_EQ(f.GetBackground(dx, 3).GetValue(), 0);
}

// The first call does two things: it erases the lifted source from the map, then clears the units
// in the floating copy. Units outside the rectangle stay on the map.
TEST_F(SelectionTest, DeleteUnitsClearsTheFloatingUnitsOnly) {
    Document doc({"#####", "#####", "#####"}, {"i....", ".ii..", "....i"});
    doc.selection.Select(1, 1, 2, 1);
    EXPECT_TRUE(doc.selection.DeleteUnits());
    EXPECT_EQ(doc.UndoPoints(), 1);  // the lifted source was erased
    EXPECT_EQ(UnitRows(doc.selection.GetFloating()), (Rowset{".."}));
    EXPECT_EQ(UnitRows(doc.map), (Rowset{"i....", ".....", "....i"}));
    // Still returns true although no units are left: the result tells that there is a selection,
    // not that something was removed.
    EXPECT_TRUE(doc.selection.DeleteUnits());
    EXPECT_EQ(doc.UndoPoints(), 1);  // floating now: nothing more to erase
}

TEST_F(SelectionTest, SelectAllAppliesTheCurrentSelectionFirst) {
    Document doc({"W###", "####"});
    doc.selection.Select(0, 0, 1, 1);
    doc.selection.BeginMove(false);
    doc.selection.MoveTo(3, 1, true);
    EXPECT_TRUE(doc.selection.SelectAll());
    // One undo point is from the move that erased the source, the other from SelectAll stamping
    // the floating woods.
    EXPECT_EQ(doc.UndoPoints(), 2);
    EXPECT_EQ(doc.selection.State(), SelectionState::Lifted);
    EXPECT_EQ(doc.selection.GetWidth(), 4);
    EXPECT_EQ(doc.selection.GetHeight(), 2);
    // The new selection is lifted after that stamp, so it already contains the woods at (3, 1) and
    // the sea they left at (0, 0).
    EXPECT_EQ(Rows(doc.selection.GetFloating()), (Rowset{".###", "###W"}));
}

// Covers each command with no selection present, and Select with a width of 0 or 10001, which must
// be refused without making one.
TEST_F(SelectionTest, CommandsWithoutASelectionDoNothing) {
    Document doc({"W#", "##"});
    const Map before = doc.map;
    // clang-format off
    const std::vector<std::pair<const char*, std::function<bool()>>> commands = {
        {"DeleteUnits", [&] { return doc.selection.DeleteUnits(); }},
        {"Cancel", [&] { return doc.selection.CancelSelection(true, true); }},
        {"Remove", [&] { return doc.selection.CancelSelection(false, true); }},
        {"Drop", [&] { return doc.selection.CancelSelection(false, false); }},
        {"FlipH", [&] { return doc.selection.Flip(edit::FlipAxis::Horizontal); }},
        {"FlipV", [&] { return doc.selection.Flip(edit::FlipAxis::Vertical); }},
        {"RotateCw", [&] { return doc.selection.Rotate(edit::Turn::Clockwise); }},
        {"RotateCcw", [&] { return doc.selection.Rotate(edit::Turn::CounterClockwise); }},
        {"BeginMove", [&] { return doc.selection.BeginMove(true); }},
        {"MoveTo", [&] { return doc.selection.MoveTo(1, 1, true); }},
        {"SelectNothing", [&] { return doc.selection.Select(0, 0, 0, 1); }},
        {"SelectTooWide", [&] { return doc.selection.Select(0, 0, 10001, 1); }},
    };
    // clang-format on
    for (const auto& command : commands) {
        // The commands share one document, so the trace names the one at work; a state left behind
        // by one would also show in those after it.
        SCOPED_TRACE(command.first);
        EXPECT_FALSE(command.second());
        ExpectSameMap(doc.map, before);
        EXPECT_EQ(doc.UndoPoints(), 0);
        EXPECT_TRUE(doc.selection.Changed().empty());
        EXPECT_EQ(doc.selection.State(), SelectionState::None);
    }
}

// Follows the rectangles to repaint through a whole drag. TakeChanged empties the list as it
// returns it, so each check sees only what was added since the last one.
TEST_F(SelectionTest, AMoveReportsTheOldAreaWithTwoCellsAndTheNewWithOne) {
    Document doc({"######", "#WW###", "######"});
    doc.selection.Select(1, 1, 2, 1);
    // The 2 x 1 selection at (1, 1) grown by one cell on each side gives corner (0, 0) and size 4
    // x 3.
    EXPECT_EQ(doc.selection.TakeChanged(), (std::vector<Rect>{{0, 0, 4, 3}}));
    doc.selection.BeginMove(false);
    EXPECT_FALSE(doc.selection.MoveTo(0, 0, false));
    EXPECT_TRUE(doc.selection.TakeChanged().empty());
    EXPECT_TRUE(doc.selection.MoveTo(1, 0, true));
    const std::vector<Rect> changed = doc.selection.TakeChanged();
    ASSERT_EQ(changed.size(), 3u);
    // The erase (the cells of the source and what their change redraws) ...
    EXPECT_LE(changed[0].x, 1);
    // Only a lower bound is checked, that columns 1 and 2 are covered, because the erase may also
    // redraw neighbours and report a larger area.
    EXPECT_GE(changed[0].x + changed[0].width, 3);
    // ... where it was, and where it is.
    EXPECT_EQ(changed[1], (Rect{-1, -1, 6, 5}));
    // The old place, 2 x 1 at (1, 1), grows by two cells to corner (-1, -1) and size 6 x 5; the
    // new one at (2, 1) grows by one to (1, 0) and 4 x 3. The areas are not clipped to the map,
    // hence the negative corner.
    EXPECT_EQ(changed[2], (Rect{1, 0, 4, 3}));
    // A move inside the same cell repaints nothing more.
    EXPECT_FALSE(doc.selection.MoveTo(1, 0, false));
    // The offset (1, 0) is the one already in effect, so the call returns false and adds no
    // rectangle.
    EXPECT_TRUE(doc.selection.TakeChanged().empty());
}

}  // namespace
