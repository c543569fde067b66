#pragma once
// Putting one tile on the map with every neighbour adjustment the terrain
// rules call for. Every tool, the floating selection and the erase operations
// place their tiles through the tile setter (TileSetter::Place).
//
// What a placement does for tile t at cell (x, y), with B0 and F0 the
// background and unit there before the call ("set" below is
// Map::SetBackground(cell, code, true): refused placements change nothing and
// the steps go on; "place" is a nested placement (cell, code) with no flags):
//
//  Background tiles:
//   1. t equals B0 and no nextVariant: nothing (returns false).
//   2. nextVariant, t terrain of B0's kind: t becomes the next variant after B0.
//   3. set t; when refused, nothing more (returns false).
//   4. report the 5 x 5 cells around the cell.
//   5. a unit that may no longer stand there is removed.
//   6. t exactly 2 (bridge): over a river the river is restored and the bridge
//      crosses it (2 when the river runs north or south of it, else 32); over
//      water the cell becomes sea and the bridge is oriented by its neighbours
//      (land N or S: 32; land W or E: 2; a 32 N or S: 32; a 2 W or E: 2; any
//      bridge N or S: 32; else 2).
//   7. road over a river or bridge: river, then a bridge is placed (step 6).
//   8. B0 a pipe: neighbouring seams W, E, N, S that no longer fit become pipe.
//   9. neighbouring shoals W, NW, N, NE, E, SE, S, SW that no longer fit
//      become sea.
//  10. t a reef: land in the 3 x 3 block becomes sea.
//  11. t land: reefs in the 3 x 3 block become sea.
//  12. t an HQ or lab and no keepOtherHeadquarters: every other HQ and lab of the same army
//      becomes plains (one scan of the whole map).
//  13. sea-bound extras (1046) in the 3 x 3 block that no longer fit are
//      replaced by the large extra 986 on the same footprint.
//  14. B0 a piece of a large extra: the whole footprint returns to the
//      object's ground (sea or plains), then t is set again; the footprint is
//      reported.
//  15. t the icon of a large extra: its pieces are placed on the footprint
//      whose offset (1, 1) is the cell.
//  16. returns true.
//  Unit tiles (units, no unit, the eraser): when t differs from F0 and
//  Map::SetForeground accepts it, the cell is reported and true returned.
//  Anything else: false.
//
// Nested placements run the whole procedure for their own cell, so
// adjustments cascade. The cascade runs on an explicit stack, not on the call
// stack: a chain of thousands of sea-bound extras turning one another into
// land cannot overflow it.

#include <vector>

#include "edit/Flood.h"
#include "edit/Point.h"
#include "model/Element.h"
#include "model/Map.h"
#include "model/Progress.h"
#include "model/Rect.h"

namespace edit {

// How one placement treats what is already on the map. The canvas sets these
// from the keys held while drawing.
struct Placement {
    // A terrain tile of the kind already on the cell steps the cell to the
    // kind's next variant instead (an equal tile is then placed again).
    bool nextVariant = false;
    // A new HQ or lab leaves the army's other HQs and labs standing.
    bool keepOtherHeadquarters = false;
};

// A rectangle of cells that a change may have redrawn. The rectangles
// reported are exactly:
//   a background change at (x, y):        (x - 2, y - 2, 5, 5), the cells
//                                          whose drawn variants may follow it;
//   an overwritten large extra with the   (x - ox, y - oy, n, n), the n x n
//   cell at offset (ox, oy), side n:       footprint;
//   a unit change at (x, y):               (x, y, 1, 1).
// Rectangles are not clipped to the map; parts outside it show nothing.

// The smallest rectangle holding every given one; (0, 0, 0, 0) for none.
Rect BoundingRect(const std::vector<Rect>& rects);

// Places tiles on one map and collects the rectangles every placement
// reported, in the order they were reported (nested placements included),
// together with their bounding rectangle. A setter that places many tiles at
// once (the paint bucket on a whole large sea) can keep the bounding
// rectangle only, so that its memory does not grow with the number of cells.
// The map must outlive the setter.
class TileSetter {
public:
    enum class Collect {
        Rectangles,  // every rectangle, in order, and their bounds
        BoundsOnly,  // only the bounding rectangle; Invalidated() stays empty
    };

    explicit TileSetter(Map& map, Collect collect = Collect::Rectangles);

    // Puts `tile` at (x, y) as described at the top of this file. True when
    // the cell's background or unit was stored (a nextVariant placement of a
    // kind with a single code stores it again and reports true); false when
    // nothing was placed, e.g. outside the map or where the rules refuse it.
    bool Place(int x, int y, Element tile, Placement how = {});

    // Place for every cell of `cells` in their order (a CellSet, a
    // Region or any range of Point<int>), as one bulk edit of the map: the
    // drawn cells are derived once at the end (Map::BeginBulkEdit).
    // Each placement is a step of the progress in scope (model/Progress.h);
    // asked to stop, the placements end where they are.
    template <class Cells>
    void PlaceEach(const Cells& cells, Element tile, Placement how = {}) {
        const Map::BulkEdit bulk(m_map);
        for (const auto& cell : cells) {
            if (!ProgressStep()) break;
            Place(cell.x, cell.y, tile, how);
        }
    }
    void PlaceEach(const Region& cells, Element tile, Placement how = {}) {
        const Map::BulkEdit bulk(m_map);
        cells.ForEach([&](int x, int y) {
            if (ProgressStep()) Place(x, y, tile, how);
        });
    }

    Map& GetMap() { return m_map; }

    // Rectangles reported since construction or the last take/clear.
    const std::vector<Rect>& Invalidated() const { return m_invalidated; }
    // The smallest rectangle holding all of them; (0, 0, 0, 0) for none.
    Rect InvalidatedBounds() const;
    // Hands over the rectangles and forgets them and their bounds.
    std::vector<Rect> TakeInvalidated();
    void ClearInvalidated();

private:
    // One placement in progress: where its steps resume after a nested one.
    struct Frame {
        int x = 0;
        int y = 0;
        Element tile;
        Element b0;  // background before the placement
        bool keepOtherHeadquarters = false;
        int stage = 0;        // the step to resume at
        long long index = 0;  // position inside the step's loop
        int nearby = -1;      // kinds in the 3 x 3 block (SetElement.cpp); -1 unknown
    };

    // A placement that a step asks for on another cell.
    struct Nested {
        int x = 0;
        int y = 0;
        Element tile;
    };

    bool Begin(int x, int y, Element tile, Placement how);
    bool PlaceUnit(int x, int y, Element tile);
    // Runs the steps of `frame` from where it stopped; true with `next` set
    // when a step asks for a nested placement, false when all are done.
    bool Resume(Frame& frame, Nested& next);
    // Runs the step frame.stage; true with `next` set for a nested placement.
    bool RunStage(Frame& frame, Nested& next);
    // The steps that may place tiles on other cells, in order.
    bool OrientBridge(Frame& frame, Nested& next);
    bool CarryRoadOverWater(Frame& frame, Nested& next);
    bool FixSeams(Frame& frame, Nested& next);
    bool FixShoals(Frame& frame, Nested& next);
    bool ClearLandBesideReef(Frame& frame, Nested& next);
    bool ClearReefsBesideLand(Frame& frame, Nested& next);
    bool KeepOneHeadquarters(Frame& frame, Nested& next);
    bool FixSeaBoundExtras(Frame& frame, Nested& next);
    bool ClearOverwrittenLarge(Frame& frame, Nested& next);
    bool PlaceLargePieces(Frame& frame, Nested& next);
    void Invalidate(int x, int y, int w, int h);

    Map& m_map;
    Collect m_collect;
    std::vector<Rect> m_invalidated;
    bool m_anyInvalidated = false;
    long long m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;  // bounds, right and bottom exclusive
    std::vector<Frame> m_stack;
    // The last tile placed and whether it calls for steps of its own
    // (Begin), and whether it is land.
    Element m_stepsTile{-1};
    bool m_stepsKeep = false;
    bool m_stepsOfTile = false;
    bool m_tileIsLand = false;
};

// One placement on `map`: whether the cell changed and what to repaint.
struct PlaceTileResult {
    bool changed = false;
    std::vector<Rect> invalidated;
};
PlaceTileResult PlaceTile(Map& map, int x, int y, Element tile, Placement how = {});

}  // namespace edit
