#pragma once
// Edits of many cells chosen by what they hold: the cells of the same tile
// as a given one (the magic wand, select same tile), replacing every tile of
// one kind by another, and exchanging two armies' buildings and units. Each
// works on the whole map or on a region of its cells (a selection), and
// every change goes through the tile setter, so the drawn shapes follow and
// the placement rules refuse what they refuse.

#include <cstddef>
#include <vector>

#include "edit/Flood.h"
#include "edit/SetElement.h"
#include "model/Element.h"
#include "model/Map.h"
#include "model/Refusal.h"
#include "model/Translatable.h"

namespace edit {

// The layer a comparison of tiles looks at: the background (terrain,
// buildings, extras) or the units.
enum class TileLayer { Background, Units };

// Whether two tiles count as the same: terrain by its base kind (every bend
// of a river is river), every other tile by its code.
bool SameTile(Element a, Element b);

// The cells holding the same tile as cell (x, y) on `layer`: with wholeMap
// every such cell of the map, else those connected to (x, y) through edges.
// A region of the map's size, empty when (x, y) lies outside the map.
Region SameTileCells(const Map& map, int x, int y, TileLayer layer, bool wholeMap);

// What a replace looks for and puts in its place. With anyArmy a building or
// unit matches every army's tile of its kind and the replacement takes the
// army of the cell it goes to.
struct ReplaceRule {
    Element find;
    Element with;
    bool anyArmy = false;

    // The tile a cell holding `tile` (on the layer of `find`) is to get, or
    // the tile itself when it does not match or would not change.
    Element For(Element tile) const;
};

// The tiles a replace can find or put: every tile of the palette's pages,
// each once (the terrain and buildings, the units of every army with no unit,
// the extras).
std::vector<Element> ReplaceableTiles();
// The place of `tile` in `tiles`: its code, else a tile of its kind, else 0.
int ReplaceableIndex(const std::vector<Element>& tiles, Element tile);

// The counts of a replace or an exchange of armies: the cells that were to
// change, those that did, and those the placement rules refused, with the
// first refusal's reason and tile for the message.
struct EditCounts {
    std::size_t matched = 0;
    std::size_t changed = 0;
    std::size_t refused = 0;
    Refusal firstRefusal = Refusal::None;
    Element refusedTile;
    Element refusedGround;
};

// The cells that a replace would change, in `scope` (a region of the map's
// size) or the whole map when scope is null.
std::size_t CountReplace(const Map& map, const Region* scope, const ReplaceRule& rule);
// Replaces through `setter`; refused cells are left as they are and counted.
EditCounts ReplaceTiles(TileSetter& setter, const Region* scope, const ReplaceRule& rule);

// The tile as it stands after armies a and b exchange: a building or unit of
// army a takes army b and the other way round; every other tile is returned.
Element SwapArmy(Element tile, int a, int b);
// Exchanges armies a and b (0 .. 4) in scope or on the whole map through
// `setter`. Each HQ and lab takes the other army without removing any: with
// both armies' HQs in scope each army keeps exactly one.
EditCounts SwapArmies(TileSetter& setter, const Region* scope, int a, int b);

// The sentence of a replace's or a fill's outcome: "312 cells replaced, 4
// refused: a tank cannot stand on sea". `done` is "filled", "replaced" or
// "changed"; the phrase is the sentence for the windows to show in the
// user's language.
Phrase CountsPhrase(const EditCounts& counts, const char* done);
std::string CountsText(const EditCounts& counts, const char* done);

}  // namespace edit
