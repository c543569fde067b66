#include "layout/View.h"

#include <algorithm>
#include <iterator>

namespace layout {

bool IsZoom(int percent) { return std::find(std::begin(kZooms), std::end(kZooms), percent) != std::end(kZooms); }

// Takes the first larger entry, so it relies on kZooms ascending; a percent between entries works
// too: 150 gives 200.
int ZoomIn(int percent) {
    for (int zoom : kZooms)
        if (zoom > percent) return zoom;
    return kZooms[std::size(kZooms) - 1];
}

// Keeps the last entry below percent, so 150 gives 100; at 25 or less nothing matches and 25 comes
// back.
int ZoomOut(int percent) {
    int out = kZooms[0];
    for (int zoom : kZooms)
        if (zoom < percent) out = zoom;
    return out;
}

Phrase ViewMarkPhrase(int percent, bool grid, bool units) {
    const bool gridShown = grid && ShowsGrid(percent);
    if (percent == kActualSize && !gridShown && units) return Phrase();
    const char* format = gridShown ? (units ? BDS_TEXT("%d %%, grid") : BDS_TEXT("%d %%, grid, units hidden"))
                                   : (units ? BDS_TEXT("%d %%") : BDS_TEXT("%d %%, units hidden"));
    return {format, {Number(percent)}};
}

std::string ViewMark(int percent, bool grid, bool units) { return ViewMarkPhrase(percent, grid, units).English(); }

int FitZoom(int mapWidth, int mapHeight, int viewWidth, int viewHeight) {
    int fit = kZooms[0];
    for (int zoom : kZooms) {
        const long long cell = CellPixels(zoom);
        if (cell * mapWidth <= viewWidth && cell * mapHeight <= viewHeight) fit = zoom;
    }
    return fit;
}

Point<int> EdgeScroll(Point<int> window, int width, int height, int cellSize) {
    if (window.x < 0 || window.y < 0 || window.x >= width || window.y >= height) return {0, 0};
    const int zone = std::max(cellSize, 16);
    const auto along = [zone](int at, int size) {
        if (size < 3 * zone) return 0;  // too small a view to have a middle
        if (at < zone) return -2 * (zone - at);
        if (at >= size - zone) return 2 * (at - (size - zone) + 1);
        return 0;
    };
    return {along(window.x, width), along(window.y, height)};
}

int CentringOffset(long long extent, int view) { return extent < view ? static_cast<int>((view - extent) / 2) : 0; }

// The conversions divide by m_cell, so an unlisted zoom must be replaced before the cell size is
// worked out from it.
View::View(int zoom, Point<int> origin) : m_zoom(IsZoom(zoom) ? zoom : kActualSize), m_origin(origin) {
    m_cell = CellPixels(m_zoom);
}

// Multiplying before dividing keeps the fraction: at 300 %, x = 47 with origin 0 gives 47 * 16 /
// 48 = 15, where dividing first would give 0.
Point<int> View::MapPixel(Point<int> window) const {
    // Integer division truncates toward zero.
    const long long x = (static_cast<long long>(window.x) + m_origin.x) * kCell / m_cell;
    const long long y = (static_cast<long long>(window.y) + m_origin.y) * kCell / m_cell;
    return {static_cast<int>(x), static_cast<int>(y)};
}

Point<int> View::Cell(Point<int> window) const {
    const Point<int> pixel = MapPixel(window);
    return {pixel.x / kCell, pixel.y / kCell};
}

Point<long long> View::WindowOfCell(Point<int> cell) const {
    return {static_cast<long long>(m_cell) * cell.x - m_origin.x, static_cast<long long>(m_cell) * cell.y - m_origin.y};
}

bool View::OverMap(Point<int> window, int mapWidth, int mapHeight) const {
    const long long x = static_cast<long long>(window.x) + m_origin.x;
    const long long y = static_cast<long long>(window.y) + m_origin.y;
    return x >= 0 && y >= 0 && x < Extent(mapWidth) && y < Extent(mapHeight);
}

// The right and bottom edges are exclusive, and area is written only when the result is true.
bool View::VisibleArea(const ::Rect& cells, int clientWidth, int clientHeight, ::Rect& area) const {
    if (cells.width <= 0 || cells.height <= 0) return false;
    const Point<long long> corner = WindowOfCell({cells.x, cells.y});
    const long long left = std::max<long long>(corner.x, 0);
    const long long top = std::max<long long>(corner.y, 0);
    const long long right = std::min<long long>(corner.x + static_cast<long long>(m_cell) * cells.width, clientWidth);
    const long long bottom =
        std::min<long long>(corner.y + static_cast<long long>(m_cell) * cells.height, clientHeight);
    if (left >= right || top >= bottom) return false;
    area = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
    return true;
}

::Rect View::CellsOf(const ::Rect& window) const {
    const long long x0 = FloorDiv(static_cast<long long>(window.x) + m_origin.x, m_cell);
    const long long y0 = FloorDiv(static_cast<long long>(window.y) + m_origin.y, m_cell);
    // Adding m_cell - 1 rounds the far edge up: with 16-pixel cells and origin 0, x = 10 and width
    // 10 give x0 = 0 and x1 = 35 / 16 = 2, so two cells.
    const long long x1 = FloorDiv(static_cast<long long>(window.x) + window.width + m_origin.x + m_cell - 1, m_cell);
    const long long y1 = FloorDiv(static_cast<long long>(window.y) + window.height + m_origin.y + m_cell - 1, m_cell);
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

::Rect View::MapArea(int width, int height) const {
    const Point<int> corner = MapPixel({0, 0});
    return {corner.x, corner.y, static_cast<int>(static_cast<long long>(width) * kCell / m_cell),
            static_cast<int>(static_cast<long long>(height) * kCell / m_cell)};
}

View View::ZoomedAbout(int zoom, Point<int> anchor) const {
    const View zoomed(zoom, m_origin);
    // The view pixel under the anchor, in proportion; flooring keeps the
    // anchor in the same cell.
    const auto keep = [&](int a, int origin) {
        // From 100 % to 200 % with origin 0 and anchor 100, view pixel 100 becomes 200, so the new
        // origin is 100.
        const long long view = static_cast<long long>(a) + origin;
        return static_cast<int>(FloorDiv(view * zoomed.m_cell, m_cell) - a);
    };
    return View(zoomed.m_zoom, {keep(anchor.x, m_origin.x), keep(anchor.y, m_origin.y)});
}

}  // namespace layout
