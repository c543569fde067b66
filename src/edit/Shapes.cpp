#include "edit/Shapes.h"

#include <algorithm>

#include "model/Map.h"

namespace edit {

bool RefusesTile(Tool tool, Element tile) {
    switch (tool) {
        case Tool::Line:
        case Tool::Square:
        case Tool::FilledSquare:
        case Tool::PaintBucket: return tile.GetSize() > 1;
        default: return false;
    }
}

bool RefusesPlacement(const Map& map, Tool tool, Element tile, int x, int y) {
    if (tool == Tool::Pencil && !map.AllowPlacement(x, y, tile, false)) return true;
    return RefusesTile(tool, tile);
}

CellRect CellBounds(const CellSet& cells) {
    const int left = cells.begin()->x;
    const int right = cells.rbegin()->x;
    int top = cells.begin()->y, bottom = top;
    for (const Point<int>& c : cells) {
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace edit
