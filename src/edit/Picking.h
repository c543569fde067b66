#pragma once
// What the right button and the wheel choose in the palette. Both only read
// the map; the canvas hands the answer to the palette page.

#include <optional>

#include "model/Element.h"

class Map;

namespace edit {

// The palette pages' places in the notebook (PaletteKind's order).
enum PalettePageIndex : int {
    kPageTerrain = 0,  // terrain and buildings
    kPageUnit = 1,
    kPageExtra = 2,
};

// A tile to make current on a palette page.
struct PaletteChoice {
    int page = kPageTerrain;
    Element tile;

    friend bool operator==(const PaletteChoice& a, const PaletteChoice& b) {
        return a.page == b.page && a.tile == b.tile;
    }
};

// The right-button pick at cell (x, y) while `current` is the current tile.
// A background tile as current picks the cell's background: terrain or a
// building on the terrain page, an extra on the extra page. Any other current
// tile picks the cell's unit (no unit included) on the unit page. Nothing when
// the picked code belongs to none of those families. Outside the map the cell
// reads as sea without a unit.
std::optional<PaletteChoice> PickTile(const Map& map, int x, int y, Element current);

// The wheel's army change of the current tile for a wheel rotation: a
// negative rotation is step -1, a positive one step +1, and the army moves to
// army - step.
//  - A building other than the missile silo 350: armies wrap between 0 and 5
//    (neutral); an HQ skips neutral, wrapping between 0 and 4. The result is
//    for the terrain page.
//  - A unit (not no unit): armies wrap between 0 and 4. The result is for the
//    unit page.
// Nothing for a zero rotation and for any other tile.
std::optional<PaletteChoice> WheelArmy(Element current, int rotation);

}  // namespace edit
