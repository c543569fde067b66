#pragma once
// The canvas's picture at any zoom. The compositor draws cells at kCell
// pixels; this is the one place where that picture is scaled: repeated
// pixels (nearest neighbour) for larger cells, and for smaller cells each
// pixel the average of the box of the kCell-pixel picture it covers, so
// that a map seen small keeps the colours of its sprites instead of
// dropping pixels. The scaled picture of the whole map starts with cell
// (0, 0) at its pixel (0, 0); callers ask for any rectangle of it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/Map.h"
#include "model/Rect.h"
#include "render/Compositor.h"

namespace render {

// How the kCell-pixel picture becomes a scaled one: each down x down box is
// averaged into one pixel, which is then repeated up x up times.
struct Scaling {
    int down = 1;
    int up = 1;

    // Device pixels a side of a cell.
    int Cell() const { return kCell / down * up; }
    friend bool operator==(const Scaling& a, const Scaling& b) { return a.down == b.down && a.up == b.up; }
};

// The scaling that gives cells of `cellPixels` window pixels on a screen of
// `deviceScale` device pixels per window pixel: repeating where the device
// cell is a multiple of kCell, averaging where kCell is a multiple of it,
// else averaging to the window cell and repeating that.
Scaling ScalingFor(int cellPixels, int deviceScale = 1);

// Writes the w x h pixels at (x0, y0) of `src` scaled by `scaling` to `dst`
// (the first pixel of the first row; rows `dstStride` pixels apart). The
// scaled pixel (x, y) comes from the box at (x / up * down, y / up * down);
// averages round to the nearest value.
void ScaleInto(const Image& src, Scaling scaling, int x0, int y0, int w, int h, std::uint32_t* dst,
               std::ptrdiff_t dstStride);
// The whole of `src` scaled (its sides multiples of `down`).
Image Scale(const Image& src, Scaling scaling);

// A sprite sheet drawn at `device` pixels a cell (a multiple of kCell, or a
// whole fraction of it): enlarged by repeating each pixel, or reduced with
// each pixel the average colour of the opaque pixels of the box it covers,
// as opaque (top byte 0 .. 255) as their share of the box. The scaled
// sheet of any other size is empty.
Sheet ScaledSheet(const Sheet& sheet, int device);

// A piece of map that floats over the map (the floating selection): its
// cell (0, 0) lies over map cell (x, y). No piece without a map.
struct Floating {
    const Map* map = nullptr;
    int x = 0;
    int y = 0;
};

// Composes the cells [firstX, endX) x [firstY, endY) of `map` (cut to the
// map) with `floating` over them, as the canvas shows them: cell (x, y) at
// pixel (kCell (x - firstX), kCell (y - firstY)) of `out`, which gets the
// size of the composed cells. One more row is drawn than asked, for the
// tall pictures that reach up into the last one. Without `units` the unit
// layers are left out. Returns the cells composed (empty when none).
::Rect ComposeCells(Image& out, const Map& map, const Floating& floating, bool units, int firstX, int firstY, int endX,
                    int endY);

// The canvas's pictures at one scaling, with the pictures of single cells
// at reduced scalings kept: a map holds few distinct cells (a cell's picture
// depends only on a handful of codes around it), so a reduced view is made
// mostly from kept cells instead of composing and averaging 16 x 16 pixels
// for each. The result is the same as scaling the composed picture.
class ViewPainter {
public:
    // Everything a cell's picture depends on, as a list of values.
    struct CellKey {
        static constexpr int kMax = 48;
        std::uint32_t values[kMax];
        int size = 0;

        void Clear() { size = 0; }
        void Add(std::uint32_t v) { values[size++] = v; }
        std::uint64_t Hash() const {
            std::uint64_t h = 1469598103934665603ULL;
            for (int i = 0; i < size; ++i) h = (h ^ values[i]) * 1099511628211ULL;
            return h ^ (h >> 29);
        }
        bool Equals(const std::uint32_t* other) const {
            for (int i = 0; i < size; ++i)
                if (values[i] != other[i]) return false;
            return true;
        }
        friend bool operator==(const CellKey& a, const CellKey& b) { return a.size == b.size && a.Equals(b.values); }
    };

    // Writes the w x h pixels at (x0, y0) of the scaled picture of `map`
    // (with `floating` over it, without units unless `units`) to `dst`, rows
    // `dstStride` pixels apart; pixels beyond the map get `background`.
    void Paint(const Map& map, const Floating& floating, bool units, Scaling scaling, long long x0, long long y0, int w,
               int h, std::uint32_t* dst, std::ptrdiff_t dstStride, std::uint32_t background);
    // Forgets the kept cells (they stay correct across edits: a kept cell is
    // found by everything its picture depends on).
    void Clear();

private:
    struct Entry {
        std::uint64_t hash = 0;
        std::uint32_t key = 0;     // offset of the key in m_keys
        std::uint32_t length = 0;  // values in the key; 0 for a free slot
        std::uint32_t pixels = 0;  // offset of the reduced picture in m_pixels
    };

    void PaintComposed(const Map& map, const Floating& floating, bool units, Scaling scaling, const ::Rect& cells,
                       long long x0, long long y0, int w, int h, std::uint32_t* dst, std::ptrdiff_t dstStride);
    void PaintReduced(const Map& map, const Floating& floating, bool units, Scaling scaling, const ::Rect& cells,
                      long long x0, long long y0, int w, int h, std::uint32_t* dst, std::ptrdiff_t dstStride);
    // The reduced picture of cell (x, y), kept or made now.
    const std::uint32_t* ReducedCell(const Map& map, const Floating& floating, bool units, int down, int x, int y);
    // Makes room in the table for one more kept cell.
    void MakeRoom();
    // Composes and reduces cell (x, y) and keeps it under m_key in the free
    // slot `slot`.
    const std::uint32_t* KeepCell(std::size_t slot, std::uint64_t hash, const Map& map, const Floating& floating,
                                  bool units, int down, int x, int y);

    Image m_composed;
    Image m_cell;
    CellKey m_key;  // the key being built
    // The cell found last, which its neighbour often matches.
    CellKey m_lastKey;
    const std::uint32_t* m_lastPixels = nullptr;
    std::vector<Entry> m_table;  // open addressing, a power of two long
    std::size_t m_used = 0;
    std::vector<std::uint32_t> m_keys;
    std::vector<std::uint32_t> m_pixels;
    int m_tileset = -1;
    int m_down = 0;
};

// Draws the grid over w x h pixels at (x0, y0) of a scaled picture whose
// cells are `cell` pixels a side: a line `width` pixels wide along the top
// and left edge of every cell, each of its pixels half way from the
// picture's pixel to black on light ground and to white on dark ground, so
// that it shows on every terrain.
void DrawGrid(long long x0, long long y0, int w, int h, int cell, int width, std::uint32_t* dst,
              std::ptrdiff_t dstStride);

}  // namespace render
