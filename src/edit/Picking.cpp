/*
 * Turns a right-click or a wheel turn into a palette page and tile, keeping no state. The current
 * tile steers both functions: its layer decides which map layer is read, its family how armies
 * wrap.
 */
#include "edit/Picking.h"

#include "model/Map.h"

namespace edit {

std::optional<PaletteChoice> PickTile(const Map& map, int x, int y, Element current) {
    // With a background tile current, a unit standing on the cell is ignored.
    if (current.IsBackground()) {
        const Element b = map.GetBackground(x, y);
        if (b.IsTerrain() || b.IsBuilding()) return PaletteChoice{kPageTerrain, b};
        if (b.IsExtra()) return PaletteChoice{kPageExtra, b};
        return std::nullopt;
    }
    const Element f = map.GetForeground(x, y);
    if (f.IsUnit()) return PaletteChoice{kPageUnit, f};
    return std::nullopt;
}

std::optional<PaletteChoice> WheelArmy(Element current, int rotation) {
    if (rotation == 0) return std::nullopt;
    // Only the sign counts: rotations of 120 and 360 both move one army, so one wrap check per end
    // is enough.
    const int step = rotation < 0 ? -1 : 1;
    if (current.IsBuilding() && current != codes::kMissileSilo) {
        int army = current.GetArmy() - step;
        if (current.Simplify() == codes::kHeadquarters) {
            // An HQ has no neutral form: that code is the missile silo.
            if (army < 0) army = 4;
            if (army > 4) army = 0;
        } else {
            // A positive rotation at army 0 gives -1, which becomes neutral 5; a negative one from
            // there gives 6 and returns to 0.
            if (army < 0) army = codes::kNeutral;
            if (army > codes::kNeutral) army = 0;
        }
        return PaletteChoice{kPageTerrain, current.ChangeArmy(army, Element())};
    }
    if (current.IsUnitNonEmpty()) {
        int army = current.GetArmy() - step;
        if (army < 0) army = 4;
        if (army > 4) army = 0;
        return PaletteChoice{kPageUnit, current.ChangeArmy(army, Element())};
    }
    return std::nullopt;
}

}  // namespace edit
