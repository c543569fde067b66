#include "layout/Drag.h"

#include <algorithm>
#include <cstdlib>

namespace layout {

namespace {

// Pixel coordinates become cells by a division truncating toward zero, which
// is what C++ integer division does.
int ToCell(int pixel) { return pixel / kCell; }

// The other coordinate of a line point: start + trunc(offset / d * otherD),
// the quotient taken first, all in double precision.
int LineCoordinate(int start, int offset, int d, int otherD) {
    if (d == 0) return start;
    const double value = static_cast<double>(offset) / static_cast<double>(d) * static_cast<double>(otherD);
    return start + static_cast<int>(value);  // the conversion truncates toward zero
}

}  // namespace

Point<int> DragSteps(Point<int> start, Point<int> current) {
    return Point<int>(start.x <= current.x ? 1 : -1, current.y >= start.y ? 1 : -1);
}

Point<int> PixelToCell(Point<int> pixel) { return Point<int>(ToCell(pixel.x), ToCell(pixel.y)); }

CellSet LineCells(Point<int> start, Point<int> current) {
    CellSet cells;
    const Point<int> step = DragSteps(start, current);
    const int dx = current.x - start.x;
    const int dy = current.y - start.y;
    // Column pass: one point per pixel column.
    for (int px = start.x;; px += step.x) {
        const int py = LineCoordinate(start.y, px - start.x, dx, dy);
        cells.insert(Point<int>(ToCell(px), ToCell(py)));
        if (px == current.x) break;
    }
    // Row pass: one point per pixel row.
    for (int py = start.y;; py += step.y) {
        const int px = LineCoordinate(start.x, py - start.y, dy, dx);
        cells.insert(Point<int>(ToCell(px), ToCell(py)));
        if (py == current.y) break;
    }
    return cells;
}

std::vector<Point<int>> StrokeCells(Point<int> previous, Point<int> current) {
    const Point<int> from = PixelToCell(previous);
    const Point<int> to = PixelToCell(current);
    if (from == to) return {to};
    const CellSet line = LineCells(previous, current);
    std::vector<Point<int>> cells(line.begin(), line.end());
    // The line is a chain that moves away from its first cell at every step,
    // so the distance from that cell gives the order of crossing.
    const auto distance = [&](const Point<int>& c) { return std::abs(c.x - from.x) + std::abs(c.y - from.y); };
    std::stable_sort(cells.begin(), cells.end(),
                     [&](const Point<int>& a, const Point<int>& b) { return distance(a) < distance(b); });
    cells.erase(std::remove(cells.begin(), cells.end(), from), cells.end());
    // The pointer's cell comes last even when another cell lies as far away.
    cells.erase(std::remove(cells.begin(), cells.end(), to), cells.end());
    cells.push_back(to);
    return cells;
}

CellSet RectangleCells(Point<int> start, Point<int> current) {
    CellSet cells;
    const Point<int> step = DragSteps(start, current);
    const Point<int> s = PixelToCell(start);
    const Point<int> c = PixelToCell(current);
    // Truncation keeps the order of the pixels, so each range runs the way
    // its step goes and ends at its far cell.
    for (int x = s.x;; x += step.x) {
        cells.insert(Point<int>(x, s.y));
        cells.insert(Point<int>(x, c.y));
        if (x == c.x) break;
    }
    for (int y = s.y;; y += step.y) {
        cells.insert(Point<int>(s.x, y));
        cells.insert(Point<int>(c.x, y));
        if (y == c.y) break;
    }
    return cells;
}

CellSet FilledRectangleCells(Point<int> start, Point<int> current) {
    CellSet cells;
    const Point<int> step = DragSteps(start, current);
    const Point<int> s = PixelToCell(start);
    const Point<int> c = PixelToCell(current);
    for (int x = s.x;; x += step.x) {
        for (int y = s.y;; y += step.y) {
            cells.insert(cells.end(), Point<int>(x, y));
            if (y == c.y) break;
        }
        if (x == c.x) break;
    }
    return cells;
}

CellSet ShapeCells(Tool tool, Point<int> start, Point<int> current) {
    switch (tool) {
        case Tool::Line: return LineCells(start, current);
        case Tool::Square:
        case Tool::Selection: return RectangleCells(start, current);
        case Tool::FilledSquare: return FilledRectangleCells(start, current);
        default: return CellSet();
    }
}

CellSet PreviewErased(const CellSet& old, const CellSet& now, bool release, bool selection) {
    if (release || selection) return old;
    CellSet erased;
    for (const Point<int>& c : old)
        if (!now.count(c)) erased.insert(c);
    return erased;
}

bool PreviewRedraws(Point<int> cell, const CellSet& old, const CellSet& repainted, Point<int> previousPointer,
                    int reach) {
    if (!old.count(cell) || repainted.count(cell)) return true;
    const int px = previousPointer.x, py = previousPointer.y;
    const int x = kCell * cell.x, y = kCell * cell.y;
    return (x >= px - 2 * kCell && x <= px + reach) || (y >= py - 2 * kCell && y <= py + reach);
}

int CursorReach(int cellPixels) {
    // The frame of a large extra one cell right of the pointer's cell, the
    // pointer's own cell, and the widest icon in window pixels.
    constexpr int kIconWidth = 2 * kCell;
    return 2 * kCell + (kIconWidth * kCell + cellPixels - 1) / cellPixels;
}

}  // namespace layout
