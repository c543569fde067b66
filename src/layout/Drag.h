#pragma once
// The cells a drag of the line, rectangle and filled rectangle tools covers,
// and which cells of a drawn preview need drawing again. Drags are given by
// the start and current pointer positions in unscrolled canvas pixels (16
// pixels per cell); every division of a pixel coordinate by 16 truncates
// toward zero, so pixels -15..15 all fall into cell 0.

#include <vector>

#include "edit/Point.h"
#include "edit/Shapes.h"
#include "model/CellSize.h"

namespace layout {

using edit::CellSet;
using edit::Point;
using edit::Tool;

// Drag direction steps: x is +1 when start.x <= current.x, else -1; y is +1
// when current.y >= start.y, else -1.
Point<int> DragSteps(Point<int> start, Point<int> current);

// Cell of an unscrolled pixel position (each coordinate divided by 16,
// truncated toward zero).
Point<int> PixelToCell(Point<int> pixel);

// The line from start to current, in unscrolled pixels. The union of a column
// pass (one point per pixel column from start.x through current.x) and a row
// pass (one point per pixel row from start.y through current.y); each point's
// other coordinate is start + trunc(offset / d * other d) computed in double
// precision (quotient first), or the start coordinate when d is 0. A press and
// release at one point gives the start cell; the chain has no gaps at any slope.
CellSet LineCells(Point<int> start, Point<int> current);

// The cells a pencil stroke places when the pointer moves from `previous` to
// `current` (unscrolled pixels): the cells of the line between them in the
// order the pointer crossed them, without the cell of `previous`, which the
// stroke already placed (a move within one cell gives that cell again).
std::vector<Point<int>> StrokeCells(Point<int> previous, Point<int> current);

// The outline of the cell rectangle spanned by the cells of start and current
// (unscrolled pixels): the two rows sY and cY across sX..cX, then the two
// columns sX and cX across sY..cY.
CellSet RectangleCells(Point<int> start, Point<int> current);

// Every cell of the rectangle spanned by the cells of start and current.
CellSet FilledRectangleCells(Point<int> start, Point<int> current);

// The preview of a drag for a tool: the line for Line, the outline for
// Square and Selection, the filled rectangle for FilledSquare, nothing for
// any other tool. (For the selection tool the
// canvas asks only while no selection exists and the drag has moved.)
CellSet ShapeCells(Tool tool, Point<int> start, Point<int> current);

// Incremental previews. When the preview is rebuilt, the cells of the old
// preview whose 16 x 32 strips are repainted: those that left the preview,
// or every old cell on the release and for the selection outline.
CellSet PreviewErased(const CellSet& old, const CellSet& now, bool release, bool selection);

// Whether a cell of the new preview is drawn again: it is new, or a repaint
// may have removed its picture: the repaint of the strip of a cell that left
// the preview (`repainted` holds the cells above erased ones), or the styled
// cursor's erase step around the previous pointer position (map pixels),
// which lies within the column band [x - 32, x + reach] and the row band
// [y - 32, y + reach]; at 16 pixels per cell the reach is 64.
constexpr int kCursorReach = 64;
bool PreviewRedraws(Point<int> cell, const CellSet& old, const CellSet& repainted, Point<int> previousPointer,
                    int reach = kCursorReach);
// How far right of and below the pointer the styled cursor's erase step
// reaches, in map pixels, with cells of `cellPixels` window pixels: its icon
// keeps its size in window pixels whatever the zoom.
int CursorReach(int cellPixels);

}  // namespace layout
