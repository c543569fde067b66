#pragma once
// The cells covered by the line, rectangle and filled rectangle tools, and the
// pure decisions of the left press. Shapes are computed from the drag start
// and the drag current position in unscrolled canvas pixels (16 pixels per
// cell); every division of a pixel coordinate by 16 truncates toward zero, so
// pixels -15..15 all fall into cell 0.

#include <set>

#include "edit/Point.h"
#include "model/Element.h"

namespace edit {

// An ordered set of cells, iterated column by column, each column top to bottom.
using CellSet = std::set<Point<int>>;

// The drawing tools.
enum class Tool : int {
    Pencil,
    Line,
    Square,
    FilledSquare,
    PaintBucket,
    Selection,
};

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

// Whether a left press with this tool and current tile is refused (the canvas
// rings the bell and starts no drag): large extras can only be placed with the
// pencil, so the line, square, filled square and paint bucket refuse a tile
// whose size is above 1.
bool RefusesTile(Tool tool, Element tile);

// The smallest cell rectangle holding every cell of a non-empty set (the
// selection tool selects the bounds of its outline preview).
CellRect CellBounds(const CellSet& cells);

// Incremental previews. When the preview is rebuilt, the cells of the old
// preview whose 16 x 32 strips are repainted: those that left the preview,
// or every old cell on the release and for the selection outline.
CellSet PreviewErased(const CellSet& old, const CellSet& now, bool release, bool selection);

// Whether a cell of the new preview is drawn again: it is new, or a repaint
// may have removed its picture: the repaint of the strip of a cell that left
// the preview (`repainted` holds the cells above erased ones), or the styled
// cursor's erase step around the previous pointer position (unscrolled
// pixels), which covers the column band [x - 32, x + 64] and the row band
// [y - 32, y + 64].
bool PreviewRedraws(Point<int> cell, const CellSet& old, const CellSet& repainted, Point<int> previousPointer);

}  // namespace edit
