#pragma once
// Where the canvas's styled cursor lies: a frame around the cell under the
// pointer (or around the 3 x 3 or 4 x 4 cells a large extra covers) and a
// pointer icon with its top-left at the pointer. The same rectangles serve
// to draw the cursor and to erase it again. Window pixels.

#include "edit/Point.h"
#include "model/Rect.h"

namespace layout {

using edit::Point;

struct CursorRects {
    ::Rect frame;    // where the frame is drawn
    ::Rect pointer;  // where the pointer icon is drawn
    ::Rect erase;    // everything a cursor of this cell and tile size may cover
};

// The pointer icons are 16 pixels high and at most 32 wide.
constexpr int kCursorIconWidth = 32;
constexpr int kCursorIconHeight = 16;

// The cursor for the cell whose top-left window pixel is `cell`, with cells
// `cellSize` pixels a side, the pointer at `pointer` and an icon
// `iconWidth` pixels wide. The frame surrounds `frameCells` x `frameCells`
// cells (1, 3 or 4), starting one cell up and left for the large ones; the
// one-cell frame reaches one pixel beyond the cell on every side at 16 pixels
// per cell (and in proportion above). The erase rectangle covers the frame
// of a tile of size `tileSize`, which the pencil draws, and the widest icon
// anywhere in the cell.
CursorRects StyledCursorRects(Point<int> cell, int cellSize, Point<int> pointer, int iconWidth, int frameCells,
                              int tileSize);

}  // namespace layout
