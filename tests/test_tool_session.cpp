// The drawing tools through the tool session, without a window: pointer
// values in, the document's map, its undo history and what the canvas is
// asked to show out.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "doc/Document.h"
#include "layout/Drag.h"
#include "model/Map.h"
#include "test_edit_fixture.h"
#include "tool/ToolSession.h"
#include "tool/ToolTable.h"

namespace {

using edit::Tool;
using edit_test::MapFromRows;
using edit_test::Rows;
using Kind = tool::Pointer::Kind;
using P = edit::Point<int>;
using Cells = std::set<P>;

// The map pixel of the centre of a cell.
P Centre(int x, int y) { return P(16 * x + 8, 16 * y + 8); }

P Shifted(P pixel, int dx, int dy) { return P(pixel.x + dx, pixel.y + dy); }

using fixture::ChangedCells;

Map Sea(int width, int height) {
    Map map(width, height);
    map.Fill(Element(codes::kSea));
    return map;
}

// The keys held with a pointer event.
struct Keys {
    bool ctrl = false;
    bool shift = false;
    bool space = false;
};

class ToolSessionTest : public ::testing::Test {
protected:
    // One event at map pixel `at`, the previous one's position remembered as
    // the canvas does.
    tool::Feedback Send(Kind kind, P at, bool leftHeld, Keys keys = {}) {
        tool::Pointer p;
        p.kind = kind;
        p.pixel = at;
        p.previousPixel = m_last;
        p.leftHeld = leftHeld;
        p.ctrl = keys.ctrl;
        p.shift = keys.shift;
        p.spaceHeld = keys.space;
        p.current = current;
        m_last = at;
        return session.Handle(document, p);
    }
    tool::Feedback Press(P at, Keys keys = {}) { return Send(Kind::Press, at, true, keys); }
    tool::Feedback Move(P at, Keys keys = {}) { return Send(Kind::Motion, at, true, keys); }
    tool::Feedback Release(P at, Keys keys = {}) { return Send(Kind::Release, at, false, keys); }

    // A left-button drag from `from` through `via` to `to`, released at `to`.
    void Drag(P from, const std::vector<P>& via, P to) {
        Press(from);
        for (const P& p : via) Move(p);
        Move(to);
        Release(to);
    }

    std::size_t UndoCount() const { return document.GetHistory().UndoCount(); }
    const Map& GetMap() const { return document.GetMap(); }

    doc::Document document{Sea(30, 20), [] { return 100; }};
    tool::ToolSession session;
    Element current{codes::kPlains};

private:
    P m_last{0, 0};
};

TEST_F(ToolSessionTest, APencilStrokeGivesOneUndoPointEvenOverItsOwnTile) {
    session.SetTool(Tool::Pencil);
    // Ten cells of row 3, then the same ten again.
    for (std::size_t stroke = 1; stroke <= 2; ++stroke) {
        std::vector<P> via;
        for (int x = 3; x < 11; ++x) via.push_back(Centre(x, 3));
        Drag(Centre(2, 3), via, Centre(11, 3));
        EXPECT_EQ(stroke, UndoCount());
        EXPECT_FALSE(session.Dragging());
    }
    Cells row;
    for (int x = 2; x <= 11; ++x) row.insert({x, 3});
    EXPECT_EQ(row, ChangedCells(Sea(30, 20), GetMap()));
}

TEST_F(ToolSessionTest, ThePencilPutsThePaletteTileOnTheMap) {
    ASSERT_EQ(60, GetMap().GetBackground(1, 1).GetValue());
    Press({16 + 5, 16 + 5});
    Move({32 + 5, 16 + 5});
    Release({32 + 5, 16 + 5});
    EXPECT_EQ(0, GetMap().GetBackground(1, 1).GetValue());
    EXPECT_EQ(0, GetMap().GetBackground(2, 1).GetValue());
    EXPECT_TRUE(GetMap().IsDirty());
    EXPECT_EQ(1u, UndoCount()) << "one undo point per stroke";
    EXPECT_FALSE(session.Dragging());
}

TEST_F(ToolSessionTest, ThePencilStepsTheVariantWithCtrlAndKeepsHeadquartersWithShift) {
    current = Element(codes::kRoad);
    document.PlaceTile(4, 4, current);
    const Element first = GetMap().GetBackground(4, 4);
    Press(Centre(4, 4), {true, false});
    Release(Centre(4, 4), {true, false});
    EXPECT_EQ(first.GetNext(), GetMap().GetBackground(4, 4));

    current = Element(codes::kHeadquarters);
    document.PlaceTile(1, 1, current);
    Press(Centre(6, 6), {false, true});
    Release(Centre(6, 6), {false, true});
    EXPECT_EQ(current, GetMap().GetBackground(1, 1)) << "Shift keeps the army's other HQ";
    Press(Centre(8, 8));
    Release(Centre(8, 8));
    EXPECT_EQ(Element(codes::kPlains), GetMap().GetBackground(1, 1));
    EXPECT_EQ(Element(codes::kPlains), GetMap().GetBackground(6, 6));
}

TEST_F(ToolSessionTest, ShapesArePlacedOnReleaseWithOneUndoPoint) {
    struct Case {
        const char* name;
        Tool tool;
        P from;
        std::vector<P> via;
        P to;
        Cells placed;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"line pressed and released in place", Tool::Line, P(37, 21), {}, P(37, 21), {{2, 1}}},
        {"horizontal line", Tool::Line, Centre(1, 2), {Centre(3, 2)}, Centre(6, 2),
         {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}},
        // From pixel (0, 0) to the centre of cell (3, 1): a chain without gaps.
        {"diagonal line", Tool::Line, P(0, 0), {Centre(1, 0), Centre(2, 1)}, Centre(3, 1),
         {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}}},
        {"line drawn backwards", Tool::Line, Centre(4, 4), {}, Centre(1, 4), {{1, 4}, {2, 4}, {3, 4}, {4, 4}}},
        {"square", Tool::Square, Centre(2, 2), {Centre(3, 3), Centre(5, 6)}, Centre(4, 5),
         {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {4, 3}, {2, 4}, {4, 4}, {2, 5}, {3, 5}, {4, 5}}},
        {"filled square", Tool::FilledSquare, Centre(2, 2), {Centre(3, 3)}, Centre(4, 5),
         {{2, 2}, {3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}, {2, 4}, {3, 4}, {4, 4}, {2, 5}, {3, 5}, {4, 5}}},
        {"filled square dragged up and left", Tool::FilledSquare, Centre(3, 3), {}, Centre(2, 2),
         {{2, 2}, {3, 2}, {2, 3}, {3, 3}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document.Reset(Sea(30, 20));
        session.SetTool(c.tool);
        Send(Kind::Motion, c.from, false);  // the previous pointer position
        const Map before = GetMap();
        Press(c.from);
        for (const P& p : c.via) Move(p);
        Move(c.to);
        EXPECT_TRUE(ChangedCells(before, GetMap()).empty()) << "nothing is placed while dragging";
        EXPECT_EQ(0u, UndoCount());
        Release(c.to);
        EXPECT_EQ(c.placed, ChangedCells(before, GetMap()));
        EXPECT_EQ(1u, UndoCount());
        EXPECT_FALSE(session.Dragging());
    }
}

// The preview the canvas draws while a shape is dragged: the cells that are
// new, and the strips of the cells that left it wiped first.
TEST_F(ToolSessionTest, AShapePreviewDrawsItsNewCellsAndWipesTheOnesThatLeft) {
    current = Element(codes::kWoods);
    session.SetTool(Tool::FilledSquare);
    Send(Kind::Motion, Centre(2, 2), false);
    Press(Centre(2, 2));
    tool::Feedback show = Move(Centre(4, 3));
    EXPECT_TRUE(show.drawPreview);
    EXPECT_TRUE(show.repaintNow);
    EXPECT_EQ(current, show.tile);
    EXPECT_EQ((std::vector<P>{{2, 2}, {2, 3}, {3, 2}, {3, 3}, {4, 2}, {4, 3}}), show.drawn);
    EXPECT_TRUE(show.wiped.empty());

    // Within the same cell nothing is built again, and no cell leaves.
    show = Move(Shifted(Centre(4, 3), 3, 2));
    EXPECT_FALSE(show.repaintNow);
    EXPECT_TRUE(show.wiped.empty());

    // Shrinking: the cells that left are wiped.
    show = Move(Centre(3, 3));
    EXPECT_EQ((std::vector<P>{{4, 2}, {4, 3}}), show.wiped);
    EXPECT_EQ((Cells{{2, 2}, {2, 3}, {3, 2}, {3, 3}}), session.Preview());
    EXPECT_FALSE(show.outline);

    // The release wipes the whole preview and places it.
    show = Release(Centre(3, 3));
    EXPECT_EQ((std::vector<P>{{2, 2}, {2, 3}, {3, 2}, {3, 3}}), show.wiped);
    EXPECT_FALSE(show.drawPreview);
    EXPECT_EQ(Element(codes::kWoods), GetMap().GetBackground(3, 3));
}

TEST_F(ToolSessionTest, AnInterruptedDragRingsTheBellAndPlacesNothing) {
    struct Case {
        const char* name;
        Tool tool;
        Kind end;  // the event that interrupts the drag
        P at;
        bool leftHeld;
        bool wholeView;  // the whole view is repainted (the release was not seen)
    };
    // clang-format off
    const Case cases[] = {
        {"square dragged out of the canvas", Tool::Square, Kind::Leave, P(-3, 60), true, false},
        {"line dragged out of the canvas", Tool::Line, Kind::Leave, P(60, -3), true, false},
        {"selection dragged out of the canvas", Tool::Selection, Kind::Leave, P(60, -3), true, false},
        {"filled square released outside", Tool::FilledSquare, Kind::Motion, Centre(5, 5), false, true},
        {"line released outside", Tool::Line, Kind::Other, Centre(6, 1), false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.SetTool(c.tool);
        const Map before = GetMap();
        Press(Centre(2, 2));
        Move(Centre(4, 4));
        ASSERT_TRUE(session.Dragging());
        ASSERT_FALSE(session.Preview().empty());
        const tool::Feedback show = Send(c.end, c.at, c.leftHeld);
        EXPECT_TRUE(show.bell);
        EXPECT_EQ(c.wholeView, show.repaintAll);
        if (!c.wholeView) {
            EXPECT_EQ(session.Preview().size(), show.wiped.size()) << "the preview is wiped";
        }
        EXPECT_FALSE(session.Dragging());
        // The release the canvas sees afterwards places nothing either.
        Release(Centre(4, 4));
        EXPECT_TRUE(ChangedCells(before, GetMap()).empty());
        EXPECT_EQ(0u, UndoCount());
        EXPECT_FALSE(document.GetSelection().Exists());
    }
}

TEST_F(ToolSessionTest, LosingTheFocusEndsADragWithoutChangingTheMap) {
    const Map before = GetMap();
    // A line dragged from (1, 1) to (3, 1), still held.
    session.SetTool(Tool::Line);
    Press({16 + 8, 16 + 8});
    Move({48 + 8, 16 + 8});
    ASSERT_TRUE(session.Dragging());
    ASSERT_FALSE(session.Preview().empty());
    const tool::Feedback show = session.Cancel();
    EXPECT_FALSE(session.Dragging());
    EXPECT_EQ((std::vector<P>{{1, 1}, {2, 1}, {3, 1}}), show.wiped);
    EXPECT_FALSE(show.bell);
    EXPECT_EQ(before.GetBackground(), GetMap().GetBackground());
    EXPECT_EQ(before.GetForeground(), GetMap().GetForeground());
    EXPECT_TRUE(session.Cancel().wiped.empty()) << "no drag, nothing to wipe";
}

TEST_F(ToolSessionTest, ThePencilAndTheBucketGoOnOutsideTheCanvas) {
    session.SetTool(Tool::Pencil);
    Press(Centre(1, 1));
    const tool::Feedback left = Send(Kind::Leave, {-3, Centre(1, 1).y}, true);
    EXPECT_FALSE(left.bell);
    EXPECT_TRUE(session.Dragging()) << "leaving does not end a pencil stroke";
    Send(Kind::Other, Centre(2, 1), true);  // back in
    Release(Centre(2, 1));
    EXPECT_EQ(0, GetMap().GetBackground(1, 1).GetValue());
    EXPECT_EQ(0, GetMap().GetBackground(2, 1).GetValue());
    EXPECT_EQ(1u, UndoCount());

    // The bucket filled at its press; leaving afterwards rings nothing.
    document.Reset(Sea(30, 20));
    session.SetTool(Tool::PaintBucket);
    current = Element(codes::kWoods);
    Press(Centre(1, 1));
    EXPECT_FALSE(Send(Kind::Leave, {-3, 20}, true).bell);
    EXPECT_TRUE(session.Dragging());
    Release(Centre(1, 1));
    EXPECT_EQ(Element(codes::kWoods), GetMap().GetBackground(29, 19));
    EXPECT_EQ(1u, UndoCount());
}

TEST_F(ToolSessionTest, ALargeExtraIsRefusedByEveryToolButThePencil) {
    const Element large(986);
    ASSERT_GT(large.GetSize(), 1);
    current = large;
    document.Reset(MapFromRows(std::vector<std::string>(20, std::string(30, '#'))));
    for (Tool tool : {Tool::Line, Tool::Square, Tool::FilledSquare, Tool::PaintBucket}) {
        SCOPED_TRACE(static_cast<int>(tool));
        session.SetTool(tool);
        const Map before = GetMap();
        const tool::Feedback press = Press(Centre(5, 5));
        EXPECT_TRUE(press.bell);
        EXPECT_FALSE(session.Dragging());
        Move(Centre(9, 8));
        EXPECT_TRUE(session.Preview().empty()) << "no preview is drawn";
        Release(Centre(9, 8));
        EXPECT_TRUE(ChangedCells(before, GetMap()).empty());
        EXPECT_EQ(0u, UndoCount());
        EXPECT_TRUE(session.CursorAt(GetMap(), {5, 5}, large).refused);
    }
    // The pencil places it, centred on the clicked cell.
    session.SetTool(Tool::Pencil);
    const Map before = GetMap();
    EXPECT_FALSE(Press(Centre(5, 5)).bell);
    Release(Centre(5, 5));
    const Cells changed = ChangedCells(before, GetMap());
    EXPECT_EQ(static_cast<std::size_t>(large.GetSize() * large.GetSize()), changed.size());
    EXPECT_TRUE(changed.count({4, 4}));
    EXPECT_EQ(1u, UndoCount());
    EXPECT_TRUE(session.CursorAt(GetMap(), {5, 5}, large).framesPiece);
}

TEST_F(ToolSessionTest, TheBucketFillsTheClickedRegionAtThePress) {
    document.Reset(MapFromRows({
        "..#...",
        "..#...",
        "..####",
        "..#...",
    }));
    session.SetTool(Tool::PaintBucket);
    current = Element(codes::kWoods);
    const tool::Feedback show = Press(Centre(4, 0));
    EXPECT_TRUE(show.repaintNow);
    EXPECT_EQ((std::vector<std::string>{"..#WWW", "..#WWW", "..####", "..#..."}), Rows(GetMap()));
    EXPECT_EQ(1u, UndoCount()) << "taken at the press";
    Move(Centre(0, 0));
    Release(Centre(0, 0));
    EXPECT_EQ((std::vector<std::string>{"..#WWW", "..#WWW", "..####", "..#..."}), Rows(GetMap()));
    EXPECT_EQ(1u, UndoCount());
}

TEST_F(ToolSessionTest, AUnitAsTheTileShowsTheUnitLayerAgainExceptForTheSelectingTools) {
    current = Element(codes::kRifleman);
    for (const tool::ToolRow* row = tool::ToolRows(); row != tool::ToolRows() + tool::ToolCount(); ++row) {
        SCOPED_TRACE(row->name);
        session.SetTool(row->tool);
        EXPECT_EQ(row->tool != Tool::Selection && row->tool != Tool::MagicWand, Press(Centre(1, 1)).showUnits);
        Release(Centre(1, 1));
    }
    current = Element(codes::kPlains);
    session.SetTool(Tool::Pencil);
    EXPECT_FALSE(Press(Centre(1, 1)).showUnits);
}

TEST_F(ToolSessionTest, ASelectionDragSelectsTheDraggedRectangle) {
    session.SetTool(Tool::Selection);
    // A press and release in place selects nothing.
    Press(Centre(2, 2));
    Release(Centre(2, 2));
    EXPECT_FALSE(document.GetSelection().Exists());

    const Map before = GetMap();
    Press(Centre(5, 4));
    const tool::Feedback show = Move(Centre(3, 3));
    ASSERT_TRUE(show.outline);
    EXPECT_EQ(Rect({3, 3, 3, 2}), *show.outline) << "the outline follows the drag";
    EXPECT_TRUE(show.drawn.empty());
    Move(Centre(2, 2));
    Release(Centre(2, 2));
    ASSERT_TRUE(document.GetSelection().Exists());
    EXPECT_EQ(Rect({2, 2, 4, 3}), document.GetSelection().GetArea());
    EXPECT_TRUE(ChangedCells(before, GetMap()).empty());
    EXPECT_EQ(0u, UndoCount());

    // A drag ending one pixel from its press, within the cell, selects it.
    document.ChangeSelection([](edit::FloatingSelection& s) { return s.CancelSelection(false, false); });
    Press(Centre(7, 7));
    Move(Shifted(Centre(7, 7), 1, 0));
    Release(Shifted(Centre(7, 7), 1, 0));
    ASSERT_TRUE(document.GetSelection().Exists());
    EXPECT_EQ(Rect({7, 7, 1, 1}), document.GetSelection().GetArea());
}

TEST_F(ToolSessionTest, ALiftedSelectionMovesByWholeCellsAndErasesItsSourceAtTheFirstMove) {
    document.Reset(MapFromRows({
        "......",
        ".WW...",
        ".WW...",
        "......",
    }));
    session.SetTool(Tool::Selection);
    Drag(Centre(1, 1), {}, Centre(2, 2));
    ASSERT_EQ(Rect({1, 1, 2, 2}), document.GetSelection().GetArea());
    // Pressed inside and moved one cell right: the source is erased with an
    // undo point, the selection follows.
    Press(Centre(1, 1));
    Move(Shifted(Centre(1, 1), 5, 0));
    EXPECT_EQ(0u, UndoCount()) << "still within the press cell";
    const tool::Feedback show = Move(Centre(2, 1));
    EXPECT_TRUE(show.repaintNow);
    Release(Centre(2, 1));
    EXPECT_EQ(Rect({2, 1, 2, 2}), document.GetSelection().GetArea());
    EXPECT_EQ((std::vector<std::string>{"......", "......", "......", "......"}), Rows(GetMap()));
    EXPECT_EQ(1u, UndoCount());
    // A press outside stamps it where it floats and starts a new outline.
    Press(Centre(5, 3));
    EXPECT_FALSE(document.GetSelection().Exists());
    EXPECT_EQ((std::vector<std::string>{"......", "..WW..", "..WW..", "......"}), Rows(GetMap()));
    EXPECT_EQ(2u, UndoCount());
    Release(Centre(5, 3));
}

TEST_F(ToolSessionTest, ACtrlPressInsideTheSelectionLeavesACopyBehind) {
    document.Reset(MapFromRows({
        "......",
        ".W....",
        "......",
    }));
    session.SetTool(Tool::Selection);
    Drag(Centre(1, 1), {}, Shifted(Centre(1, 1), 1, 1));
    ASSERT_TRUE(document.GetSelection().Exists());
    Press(Centre(1, 1), {true, false});
    Move(Centre(3, 1), {true, false});
    Release(Centre(3, 1), {true, false});
    document.ChangeSelection([](edit::FloatingSelection& s) { return s.CancelSelection(true, false); });
    EXPECT_EQ((std::vector<std::string>{"......", ".W.W..", "......"}), Rows(GetMap()));
}

// A stamp keeps the army's other HQ where Shift is held at its press.
TEST_F(ToolSessionTest, ShiftAtTheStampingPressKeepsTheOtherHeadquarters) {
    const Element hq(codes::kHeadquarters);
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift);
        document.Reset(MapFromRows({"#0#", "###", "###"}));
        session.SetTool(Tool::Selection);
        Drag(Centre(1, 0), {}, Shifted(Centre(1, 0), 1, 1));
        // A copy stamped at the Ctrl press, then the moved one by a press
        // outside it.
        Press(Centre(1, 0), {true, shift});
        Move(Centre(1, 2), {true, shift});
        Release(Centre(1, 2), {true, shift});
        Press(Centre(2, 0), {false, shift});
        Release(Centre(2, 0), {false, shift});
        EXPECT_EQ(hq, GetMap().GetBackground(1, 2));
        EXPECT_EQ(shift ? hq : Element(codes::kPlains), GetMap().GetBackground(1, 0));
    }
}

TEST_F(ToolSessionTest, SpaceHeldAtThePressPansTheViewInsteadOfDrawing) {
    session.SetTool(Tool::Pencil);
    const Map before = GetMap();
    EXPECT_EQ(tool::Pan::Starts, Press(Centre(3, 3), {false, false, true}).pan);
    EXPECT_TRUE(session.Panning());
    EXPECT_FALSE(session.Dragging());
    EXPECT_EQ(tool::Pan::Moves, Move(Centre(6, 6)).pan);
    EXPECT_EQ(tool::Pan::Holds, Send(Kind::Other, Centre(6, 6), true).pan);
    EXPECT_EQ(tool::Pan::Ends, Release(Centre(6, 6)).pan);
    EXPECT_FALSE(session.Panning());
    EXPECT_EQ(tool::Pan::None, Move(Centre(7, 7)).pan);
    EXPECT_TRUE(ChangedCells(before, GetMap()).empty());
    EXPECT_EQ(0u, UndoCount());

    // Space pressed during a drag does not take it over.
    Press(Centre(1, 1));
    EXPECT_EQ(tool::Pan::None, Send(Kind::Press, Centre(2, 1), true, {false, false, true}).pan);
    Release(Centre(2, 1));
    // A lost mouse ends the panning.
    Press(Centre(1, 1), {false, false, true});
    session.PanLost();
    EXPECT_FALSE(session.Panning());
}

TEST_F(ToolSessionTest, TheStyledCursorShowsWhereThePencilIsRefused) {
    current = Element(codes::kRifleman);
    session.SetTool(Tool::Pencil);
    EXPECT_TRUE(session.CursorAt(GetMap(), {1, 1}, current).refused) << "a rifleman cannot stand on sea";
    EXPECT_TRUE(session.CursorAt(GetMap(), {1, 1}, current).framesPiece);
    session.SetTool(Tool::Line);
    EXPECT_FALSE(session.CursorAt(GetMap(), {1, 1}, current).refused) << "the line refuses only large extras";
    EXPECT_FALSE(session.CursorAt(GetMap(), {1, 1}, current).framesPiece);
}

TEST_F(ToolSessionTest, TheWandSelectsConnectedCellsOfTheClickedKind) {
    document.Reset(MapFromRows({
        "##..W#",
        "#...#W",
        "###.##",
        "W##..#",
    }));
    session.SetTool(Tool::MagicWand);
    const Map before = GetMap();
    const tool::Feedback show = Press(Centre(2, 0));
    Release(Centre(2, 0));
    EXPECT_TRUE(show.repaintNow);
    const edit::FloatingSelection& selection = document.GetSelection();
    ASSERT_TRUE(selection.Exists());
    EXPECT_EQ(Rect({1, 0, 4, 4}), selection.GetArea());
    EXPECT_EQ(8u, selection.HeldCount()) << "the lake and nothing else";
    EXPECT_FALSE(selection.Holds(1, 0));
    EXPECT_TRUE(ChangedCells(before, GetMap()).empty());
    EXPECT_EQ(0u, UndoCount());

    // Ctrl: every woods of the map; Shift adds to the selection.
    Press(Centre(4, 0), {true, false});
    Release(Centre(4, 0), {true, false});
    EXPECT_EQ(3u, selection.HeldCount());
    EXPECT_TRUE(selection.Holds(0, 3));
    Press(Centre(0, 0), {false, true});
    Release(Centre(0, 0), {false, true});
    EXPECT_EQ(3u + 8u, selection.HeldCount()) << "the plains of the left side joined";
    EXPECT_FALSE(selection.Holds(4, 2)) << "plains not connected to the click";
    EXPECT_TRUE(selection.Holds(5, 1));

    // Dragging a held cell moves the selection by whole cells.
    Press(Centre(2, 0));
    Press(Centre(4, 0));
    Release(Centre(4, 0));
    ASSERT_TRUE(selection.Holds(4, 0));
    Press(Centre(4, 0));
    Move(Centre(4, 1));
    Release(Centre(4, 1));
    EXPECT_EQ(1, selection.GetY());
}

TEST_F(ToolSessionTest, TheWandJudgesUnitsWhenTheTileIsAUnit) {
    document.Reset(MapFromRows({"####", "####"}));
    Map map = GetMap();
    map.SetForeground(0, 0, Element(codes::kRifleman));
    map.SetForeground(1, 0, Element(codes::kRifleman));
    map.SetForeground(3, 1, Element(codes::kRifleman));
    document.Reset(map);
    session.SetTool(Tool::MagicWand);
    current = Element(codes::kLightTank);
    Press(Centre(0, 0));
    Release(Centre(0, 0));
    EXPECT_EQ(2u, document.GetSelection().HeldCount());
    current = Element(codes::kPlains);
    Press(Centre(3, 0), {true, false});
    Release(Centre(3, 0), {true, false});
    EXPECT_EQ(8u, document.GetSelection().HeldCount()) << "every plains cell";
}

TEST(ToolTable, EveryToolHasOneRowAndOneKey) {
    std::set<char> keys;
    std::set<Tool> tools;
    for (const tool::ToolRow* row = tool::ToolRows(); row != tool::ToolRows() + tool::ToolCount(); ++row) {
        EXPECT_TRUE(keys.insert(row->key).second) << row->key;
        EXPECT_TRUE(tools.insert(row->tool).second) << row->name;
        EXPECT_EQ(row->tool, tool::ToolOfKey(row->key));
        EXPECT_EQ(row, &tool::RowOf(row->tool));
    }
    EXPECT_EQ(7u, tools.size());
    EXPECT_FALSE(tool::ToolOfKey('X'));
    EXPECT_FALSE(tool::ToolOfKey('p')) << "upper-case key codes only";
    EXPECT_EQ("P pencil, L line, R square, F filled square, B paint bucket, S selection, W magic wand",
              tool::ToolKeysText());
}

}  // namespace
