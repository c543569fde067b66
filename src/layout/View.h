#pragma once
// What the canvas shows of the map: a zoom and a scroll origin, and the one
// place where window pixels become cells and map pixels and back. Window
// pixels are the canvas's client coordinates; view pixels are window pixels
// plus the origin (the scrolled position in the whole zoomed picture of the
// map); map pixels are the pixels of the map's picture at kCell pixels per
// cell, in which the drawing tools work whatever the zoom. At 100 % view
// pixels and map pixels are the same.

#include <string>

#include "edit/Point.h"
#include "model/CellSize.h"
#include "model/Rect.h"
#include "model/Translatable.h"

namespace layout {

using edit::Point;

// The zooms the canvas offers, in percent, smallest first, and the cell
// sizes in window pixels they give.
constexpr int kZooms[] = {25, 50, 100, 200, 300, 400};
constexpr int kActualSize = 100;
// Whether `percent` is one of kZooms.
bool IsZoom(int percent);
// The next zoom in or out from `percent`; the last one stays.
int ZoomIn(int percent);
int ZoomOut(int percent);
// Window pixels a side of a cell at a zoom of kZooms.
constexpr int CellPixels(int percent) { return kCell * percent / 100; }
// Whether the grid between cells shows at a zoom: from 50 % up; below it
// would cover the map.
constexpr bool ShowsGrid(int percent) { return percent >= 50; }
// What the status bar says of the view: the zoom, "grid" where the grid is
// on and drawn, "units hidden" ("200 %, grid, units hidden"); empty for the
// plain view (100 %, no grid, units shown). The phrase is the mark for the
// windows to show in the user's language.
Phrase ViewMarkPhrase(int percent, bool grid, bool units);
std::string ViewMark(int percent, bool grid, bool units);

// The largest zoom of kZooms at which a map of mapWidth x mapHeight cells
// fits a view of viewWidth x viewHeight pixels whole; the smallest zoom
// where none does.
int FitZoom(int mapWidth, int mapHeight, int viewWidth, int viewHeight);
// Where a picture `extent` pixels long starts in a view `view` pixels long:
// in the middle when it is shorter, else at the view's start.
int CentringOffset(long long extent, int view);

// How far a drag near the edge of a view of width x height window pixels
// scrolls it in one step: within a cell of an edge (at least 16 pixels)
// toward that edge, two pixels a step for each pixel nearer it; nothing
// in the middle and outside the view.
Point<int> EdgeScroll(Point<int> window, int width, int height, int cellSize);

class View {
public:
    View() = default;
    // A zoom outside kZooms counts as 100 %.
    View(int zoom, Point<int> origin);

    int Zoom() const { return m_zoom; }
    // Window pixels a side of a cell: 4, 8, 16, 32, 48 or 64.
    int CellSize() const { return m_cell; }
    Point<int> Origin() const { return m_origin; }

    // The map pixel under a window pixel: each coordinate of the view pixel
    // times kCell / CellSize, truncated toward zero.
    Point<int> MapPixel(Point<int> window) const;
    // The cell under a window pixel: the map pixel divided by kCell, again
    // truncated toward zero (as the drawing tools count: the pixels from
    // -15 to 15 of a map row all lie in cell 0).
    Point<int> Cell(Point<int> window) const;
    // The window pixel of a cell's top-left corner.
    Point<long long> WindowOfCell(Point<int> cell) const;
    // Whether a window pixel lies on a cell of a map of mapWidth x mapHeight
    // cells (not beside it, where the tools still count the nearest cell).
    bool OverMap(Point<int> window, int mapWidth, int mapHeight) const;
    // The window rectangle of a rectangle of cells, cut to a client area of
    // clientWidth x clientHeight; false when none of it shows.
    bool VisibleArea(const ::Rect& cells, int clientWidth, int clientHeight, ::Rect& area) const;
    // The cells a window rectangle shows, partly or wholly (not cut to the map).
    ::Rect CellsOf(const ::Rect& window) const;
    // The map pixels (kCell per cell) a client area of width x height shows.
    ::Rect MapArea(int width, int height) const;
    // The whole zoomed picture of a map of `cells` cells along one side.
    long long Extent(int cells) const { return static_cast<long long>(m_cell) * cells; }

    // The view at another zoom in which the map point under window pixel
    // `anchor` stays under it (the cell under it included); the origin is
    // not kept in any range.
    View ZoomedAbout(int zoom, Point<int> anchor) const;

private:
    int m_zoom = kActualSize;
    int m_cell = kCell;
    Point<int> m_origin{0, 0};
};

}  // namespace layout
