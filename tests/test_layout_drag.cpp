// Cells of the line, rectangle and filled rectangle drags, and the redraws
// of their previews.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "layout/Drag.h"

using edit::CellSet;
using edit::Point;
using P = edit::Point<int>;

namespace {

// Whether every cell of the set can be reached from every other through
// cells of the set that touch by a side or a corner.
bool Connected(const CellSet& cells) {
    if (cells.empty()) return true;
    CellSet seen = {*cells.begin()};
    std::vector<P> work = {*cells.begin()};
    while (!work.empty()) {
        const P c = work.back();
        work.pop_back();
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const P n(c.x + dx, c.y + dy);
                if (cells.count(n) && seen.insert(n).second) work.push_back(n);
            }
        }
    }
    return seen.size() == cells.size();
}

TEST(Drag, PixelsToCellsTruncateTowardZero) {
    EXPECT_EQ(layout::PixelToCell(P(15, 16)), P(0, 1));
    EXPECT_EQ(layout::PixelToCell(P(-15, -16)), P(0, -1));
    EXPECT_EQ(layout::PixelToCell(P(-17, 31)), P(-1, 1));
}

TEST(Drag, DragSteps) {
    EXPECT_EQ(layout::DragSteps(P(5, 5), P(5, 5)), P(1, 1));
    EXPECT_EQ(layout::DragSteps(P(5, 5), P(4, 6)), P(-1, 1));
    EXPECT_EQ(layout::DragSteps(P(5, 5), P(6, 4)), P(1, -1));
}

struct LineCase {
    const char* name;
    P start;
    P current;
    std::vector<P> cells;
};

class LineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTable, Cells) {
    const LineCase& c = GetParam();
    const CellSet cells = layout::LineCells(c.start, c.current);
    EXPECT_EQ(std::vector<P>(cells.begin(), cells.end()), c.cells);
}

INSTANTIATE_TEST_SUITE_P(
    Drag, LineTable,
    ::testing::Values(LineCase{"PressAndReleaseInPlace", P(37, 21), P(37, 21), {P(2, 1)}},
                      LineCase{"Horizontal", P(3, 20), P(70, 27), {P(0, 1), P(1, 1), P(2, 1), P(3, 1), P(4, 1)}},
                      LineCase{"VerticalUpwards", P(8, 40), P(8, 0), {P(0, 0), P(0, 1), P(0, 2)}},
                      // From (0, 0) to the centre of cell (3, 1).
                      LineCase{"DiagonalChain", P(0, 0), P(56, 24), {P(0, 0), P(1, 0), P(2, 0), P(2, 1), P(3, 1)}},
                      LineCase{
                          "DiagonalChainBackwards", P(56, 24), P(0, 0), {P(0, 0), P(1, 0), P(2, 0), P(2, 1), P(3, 1)}},
                      // The quotient is taken first: 16 / 49 * 49 is just below 16 in double
                      // precision and truncates to 15, so both side cells join the chain.
                      LineCase{"QuotientFirstInDoublePrecision",
                               P(0, 0),
                               P(49, 49),
                               {P(0, 0), P(0, 1), P(1, 0), P(1, 1), P(1, 2), P(2, 1), P(2, 2), P(3, 3)}},
                      // Pixels left of or above the canvas fall into cell 0 down to -15.
                      LineCase{"OutOfTheCanvas", P(-20, 5), P(40, -30), {P(-1, 0), P(0, 0), P(1, -1), P(2, -1)}}),
    [](const ::testing::TestParamInfo<LineCase>& testInfo) { return testInfo.param.name; });

TEST(Drag, LinesHaveNoGapsAtAnySlope) {
    const P start(100, 90);
    for (int dx = -70; dx <= 70; dx += 7) {
        for (int dy = -70; dy <= 70; dy += 5) {
            const CellSet cells = layout::LineCells(start, P(start.x + dx, start.y + dy));
            EXPECT_TRUE(Connected(cells)) << dx << ", " << dy;
            EXPECT_TRUE(cells.count(layout::PixelToCell(start)));
            EXPECT_TRUE(cells.count(layout::PixelToCell(P(start.x + dx, start.y + dy))));
        }
    }
}

TEST(Drag, SquareOutlineAndFilled) {
    // From cell (2, 2) to cell (4, 5).
    const P start(2 * 16 + 3, 2 * 16 + 9);
    const P current(4 * 16 + 15, 5 * 16);
    const CellSet outline = layout::RectangleCells(start, current);
    EXPECT_EQ(outline.size(), 10u);
    EXPECT_EQ(outline,
              (CellSet{P(2, 2), P(3, 2), P(4, 2), P(2, 5), P(3, 5), P(4, 5), P(2, 3), P(2, 4), P(4, 3), P(4, 4)}));
    const CellSet filled = layout::FilledRectangleCells(start, current);
    EXPECT_EQ(filled.size(), 12u);
    for (int x = 2; x <= 4; ++x) {
        for (int y = 2; y <= 5; ++y) EXPECT_TRUE(filled.count(P(x, y)));
    }
    // Dragged the other way round, the same cells.
    EXPECT_EQ(layout::RectangleCells(current, start), outline);
    EXPECT_EQ(layout::FilledRectangleCells(current, start), filled);
    EXPECT_EQ(layout::FilledRectangleCells(P(current.x, start.y), P(start.x, current.y)), filled);
}

TEST(Drag, DegenerateRectangles) {
    EXPECT_EQ(layout::RectangleCells(P(5, 5), P(5, 5)), (CellSet{P(0, 0)}));
    EXPECT_EQ(layout::FilledRectangleCells(P(5, 5), P(5, 5)), (CellSet{P(0, 0)}));
    EXPECT_EQ(layout::RectangleCells(P(0, 0), P(47, 0)), (CellSet{P(0, 0), P(1, 0), P(2, 0)}));
    EXPECT_EQ(layout::RectangleCells(P(0, 0), P(16, 16)), (CellSet{P(0, 0), P(0, 1), P(1, 0), P(1, 1)}));
    // A drag out of the canvas reaches negative cells; the map skips them.
    EXPECT_EQ(layout::FilledRectangleCells(P(3, 3), P(-17, -17)).size(), 4u);
}

TEST(Drag, ShapeForEachMode) {
    const P s(0, 0), c(40, 40);
    EXPECT_EQ(layout::ShapeCells(edit::Tool::Line, s, c), layout::LineCells(s, c));
    EXPECT_EQ(layout::ShapeCells(edit::Tool::Square, s, c), layout::RectangleCells(s, c));
    EXPECT_EQ(layout::ShapeCells(edit::Tool::Selection, s, c), layout::RectangleCells(s, c));
    EXPECT_EQ(layout::ShapeCells(edit::Tool::FilledSquare, s, c), layout::FilledRectangleCells(s, c));
    EXPECT_TRUE(layout::ShapeCells(edit::Tool::Pencil, s, c).empty());
    EXPECT_TRUE(layout::ShapeCells(edit::Tool::PaintBucket, s, c).empty());
}

}  // namespace

TEST(Drag, PreviewErasesOnlyCellsThatLeftIt) {
    const CellSet old = {P(0, 0), P(1, 0), P(2, 0)};
    const CellSet now = {P(0, 0), P(1, 0), P(1, 1)};
    EXPECT_EQ(layout::PreviewErased(old, now, false, false), (CellSet{P(2, 0)}));
    // On the release every old cell is repainted; so is the selection outline
    // at every rebuild, since it is drawn as one rectangle.
    EXPECT_EQ(layout::PreviewErased(old, now, true, false), old);
    EXPECT_EQ(layout::PreviewErased(old, now, false, true), old);
}

TEST(Drag, PreviewRedrawsNewAndDamagedCells) {
    const CellSet old = {P(10, 10), P(11, 10), P(20, 20)};
    const CellSet repainted = {P(11, 10)};
    const P farPointer(0, 0);  // its bands are the columns and rows 0..64 pixels
    struct Case {
        P cell;
        P pointer;
        bool redrawn;
        // clang-format off
    } cases[] = {
        {P(12, 10), farPointer, true},     // new in the preview
        {P(11, 10), farPointer, true},     // under a repainted strip
        {P(10, 10), farPointer, false},    // untouched old cell
        {P(20, 20), P(320, 900), true},    // in the pointer's column band
        {P(20, 20), P(900, 352), true},    // in the pointer's row band (y 320 <= 352 + 64)
        {P(20, 20), P(900, 900), false},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(layout::PreviewRedraws(c.cell, old, repainted, c.pointer), c.redrawn)
            << c.cell.x << "," << c.cell.y << " pointer " << c.pointer.x << "," << c.pointer.y;
    }
}

TEST(Drag, TheSelectionOutlineBoundsTheDraggedCells) {
    // The outline dragged from cell (5, 5) to cell (2, 3) selects the 4 x 3
    // rectangle with origin (2, 3).
    const Rect bounds = edit::CellBounds(layout::RectangleCells(P(5 * 16 + 3, 5 * 16 + 3), P(2 * 16, 3 * 16)));
    EXPECT_EQ(bounds, (Rect{2, 3, 4, 3}));
}

TEST(Drag, AStrokeStepGivesTheCrossedCellsInOrder) {
    struct Case {
        const char* name;
        P previous;
        P current;
        std::vector<P> cells;
    };
    // clang-format off
    const Case cases[] = {
        {"within one cell", P(20, 20), P(30, 25), {P(1, 1)}},
        {"three cells right", P(8, 8), P(56, 8), {P(1, 0), P(2, 0), P(3, 0)}},
        {"three cells left", P(56, 8), P(8, 8), {P(2, 0), P(1, 0), P(0, 0)}},
        {"diagonal chain backwards", P(56, 24), P(0, 0), {P(2, 1), P(2, 0), P(1, 0), P(0, 0)}},
        {"up", P(8, 60), P(8, 8), {P(0, 2), P(0, 1), P(0, 0)}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.cells, layout::StrokeCells(c.previous, c.current));
    }
    // Every step of a long stroke joins the cell before it.
    const P start(100, 90);
    for (int dx = -70; dx <= 70; dx += 7) {
        for (int dy = -70; dy <= 70; dy += 5) {
            const P current(start.x + dx, start.y + dy);
            const std::vector<P> cells = layout::StrokeCells(start, current);
            ASSERT_FALSE(cells.empty());
            EXPECT_EQ(layout::PixelToCell(current), cells.back()) << dx << ", " << dy;
            P last = layout::PixelToCell(start);
            for (const P& cell : cells) {
                EXPECT_LE(std::abs(cell.x - last.x) + std::abs(cell.y - last.y), 2) << dx << ", " << dy;
                last = cell;
            }
        }
    }
}
