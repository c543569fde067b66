#pragma once
// Symmetric drawing: a placement made on one side of the map is made again at
// its mirror images, with the armies exchanged, so that a map for two or four
// armies is fair by construction.
//
// Geometry. On a W x H map cell (x, y) mirrors to
//   left and right:  (W - 1 - x, y)
//   top and bottom:  (x, H - 1 - y)
//   half turn:       (W - 1 - x, H - 1 - y)
// The two-image modes use one of these; four ways uses all three (the two
// mirror axes and, for the diagonal quarter, the half turn), also on a map
// that is not square. On an odd side the middle column or row is its own
// mirror: a cell there is placed once. A large extra is mirrored whole: its
// footprint moves to the mirrored place and keeps its pieces in their own
// arrangement (a volcano at columns 0..2 lands at W - 3 .. W - 1), as the
// selection's flip does. Drawn shapes (roads, rivers, shores, the way a
// bridge runs) are never copied: each image is placed through the tile
// setter, whose neighbour rules give it its shape at its own place.
//
// Armies. With two images (left and right, top and bottom, half turn) armies
// 0 and 1 swap and armies 2 and 3 swap. With four ways each quarter belongs
// to one army, in clockwise order around the centre from the top left:
//   top left 0, top right 1, bottom right 2, bottom left 3,
// so the left-right mirror swaps 0 and 1, 2 and 3; the top-bottom mirror
// swaps 0 and 3, 1 and 2; the half turn swaps 0 and 2, 1 and 3. Army 4,
// neutral buildings, the missile silo, terrain and extras stay as they are.
//
// One action, many places. A drawing action (a stroke, a shape, a fill, a
// stamp) places what the user drew, and each image of it that the action did
// not draw itself: where an image falls on a cell the same action drew, what
// was drawn stays; where two images fall on one cell, the first in the order
// left-right, top-bottom, half turn is placed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <unordered_map>

#include "edit/Flood.h"
#include "edit/Point.h"
#include "edit/SetElement.h"
#include "model/Element.h"
#include "model/Grid.h"
#include "model/Map.h"

namespace edit {

enum class Symmetry {
    None,
    LeftRight,
    TopBottom,
    Point,     // a half turn about the centre
    FourWays,  // both mirror axes
};

// One way of carrying a cell to an image of it.
enum class Mirror {
    Identity,
    LeftRight,
    TopBottom,
    HalfTurn,
};

// A short list of at most four items (a cell's places in a mode).
template <class T>
struct SmallList {
    std::array<T, 4> items{};
    std::size_t count = 0;

    void push_back(const T& item) { items[count++] = item; }
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const T& operator[](std::size_t i) const { return items[i]; }
    const T* begin() const { return items.data(); }
    const T* end() const { return items.data() + count; }
};

// The images a mode makes, without the identity: none, one mirror, or the
// three of four ways in the order left-right, top-bottom, half turn.
SmallList<Mirror> MirrorsOf(Symmetry mode);

// Where `mirror` carries cell (x, y) on a width x height map.
Point<int> MirrorCell(Mirror mirror, int width, int height, Point<int> cell);
// Where it carries a rectangle of cells (its mirrored cells' bounds).
Rect MirrorRect(Mirror mirror, int width, int height, const Rect& rect);

// One place of a cell: the cell and the mirror that carried it there.
struct CellImage {
    Point<int> cell;
    Mirror mirror = Mirror::Identity;
};
// The distinct places of cell (x, y) in `mode`: the cell itself first, then
// its images in mirror order; an image that falls on a place listed before
// it is left out (the middle column or row, the centre, a 1-wide map).
SmallList<CellImage> CellImages(Symmetry mode, int width, int height, int x, int y);

// The army that `army` becomes at the image `mirror` makes in `mode`.
int ExchangeArmy(int army, Symmetry mode, Mirror mirror);
// The tile as it stands at that image: a building or unit of armies 0 to 3
// takes the exchanged army; every other code is returned as it is.
Element ExchangeArmies(Element tile, Symmetry mode, Mirror mirror);

// The cell that receives the image of `tile` placed at (x, y). For a single
// cell tile it is the mirrored cell; a large extra (its icon, or one of its
// pieces) goes where its whole footprint lands mirrored, at the same offset
// in the footprint.
Point<int> PlaceOfImage(Mirror mirror, int width, int height, int x, int y, Element tile);

// The cells a placement of `tile` at (x, y) covers: the n x n footprint of a
// large extra's icon (whose cell holds the piece at offset (1, 1)), else the
// cell.
Rect FootprintOf(int x, int y, Element tile);

// One placement of an action in a mode: where, what and by which mirror.
struct ImagePlacement {
    Point<int> cell;
    Element tile;
    Mirror mirror = Mirror::Identity;
};
// What placing `tile` at (x, y) stands for in `mode` on a width x height
// map: the placement itself first, then its images with exchanged armies. An
// image whose footprint overlaps one listed before it is left out: a cell on
// the axis is placed once, and a large extra whose mirror would overlap it
// stays only where it was drawn.
SmallList<ImagePlacement> PlacementsOf(Symmetry mode, int width, int height, int x, int y, Element tile);

// Mirrors the tiles of a piece of map in place: every unit and every size-1
// background tile goes to its mirrored cell, and a large extra moves whole to
// its mirrored place keeping its pieces (a piece whose place would lie
// outside the piece, from an object cut at its edge, writes nothing and the
// cell keeps what it held). With an army exchange the buildings and units
// take the armies of the image `mirror` makes in `mode`; `mirror` Identity
// changes nothing.
void MirrorTiles(Grid& background, Grid& units, Mirror mirror);
void MirrorTiles(Grid& background, Grid& units, Mirror mirror, Symmetry exchange);

// The placements of one action made one at a time (a pencil stroke): it
// remembers the cells the action drew and the images it placed, so that each
// new placement follows the rules of "One action, many places" above.
class MirroredAction {
public:
    // A new action begins: nothing drawn yet.
    void Clear() { m_cells.clear(); }
    // Places `tile` at (x, y) through `setter`, then its images in `mode`
    // (PlacementsOf) that fall on no cell the action drew or gave an image
    // before. Returns what the placement at (x, y) returned.
    bool PlaceWithImages(TileSetter& setter, Symmetry mode, int x, int y, Element tile, Placement how = {});

private:
    std::unordered_map<std::uint64_t, bool> m_cells;  // cell -> drawn (true) or an image (false)
};

namespace detail {
inline bool Holds(const Region& cells, Point<int> cell) { return cells.Contains(cell); }
inline bool Holds(const std::set<Point<int>>& cells, Point<int> cell) { return cells.count(cell) != 0; }
template <class Fn>
void ForEachCell(const Region& cells, Fn&& fn) {
    cells.ForEach(fn);
}
template <class Fn>
void ForEachCell(const std::set<Point<int>>& cells, Fn&& fn) {
    for (const Point<int>& cell : cells) fn(cell.x, cell.y);
}
// Whether the image of `placement` is one the action leaves out: it falls on
// a drawn cell, or an earlier mirror carries a drawn cell there.
template <class Cells>
bool LeftOut(const Cells& cells, const SmallList<Mirror>& mirrors, const ImagePlacement& placement, int width,
             int height) {
    if (Holds(cells, placement.cell)) return true;
    for (const Mirror earlier : mirrors) {
        if (earlier == placement.mirror) break;
        if (Holds(cells, MirrorCell(earlier, width, height, placement.cell))) return true;
    }
    return false;
}
}  // namespace detail

// A run of placements made at once (a shape, the paint bucket's region):
// `tile` on every cell of `cells` (a Region or a set of cells) in their
// order, then the images in `mode` of every cell that the run did not draw
// itself, all as one bulk edit of the setter's map. Without a mode it is
// TileSetter::PlaceEach.
template <class Cells>
void PlaceEachWithImages(TileSetter& setter, Symmetry mode, const Cells& cells, Element tile, Placement how = {}) {
    Map& map = setter.GetMap();
    const Map::BulkEdit bulk(map);
    setter.PlaceEach(cells, tile, how);
    const SmallList<Mirror> mirrors = MirrorsOf(mode);
    if (mirrors.empty()) return;
    const int width = map.GetWidth();
    const int height = map.GetHeight();
    if (tile.GetSize() > 1) {
        // A large extra: its footprints must not overlap (PlacementsOf).
        detail::ForEachCell(cells, [&](int x, int y) {
            const SmallList<ImagePlacement> placements = PlacementsOf(mode, width, height, x, y, tile);
            for (std::size_t k = 1; k < placements.size(); ++k) {
                const ImagePlacement& image = placements[k];
                if (detail::LeftOut(cells, mirrors, image, width, height)) continue;
                setter.Place(image.cell.x, image.cell.y, image.tile, how);
            }
        });
        return;
    }
    // One pass per mirror: a run may cover a whole large map.
    for (const Mirror mirror : mirrors) {
        const Element image = ExchangeArmies(tile, mode, mirror);
        detail::ForEachCell(cells, [&](int x, int y) {
            if (!ProgressStep()) return;
            const ImagePlacement placement{MirrorCell(mirror, width, height, {x, y}), image, mirror};
            if (detail::LeftOut(cells, mirrors, placement, width, height)) return;
            setter.Place(placement.cell.x, placement.cell.y, image, how);
        });
    }
}

}  // namespace edit
