#pragma once
// Window geometry that follows from the map and the screen: how the main
// window fits its canvas, palette and frame, and which palette cell a click
// lands on. Plain arithmetic; the window classes gather the inputs from the
// toolkit and apply the results.

#include <algorithm>
#include <vector>

#include "model/CellSize.h"
#include "model/PaletteGrid.h"
#include "model/Rect.h"

namespace layout {

// The widths of a status bar's fields as the toolkit takes them: a width of
// 0 or more is fixed, a negative one is a share of what the fixed ones
// leave. Field `field` is never narrower than `least`: where its share of a
// bar `barWidth` wide would be, it takes `least` as a fixed width and the
// other shares divide the rest. Other fields and other shares are returned
// as given.
std::vector<int> StatusWidths(const std::vector<int>& widths, int barWidth, int field, int least);

// What the main window knows when it fits itself, in pixels (the map in cells).
struct FrameFitInput {
    int displayWidth = 0;  // the display's work area
    int displayHeight = 0;
    int canvasX = 4;  // the canvas's position in the panel
    int canvasY = 0;
    int frameBorderWidth = 0;
    int frameBorderHeight = 0;
    int captionHeight = 0;
    int menuHeight = 0;
    int toolbarHeight = 0;
    int statusHeight = 0;
    int notebookWidth = 0;
    int notebookHeight = 0;
    int toolbarBestWidth = 0;
    int mapWidth = 1;  // cells
    int mapHeight = 1;
    int cellPixels = kCell;  // a cell's side on the canvas at its zoom
    // Room the panels shown below the palette need, 0 without any.
    int columnBelow = 0;
};

struct FrameFit {
    int viewWidth = 0;  // the canvas's client size
    int viewHeight = 0;
    int virtualWidth = 0;  // the whole map in pixels
    int virtualHeight = 0;
    bool scrollX = false;  // the map is wider than the view
    bool scrollY = false;  // the map is higher than the view
    int notebookX = 0;     // the palette's left edge, at the canvas's height
    int clientWidth = 0;   // the frame's client size
    int clientHeight = 0;
};

// The view shows as much of the map as the screen allows, in whole cells
// of the canvas's zoom,
// and never less than one cell; 18 pixels are kept beside it for each scroll
// bar it needs; the palette stands to its right, or lines up with the
// toolbar's right edge when the toolbar is wider than canvas and palette.
FrameFit FitFrame(const FrameFitInput& in);

// The canvas and the palette as the fitting placed them, with the client
// area they were fitted to. A window the user resizes or maximises
// stretches the canvas from there.
struct FittedContent {
    int canvasX = 4;  // the canvas's position
    int canvasY = 0;
    int canvasWidth = 0;  // the canvas's outer size
    int canvasHeight = 0;
    int notebookX = 0;  // the palette's left edge
    int clientWidth = 0;
    int clientHeight = 0;
};

// The panels stacked below the palette: `count` panels sharing the rows
// from `top` to `bottom` (exclusive), `gap` pixels apart; each at least
// one pixel tall.
struct PanelRows {
    int y = 0;
    int height = 0;
};
std::vector<PanelRows> StackPanels(int top, int bottom, int count, int gap);
// The least room the panels below the palette take.
constexpr int kPanelGap = 8;
constexpr int kPanelLeast = 160;
inline int ColumnBelow(int count) { return count > 0 ? count * (kPanelLeast + kPanelGap) : 0; }

struct StretchedContent {
    int canvasWidth = 0;
    int canvasHeight = 0;
    int notebookX = 0;
};

// The canvas and the palette in a client area of width x height: the canvas
// takes what the area has more (or less) than the fitted one, never less
// than one cell a side; the palette keeps to its right. Once the area is
// not the fitted one, a gap wider than a scroll bar's room and the margin
// that the fitting left beside or below the canvas (a small map beside a
// tall palette, a toolbar wider than the content) is the canvas's too, down
// to the margin.
StretchedContent StretchContent(const FittedContent& fitted, int clientWidth, int clientHeight);

// The toolkit's two scroll bars need this much of a canvas each way.
constexpr int kScrolledLeast = 96;

// One side of a canvas whose map needs scroll bars: never less than the bars
// need, as far as `room` allows; a canvas without them keeps `side`.
inline int ScrolledSide(int side, bool scrolls, int room) {
    return scrolls && side < kScrolledLeast ? std::max(side, std::min(kScrolledLeast, room)) : side;
}

struct ClientSize {
    int width = 0;
    int height = 0;
};

// The least client area the user may shrink the window to: the whole
// palette beside four cells of canvas (the canvas at `canvasX`), and the
// palette's height; the fitted area where that is smaller.
ClientSize MinimumClient(const FittedContent& fitted, int canvasX, int notebookWidth, int notebookHeight);

// Palette pages: 7 columns by 9 rows of 16-pixel tiles, 31 pixels apart,
// the first tile's top-left at (5, 12); its highlight square is 23 x 23
// from 4 pixels left of and above the tile.
constexpr int kPaletteColumns = PaletteGrid::kColumns;
constexpr int kPaletteRows = PaletteGrid::kRows;
inline Rect PaletteTile(int column, int row) { return {5 + 31 * column, 12 + 31 * row, 16, 16}; }
inline Rect PaletteHighlight(int column, int row) { return {1 + 31 * column, 8 + 31 * row, 23, 23}; }
// The square of the page that belongs to a cell: 31 x 31 pixels from just
// below the highlight of the cell above. The tile and its highlight lie in
// it; a sprite two cells tall is cut at its top edge, so that it reaches
// into no other cell.
inline Rect PaletteCellBox(int column, int row) { return {31 * column, 31 * row, 31, 31}; }

// The palette cell a click at page pixel (x, y) lands on. Only the tiles'
// own squares count: clicks in the gaps between tiles land nowhere; the
// strips left of and above the first tiles belong to column and row 0
// (divisions truncate toward zero). False outside the 7 x 9 grid.
bool PaletteCellAt(int x, int y, int& column, int& row);

}  // namespace layout
