#include "edit/Shapes.h"

#include <algorithm>

#include "model/Map.h"
#include "model/Refusal.h"
#include "model/TileNames.h"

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

Phrase WhyRefusesPlacementPhrase(const Map& map, Tool tool, Element tile, int x, int y) {
    if (tool == Tool::Pencil) {
        const Refusal refusal = map.WhyRefused(x, y, tile, false);
        if (refusal != Refusal::None) return RefusalPhrase(refusal, tile, map.GetBackground(x, y));
    }
    if (RefusesTile(tool, tile)) return BDS_TEXT("This tile can only be placed with the pencil");
    return Phrase();
}

std::string WhyRefusesPlacement(const Map& map, Tool tool, Element tile, int x, int y) {
    return WhyRefusesPlacementPhrase(map, tool, tile, x, y).English();
}

Phrase CellDescriptionPhrase(const Map& map, int x, int y) {
    if (!map.Contains(x, y)) return Phrase();
    const Phrase ground = tile::NamePhrase(map.GetBackground(x, y));
    const Element unit = map.GetForeground(x, y);
    if (!unit.IsUnitNonEmpty()) return ground;
    return {BDS_TEXT("%s on %s"), {tile::NamePhrase(unit), ground}};
}

std::string CellDescription(const Map& map, int x, int y) { return CellDescriptionPhrase(map, x, y).English(); }

Phrase PointerCellPhrase(const Map& map, Tool tool, Element tile, int x, int y) {
    const Phrase cell = CellDescriptionPhrase(map, x, y);
    if (cell.English().empty()) return Phrase();
    const Phrase why = WhyRefusesPlacementPhrase(map, tool, tile, x, y);
    if (why.empty()) return cell;
    return {BDS_TEXT("%s - %s"), {cell, why}};
}

std::string PointerCellText(const Map& map, Tool tool, Element tile, int x, int y) {
    return PointerCellPhrase(map, tool, tile, x, y).English();
}

Rect CellBounds(const CellSet& cells) {
    // The set is ordered by x first, so its ends give the columns, while the rows need a scan. An
    // empty set has no begin() to read. Cells (2, 5) and (4, 3) give {2, 3, 3, 3}.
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
