#pragma once
// The floating selection: a rectangle of the map lifted into a small map of
// its own, shown over the document at its origin, which can be moved,
// flipped, rotated, stripped of its units, turned into a clipboard payload
// and stamped back onto the map tile by tile through the tile setter, so that
// every terrain rule applies to the stamped tiles as if they had been drawn.
//
// States:
//   none      no selection;
//   lifted    just selected: the map under it still holds the tiles it was
//             lifted from, and erasing them is pending;
//   floating  the tiles exist only in the floating map (the source area was
//             erased, the area came from the clipboard, or a copy of it was
//             stamped).
//
// Every erase of the source area and every stamp records an undo point first
// through the hooks. In a symmetric mode (edit/Symmetry.h) a stamp also
// stamps the images of the floating tiles at the mirrored places, and an
// erase also erases the mirrored areas, within the same undo point; cells of
// an image that fall on the selection's own area, or on an image before it,
// are left to that one.
//
// Shaped selections. A selection may hold any set of cells: its rectangle
// and a mask of the cells it holds. Every command acts on the held cells
// only; a cell of the rectangle outside the mask floats as the no-terrain
// marker with no unit, is never stamped nor erased, and keeps whatever the
// map has under it. A selection whose mask holds its whole rectangle is a
// plain rectangle. Changes are reported as cell rectangles to repaint (map
// cells that changed, and the selection's area with a border where it was
// and where it is now); nothing here knows about pixels or events.

#include <functional>
#include <vector>

#include "edit/Flood.h"
#include "edit/Point.h"
#include "edit/Symmetry.h"
#include "io/ClipboardPayload.h"
#include "model/Map.h"
#include "model/MapDefaults.h"

namespace edit {

// Which layers of the clipboard's area a paste takes.
enum class PasteLayers {
    All,      // terrain, drawn shapes and units
    Terrain,  // no units
    Units,    // the units over the no-terrain marker
};

// The flip's mirror: Horizontal swaps left and right, Vertical top and bottom.
enum class FlipAxis { Horizontal, Vertical };

// The way a quarter turn goes.
enum class Turn { Clockwise, CounterClockwise };

enum class SelectionState { None, Lifted, Floating };

// What the selection asks of the document that holds it.
struct SelectionHooks {
    // Records the map for undo before a stamp or an erase.
    std::function<void()> addUndoPoint;
};

// Rectangles covering every cell of `cells` widened by `border` cells, with
// their origin moved to (x, y): the cells of each band of a few columns
// merged into the runs of rows they take, runs nearer than the border's
// reach joined. Few rectangles for a shape drawn by hand, much less than its
// bounding rectangle for a thin or slanted one; a shape so scattered that it
// would take very many gives its bounding rectangle instead.
std::vector<Rect> CoverCells(const Region& cells, int x, int y, int border);

// The floating tiles as they are at one moment, for the clipboard: the
// floating map and the mask of the held cells (an empty area for a plain
// rectangle). A copy shares the map's cells with the selection it came from.
struct SelectionArea {
    Map floating;
    Region mask;

    // The clipboard payload of the area: that of its map, the cells outside
    // the mask written as outside the area.
    std::vector<std::uint8_t> EncodePayload() const;
    // The same bytes written to `out`, which holds
    // io::ClipboardPayloadSize(width, height) bytes.
    void EncodePayload(std::uint8_t* out) const;
};

class FloatingSelection {
public:
    // `map` is the document's map; it must outlive the selection.
    FloatingSelection(Map& map, SelectionHooks hooks);

    // The mode the stamps and erases follow; None at first.
    void SetSymmetry(Symmetry mode) { m_symmetry = mode; }
    Symmetry GetSymmetry() const { return m_symmetry; }

    // The terrain an erase leaves where the selection was: the terrain of
    // new maps, built-in sea until the owner gives the preferred one.
    void SetEraseTerrain(Element terrain) { m_eraseTerrain = terrain; }
    Element GetEraseTerrain() const { return m_eraseTerrain; }

    SelectionState State() const;
    bool Exists() const { return m_exists; }
    bool InPlace() const { return m_inPlace; }

    // Map cell at which floating cell (0, 0) is shown; may lie outside the map.
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // The selection's rectangle of map cells.
    Rect GetArea() const { return {m_x, m_y, m_width, m_height}; }
    // The lifted tiles; meaningful only while a selection exists.
    const Map& GetFloating() const { return m_floating; }
    // Whether a map cell lies in the selection's rectangle.
    bool Contains(int x, int y) const;
    // Whether the selection holds only some cells of its rectangle.
    bool IsShaped() const { return m_mask.GetWidth() > 0; }
    // Whether floating cell (i, j) is held (every cell of a plain rectangle).
    bool HoldsFloating(int i, int j) const {
        return m_mask.GetWidth() == 0 ? i >= 0 && i < m_width && j >= 0 && j < m_height
                                      : m_mask.Contains(Point<int>(i, j));
    }
    // Whether the selection holds map cell (x, y) where it is now.
    bool Holds(int x, int y) const { return m_exists && HoldsFloating(x - m_x, y - m_y); }
    // The map cells the selection holds where it is now, in a region of the
    // map's size (cells outside the map are left out).
    Region HeldCells() const;
    // The number of cells held.
    std::size_t HeldCount() const;

    // Lifts the rectangle into the floating map and makes the selection
    // lifted. A large extra is lifted only whole: the pieces of one the
    // rectangle cuts through are lifted as the object's ground (sea or
    // plains). True; false, with nothing changed, for a side outside the
    // sizes a map may have.
    bool Select(int x, int y, int width, int height);
    // Lifts the cells of `cells` (a region of the map's size) as a shaped
    // selection of their bounding rectangle; a large extra is lifted whole
    // only when the cells hold all of it. Any selection is applied first (as
    // SelectAll does). False, with nothing lifted, for no cells.
    bool SelectCells(const Region& cells);
    // Stamps the floating tiles onto the map at the origin, with an undo
    // point. With keepOtherHeadquarters (the Shift key at the stamp) the HQs
    // and labs already on the map stay, so that a stamped copy holding an
    // HQ does not turn the army's other HQ into plains. Always true.
    bool SetSelection(bool keepOtherHeadquarters = false);
    // Fills the selection's rectangle of the map with the default terrain and
    // no units, with an undo point; the selection is then floating. True.
    bool EraseSelection();
    // EraseSelection when the selection is lifted; called before every change
    // that separates the floating tiles from their source area. True.
    bool EraseSelectionOnChange();
    // Removes the units of the floating map (erasing a lifted source area
    // first). False without a selection.
    bool DeleteUnits();
    // Ends the selection. With apply a floating selection is stamped (a lifted
    // one has nothing to stamp); without apply, erase erases a lifted
    // selection's source area; keepOtherHeadquarters is the stamp's, as for
    // SetSelection. False without a selection.
    bool CancelSelection(bool apply, bool erase, bool keepOtherHeadquarters = false);
    // Applies any selection (a stamp that replaces the army's other HQs and
    // labs; CancelSelection first keeps them), then lifts the whole map. True.
    bool SelectAll();
    // Mirrors the floating map; a large extra moves whole to its mirrored
    // place and keeps its pieces. False without a selection.
    bool Flip(FlipAxis axis);
    // Turns the floating map a quarter: a transposition, then a horizontal
    // flip (clockwise) or a vertical one (counter-clockwise); large extras
    // are rebuilt upright. False without a selection.
    bool Rotate(Turn turn);

    // The payload of the floating map as it is now.
    std::vector<std::uint8_t> EncodePayload() const;
    // The floating tiles as they are now.
    SelectionArea Snapshot() const { return {m_floating, m_mask}; }
    // Applies any selection (as SelectAll does), then makes the payload a
    // floating selection at (x, y) with the layers `layers` names. No undo point is taken;
    // stamping takes one. True.
    bool Paste(const io::ClipboardPayload& payload, PasteLayers layers, int x, int y);
    // The same as pasting the area's payload, without the payload: the
    // floating map shares the cells the paste takes over unchanged.
    bool Paste(const SelectionArea& area, PasteLayers layers, int x, int y);

    // Moving with the selection tool. A press on a cell inside the selection
    // starts a move; with leaveCopy (Ctrl) a copy is stamped at the current
    // place first and the selection becomes floating.
    bool BeginMove(bool leaveCopy, bool keepOtherHeadquarters = false);
    // The pointer is (dx, dy) cells away from the press cell; `newCell` tells
    // whether it entered another cell since the previous event. The first
    // move away erases a lifted source area. True when the canvas should
    // repaint at once.
    bool MoveTo(int dx, int dy, bool newCell);

    // Rectangles to repaint reported since the last call, in order.
    std::vector<Rect> TakeChanged();
    const std::vector<Rect>& Changed() const { return m_changed; }

private:
    // The selection's area widened by `border` cells on every side.
    void RefreshSelection(int border);
    void Report(const Rect& cells);
    // Reports the held cells of `mask` with its origin at (x, y), widened by
    // `border` cells, as a few rectangles (see CoverCells) rather than their
    // bounding rectangle; the rectangle with its border for a plain one.
    void ReportHeld(const Region& mask, int x, int y, int border);
    // The areas a stamp or an erase covers: the selection's own, then its
    // images in the mode, each with the mirror that makes it.
    struct Area {
        Rect rect;
        Mirror mirror = Mirror::Identity;
    };
    SmallList<Area> Areas() const;
    // Reports the cells an erase of `areas` changed, whose bounding
    // rectangle is `bounds`: the held cells of each area with the reach of
    // their drawn shapes for a shaped selection.
    void ReportErased(const Rect& bounds, const SmallList<Area>& areas);
    // Makes the floating map the given background (stored without rules,
    // its drawn layer derived, at once or when first read) and units; a
    // unit its ground refuses becomes no unit.
    void Install(const Grid& background, Grid units, Map::Derive derive = Map::Derive::kAtOnce);
    // Makes a floating selection at (x, y) of width x height cells whose
    // cell (i, j) is the payload's record cellAt(i, j) (an io::ClipboardCell),
    // `shaped` when some record stands for a cell outside the area, as Paste
    // does for a payload. The grids given (of that size) are written with
    // the records; with holdCells they hold the records of the cells of the
    // area already, and only the others are written.
    template <class CellAt>
    bool PasteCells(int width, int height, bool shaped, const CellAt& cellAt, bool holdCells, Grid background,
                    Grid drawn, Grid units, PasteLayers layers, int x, int y);
    // Select with the mask given (an empty area for a plain rectangle).
    bool Lift(int x, int y, int width, int height, Region mask);
    // Marks the floating cells outside the mask: the no-terrain marker, its
    // drawn code and no unit.
    void ClearOutsideMask();
    // The mask carried by `mirror` within the selection's rectangle; empty
    // for a plain rectangle.
    Region MirroredMask(Mirror mirror) const;
    // Whether cell (i, j) of the selection's image made by `mirror` is held.
    bool HoldsImage(const Region& mirroredMask, int i, int j) const {
        return mirroredMask.GetWidth() == 0 || mirroredMask.Contains(Point<int>(i, j));
    }

    Map& m_map;
    SelectionHooks m_hooks;
    bool m_exists = false;
    bool m_inPlace = false;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    int m_dragStartX = 0;  // origin when the current move began
    int m_dragStartY = 0;
    int m_lastX = 0;  // origin at which the selection was last painted in a move
    int m_lastY = 0;
    Map m_floating;
    Region m_mask;  // the held floating cells; an empty area for a plain rectangle
    std::vector<Rect> m_changed;
    Symmetry m_symmetry = Symmetry::None;
    Element m_eraseTerrain{MapDefaults().terrain};
};

}  // namespace edit
