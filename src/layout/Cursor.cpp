#include "layout/Cursor.h"

#include <algorithm>

namespace layout {

namespace {

::Rect Frame(Point<int> cell, int cellSize, int cells) {
    if (cells == 3 || cells == 4) return {cell.x - cellSize, cell.y - cellSize, cells * cellSize, cells * cellSize};
    const int border = std::max(1, cellSize / 16);
    return {cell.x - border, cell.y - border, cellSize + 2 * border, cellSize + 2 * border};
}

}  // namespace

CursorRects StyledCursorRects(Point<int> cell, int cellSize, Point<int> pointer, int iconWidth, int frameCells,
                              int tileSize) {
    CursorRects rects;
    rects.frame = Frame(cell, cellSize, frameCells);
    rects.pointer = {pointer.x, pointer.y, iconWidth, kCursorIconHeight};
    // The pointer may lie anywhere in its cell: the icon farthest right and
    // down starts one cell on.
    const ::Rect farIcon{cell.x + cellSize, cell.y + cellSize, kCursorIconWidth, kCursorIconHeight};
    rects.erase = Union(Frame(cell, cellSize, tileSize), farIcon);
    return rects;
}

}  // namespace layout
