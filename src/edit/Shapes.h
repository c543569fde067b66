#pragma once
// The drawing tools and the decisions about cells that do not depend on
// where the pointer is: which tiles a tool refuses, the bounds of a set of
// cells. The cells a drag covers are computed from pointer positions in
// layout/Drag.h.

#include <set>
#include <string>

#include "edit/Point.h"
#include "model/Element.h"
#include "model/Rect.h"
#include "model/Translatable.h"

class Map;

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
    MagicWand,  // selects the cells of the same tile
};

// Whether a left press with this tool and current tile is refused (no drag
// starts): large extras can only be placed with the pencil, so the line,
// square, filled square and paint bucket refuse a tile whose size is above 1.
bool RefusesTile(Tool tool, Element tile);

// Whether the tile is refused with this tool at cell (x, y) of the map, as
// the styled cursor shows it: the pencil where the placement rules refuse
// the tile, and any tool that refuses the tile wherever it is.
bool RefusesPlacement(const Map& map, Tool tool, Element tile, int x, int y);

// Why RefusesPlacement refuses, as a sentence for the map maker ("A tank
// cannot stand on sea"); empty where it does not refuse. The phrases here
// are the texts for the windows to show in the user's language.
Phrase WhyRefusesPlacementPhrase(const Map& map, Tool tool, Element tile, int x, int y);
std::string WhyRefusesPlacement(const Map& map, Tool tool, Element tile, int x, int y);

// What lies at cell (x, y) of the map, by the tiles' names: the ground, and
// the unit standing on it ("Woods", "Vantor tank on Plains"); empty outside
// the map.
Phrase CellDescriptionPhrase(const Map& map, int x, int y);
std::string CellDescription(const Map& map, int x, int y);

// The status bar's words for the cell under the pointer: its description,
// and where the tool refuses the tile there, " - " and why ("Sea - A tank
// cannot stand on sea"); empty outside the map.
Phrase PointerCellPhrase(const Map& map, Tool tool, Element tile, int x, int y);
std::string PointerCellText(const Map& map, Tool tool, Element tile, int x, int y);

// The smallest cell rectangle holding every cell of a non-empty set (the
// selection tool selects the bounds of its outline preview).
Rect CellBounds(const CellSet& cells);

}  // namespace edit
