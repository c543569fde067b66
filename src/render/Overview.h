#pragma once
// The map's miniature for finding one's way on big maps: each cell, or each
// square block of cells on a big map, becomes a few pixels, or one, in the
// average colour of its terrain's picture; cells with units show the army's
// colour. Also the arithmetic between the miniature, the map's cells and the
// canvas's pixels.

#include <cstdint>

#include "model/Element.h"
#include "model/Grid.h"
#include "model/Map.h"
#include "model/Rect.h"
#include "render/Compositor.h"

namespace render {

constexpr int kOverviewSide = 512;   // the miniature's longest side, at most
constexpr int kOverviewMaxZoom = 8;  // pixels per cell side, at most

// How the cells of a map become the miniature's pixels: `zoom` x `zoom`
// pixels per cell (small maps; cellsPerPixel 1), or one pixel per
// `cellsPerPixel` x `cellsPerPixel` block of cells (big maps; zoom 1). The
// blocks along the east and south edges may hold fewer cells.
struct OverviewScale {
    int zoom = 1;
    int cellsPerPixel = 1;
    int mapWidth = 0;
    int mapHeight = 0;
    int width = 0;  // the miniature's size in pixels
    int height = 0;

    // The largest scale whose longest side stays within `maxSide` pixels
    // (at least one pixel per side, at most kOverviewMaxZoom pixels per cell).
    static OverviewScale Fit(int mapWidth, int mapHeight, int maxSide = kOverviewSide);
    // The largest of those scales whose miniature fits `width` x `height`
    // pixels (a panel of any shape); the longest side that gives it.
    static int FitSide(int mapWidth, int mapHeight, int width, int height);

    // The pixels that show the cells of `cells`, cut to the miniature.
    Rect PixelsOfCells(const Rect& cells) const;
    // The cell shown at pixel (px, py): the middle of its block on a big map.
    // Points outside the miniature give the nearest cell of the map.
    void CellOfPixel(int px, int py, int& cellX, int& cellY) const;
    // The pixels that show the canvas pixels of `area` (kCell pixels per
    // cell), rounded outwards and cut to the miniature.
    Rect PixelsOfCanvasArea(const Rect& area) const;
};

// The colours of the miniature for one tileset.
struct OverviewColours {
    // The average colour of the opaque pixels of each background code's
    // picture (0xFFRRGGBB), black for codes without one.
    std::uint32_t background[tile::kFlagTableSize];
    // The colour of each army's units and buildings (0..4), and of neutral
    // buildings (5): the commonest colour in which the pictures of that
    // army's units differ from another army's.
    std::uint32_t army[codes::kNeutral + 1];

    // The colour of each unit code 500..899: its army's colour, or for
    // codes past the fifth army the average colour of its picture.
    static constexpr int kUnitCodes = codes::kUnitsEnd - codes::kFirstUnit;
    std::uint32_t unit[kUnitCodes];

    // Whether `code` is a unit code, and its place in `unit`.
    static bool IsUnitCode(int code) {
        return static_cast<unsigned>(code - codes::kFirstUnit) < static_cast<unsigned>(kUnitCodes);
    }
    // The colour a unit code shows; 0 for a code that is no unit.
    std::uint32_t Unit(int code) const { return IsUnitCode(code) ? unit[code - codes::kFirstUnit] : 0; }
};

// The colours of a tileset (any id that is no tileset gives the first one's),
// worked out from the sprite sheets on first use and kept.
const OverviewColours& GetOverviewColours(int tileset);

// The miniature of one map. Build draws it whole; Update redraws the pixels
// of changed cells only.
class Overview {
public:
    // Draws the whole miniature of `map`, fitted into `maxSide` pixels.
    void Build(const Map& map, int maxSide = kOverviewSide);
    // Redraws the pixels that show the cells of `cells` (which may reach
    // outside the map); returns the pixels redrawn (empty when none). The
    // map must have the size and tileset it had at the last Build.
    Rect Update(const Map& map, const Rect& cells);
    // Frees the picture.
    void Clear();

    const Image& GetImage() const { return m_image; }
    const OverviewScale& GetScale() const { return m_scale; }

private:
    // Draws the blocks [bx0, bx1) x [by0, by1) (cells on a small map).
    void DrawBlocks(const Map& map, int bx0, int by0, int bx1, int by1);

    OverviewScale m_scale;
    int m_maxSide = kOverviewSide;
    int m_tileset = 0;
    Image m_image;
};

}  // namespace render
