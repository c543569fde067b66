#pragma once
// The software compositor: draws tiles and whole maps from the embedded
// sprite sheets into a plain RGB image, exactly as the canvas paints them.

#include <cstdint>
#include <vector>

#include "model/CellSize.h"
#include "model/Element.h"
#include "model/Map.h"
#include "model/Tilesets.h"

namespace render {

constexpr int kSheets = 5;                // terrain, building, unit, extra, misc
constexpr int kTilesets = kTilesetCount;  // a set of sheets per tileset

// An opaque picture, pixels 0xFFRRGGBB, row by row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> px;

    Image() = default;
    Image(int w, int h, std::uint32_t fill = 0xFF000000u)
        : width(w), height(h), px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}
    std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y) * width + x]; }
    void Set(int x, int y, std::uint32_t p) { px[static_cast<std::size_t>(y) * width + x] = p; }
};

// A decoded sprite sheet with its mask applied: alpha 0 where the mask is
// pure white, 255 elsewhere.
struct Sheet {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> px;

    bool Opaque(int x, int y) const { return (px[static_cast<std::size_t>(y) * width + x] >> 24) != 0; }
};

// Where a tile's picture lies: sheet index, the source rectangle in that
// sheet (16 x 16, or 16 x 32 for tall pictures) and the offset of its top
// edge from the top of the tile's cell (-16 for tall pictures).
struct SpriteRect {
    int sheet = 0;
    int x = 0;
    int y = 0;
    int width = kCell;
    int height = kCell;
    int offsetY = 0;
};

// The picture of `tile`, or false when it has none: tiles that are not
// drawable, and codes whose cell lies outside its sheet (a map file can
// carry any 16-bit code). Every sheet has the same size in all tilesets.
bool FindSprite(Element tile, SpriteRect& out);

// Width and height in pixels of a sheet (0 terrain .. 4 misc).
void SheetSize(int sheet, int& width, int& height);

// The tileset whose sheets a map with tileset id `tileset` uses: the id
// itself for a tileset, the first tileset (0) for anything else.
int DrawTileset(int tileset);

// The decoded sheet of a sheet index and tileset (any id outside the table
// falls back to sheet 0 / tileset 0). Each sheet is decoded on its first use
// and kept for the life of the program.
const Sheet& GetSheet(int sheet, int tileset);

// Decodes one sheet afresh from its embedded image and mask (GetSheet keeps
// the decoded sheets; this is for measuring and checking the decoding).
// False, with `out` empty, when the embedded data is malformed.
bool DecodeSheet(int sheet, int tileset, Sheet& out);

// The overlay codes drawn over an open-sea cell (drawn code 60) in drawing
// order, from the stored backgrounds of its neighbours in `map`; `count`
// receives how many (at most 12).
int SeaEdgeOverlays(const Map& map, int x, int y, int overlays[12]);

// The river piece a bridge that crosses a river shows under its deck, so
// that the river's banks run on beneath it: 33 (north-south) under the
// west-east bridge 2 whose north and south neighbours in `map` are river,
// 3 (west-east) under the north-south bridge 32 whose west and east
// neighbours are river. A neighbour that is a bridge of the same direction
// counts as the cell beyond it (a river crossed by bridges side by side).
// 0 for anything else: a bridge over the sea keeps its own picture.
int RiverUnderBridge(const Map& map, int x, int y, Element bridge);

// Draws one tile with its top-left corner at pixel (x, y) of `dst`, clipped
// to the image. Double-height pictures reach 16 pixels above y. Nothing is
// drawn for tiles that are not drawable or whose picture would lie outside
// its sheet. With `edges`, an open-sea tile (code 60) also gets the sea-edge
// overlays of cell (x / 16 - originX, y / 16 - originY) of that map, and a
// bridge over a river is drawn as the river piece under the bridge's deck
// (RiverUnderBridge).
bool DrawElement(Image& dst, int x, int y, int tileset, Element tile, const Map* edges = nullptr, int originX = 0,
                 int originY = 0);

// Draws every cell of `map` into `dst` (cell (x, y) at pixel (16x, 16y)),
// column by column, each column from the top: the drawn background with its
// sea edges, then the unit.
bool DrawMap(Image& dst, const Map& map);

// Draws the cells of columns firstX .. endX - 1 and rows firstY .. endY - 1
// of `map` with the sprites of `tileset` in DrawMap's order, cell (x, y) at
// pixel (16 (x + shiftX), 16 (y + shiftY)) of `dst`; the sea edges come from
// `map`. A part of a view, or a floating piece over it, is drawn this way;
// without `units` the unit layer is left out.
void DrawCells(Image& dst, const Map& map, int tileset, int firstX, int firstY, int endX, int endY, int shiftX,
               int shiftY, bool units = true);

// Draws the pixel rows 16 * row .. 16 * row + 15 of the map's picture into
// `band` (16 * map width by 16 pixels), exactly as those rows of RenderMap:
// the cells of that row and the upper halves of the tall pictures of the row
// below, in the same order. With `columns`, only those columns are drawn
// (the rest of the band stays black). Pictures of any size are made band by
// band, so memory stays bounded by one band.
void DrawBand(Image& band, const Map& map, int row, const std::vector<int>* columns = nullptr);

// DrawBand with every pixel's top byte set to 1 + the position of its colour
// in TilesetColours(map's tileset) instead of 255 (the low 24 bits are the
// colour), so that an encoder with a palette needs no colour lookup. False,
// with nothing drawn, for a tileset of more than 255 colours.
bool DrawTaggedBand(Image& band, const Map& map, int row, const std::vector<int>* columns = nullptr);

// Every colour a map of this tileset can show: the opaque colours of its
// terrain, building, unit and extra sheets, and the black of a cell with no
// picture, sorted by value. The sheets are fixed, so this is known before
// anything is drawn.
const std::vector<std::uint32_t>& TilesetColours(int tileset);

// The whole map at 16 x 16 pixels per cell. Callers check the size first:
// the picture of a 10000 x 10000 map would not fit in memory (std::bad_alloc).
Image RenderMap(const Map& map);

// Nearest-neighbour scaling, sampling as the toolkit's normal quality does.
Image ScaleNearest(const Image& src, int width, int height);

// The size of a screenshot of a w x h pixel picture: divisor 1 full size,
// above 1 each side divided by it, -1 the miniature fitted into 255 x 127
// (aspect kept, scaled up for small maps; a side that would truncate to 0
// gets 1 pixel). False when a side would be 0 (a divisor larger than a side).
bool ScreenshotSize(int width, int height, int divisor, int& outWidth, int& outHeight);

}  // namespace render
