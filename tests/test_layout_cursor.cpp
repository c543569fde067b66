// Where the styled cursor is drawn and what its erase step repaints.

#include <gtest/gtest.h>

#include "layout/Cursor.h"

using layout::CursorRects;
using layout::StyledCursorRects;
using P = edit::Point<int>;

namespace {

bool Inside(const ::Rect& inner, const ::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

// At 16 pixels per cell: the frames of the misc sheet around the cell (one
// pixel beyond it) or around the large extra's footprint, and the erase
// rectangles 49 x 33, 64 x 48 and 64 x 64 from the cell's corner.
TEST(StyledCursor, RectanglesAtSixteenPixelsPerCell) {
    const P cell(160, 96);
    const struct {
        int frameCells, tileSize;
        ::Rect frame, erase;
    } cases[] = {
        {1, 1, {159, 95, 18, 18}, {159, 95, 49, 33}},
        {3, 3, {144, 80, 48, 48}, {144, 80, 64, 48}},
        {4, 4, {144, 80, 64, 64}, {144, 80, 64, 64}},
        // A large extra with another tool than the pencil: the small frame,
        // the erase of the large one.
        {1, 3, {159, 95, 18, 18}, {144, 80, 64, 48}},
        {1, 4, {159, 95, 18, 18}, {144, 80, 64, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameCells << " " << c.tileSize);
        const CursorRects r = StyledCursorRects(cell, 16, {170, 101}, 32, c.frameCells, c.tileSize);
        EXPECT_EQ(c.frame, r.frame);
        EXPECT_EQ(c.erase, r.erase);
        EXPECT_EQ((::Rect{170, 101, 32, 16}), r.pointer);
    }
}

// Whatever the cell size, the erase rectangle covers every frame a tile of
// that size may get and the widest icon wherever the pointer lies in the
// cell, so moving the pointer leaves nothing behind.
TEST(StyledCursor, TheEraseCoversEveryDrawingForTheCell) {
    for (int cellSize : {4, 8, 16, 32, 48, 64}) {
        for (int tileSize : {1, 3, 4}) {
            const P cell(7 * cellSize, 5 * cellSize);
            const ::Rect erase = StyledCursorRects(cell, cellSize, cell, 32, tileSize, tileSize).erase;
            for (int frameCells : {1, tileSize}) {
                for (const P pointer : {cell, P(cell.x + cellSize - 1, cell.y + cellSize - 1)}) {
                    const CursorRects r = StyledCursorRects(cell, cellSize, pointer, 32, frameCells, tileSize);
                    EXPECT_EQ(erase, r.erase);
                    EXPECT_TRUE(Inside(r.frame, erase)) << cellSize << " " << tileSize << " " << frameCells;
                    EXPECT_TRUE(Inside(r.pointer, erase)) << cellSize << " " << tileSize;
                }
            }
            // The frame surrounds the cell.
            const ::Rect frame = StyledCursorRects(cell, cellSize, cell, 16, 1, 1).frame;
            EXPECT_TRUE(Inside({cell.x - 1, cell.y - 1, cellSize + 2, cellSize + 2}, frame)) << cellSize;
        }
    }
}
