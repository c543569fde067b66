#include "render/ViewPicture.h"

#include <algorithm>
#include <cstring>

#include "model/CellSize.h"
#include "model/TileCodes.h"

namespace render {

// Only sizes that are a multiple or a divisor of kCell scale evenly; with cells of 16, 8 and 32
// work, while 24 gives an empty sheet.
Sheet ScaledSheet(const Sheet& sheet, int device) {
    Sheet out;
    if (device <= 0 || (device % kCell != 0 && kCell % device != 0)) return out;
    if (device >= kCell) {
        const int up = device / kCell;
        out.width = sheet.width * up;
        out.height = sheet.height * up;
        out.px.resize(static_cast<std::size_t>(out.width) * out.height);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.px[static_cast<std::size_t>(y) * out.width + x] =
                    sheet.px[static_cast<std::size_t>(y / up) * sheet.width + x / up];
        return out;
    }
    const int down = kCell / device;
    out.width = sheet.width / down;
    out.height = sheet.height / down;
    out.px.resize(static_cast<std::size_t>(out.width) * out.height);
    const unsigned n = static_cast<unsigned>(down * down);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            unsigned r = 0, g = 0, b = 0, count = 0;
            for (int j = 0; j < down; ++j)
                for (int i = 0; i < down; ++i) {
                    const std::uint32_t p =
                        sheet.px[static_cast<std::size_t>(y * down + j) * sheet.width + x * down + i];
                    if ((p >> 24) == 0) continue;
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                    ++count;
                }
            // A wholly transparent box has no colour to average; the divisor 1 avoids a division
            // by zero and yields pixel 0.
            const unsigned c = count ? count : 1;
            // Alpha is the opaque share of the box, rounded: 3 of 4 pixels give 191. The colours
            // are divided by the opaque count instead, so that transparent neighbours do not
            // darken them.
            const std::uint32_t alpha = (255 * count + n / 2) / n;
            out.px[static_cast<std::size_t>(y) * out.width + x] =
                alpha << 24 | ((r + c / 2) / c) << 16 | ((g + c / 2) / c) << 8 | ((b + c / 2) / c);
        }
    }
    return out;
}

namespace {

// The average of a down x down box of `src` at (x, y), each channel rounded.
std::uint32_t BoxAverage(const Image& src, int x, int y, int down) {
    unsigned r = 0, g = 0, b = 0;
    for (int j = 0; j < down; ++j) {
        const std::uint32_t* row = &src.px[static_cast<std::size_t>(y + j) * static_cast<std::size_t>(src.width) + x];
        for (int i = 0; i < down; ++i) {
            const std::uint32_t p = row[i];
            r += (p >> 16) & 0xFF;
            g += (p >> 8) & 0xFF;
            b += p & 0xFF;
        }
    }
    const unsigned n = static_cast<unsigned>(down * down);
    return 0xFF000000u | (((r + n / 2) / n) << 16) | (((g + n / 2) / n) << 8) | ((b + n / 2) / n);
}

// A value in a key that stands for "nothing here".
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// What the picture of cell (i, j) of `m` depends on in one drawing pass: its
// drawn background with the sea edges or the river under a bridge, its
// unit, and the tall pictures of the cell below that reach up into it.
void AddLayers(ViewPainter::CellKey& key, const Map& m, int i, int j, bool units) {
    const Element ground = m.GetBackgroundDraw(i, j);
    // Whatever can change the drawn cell has to enter the key, otherwise cells that look different
    // would share one kept picture.
    key.Add(static_cast<std::uint32_t>(ground.GetValue()));
    // Sea edges and the river under a bridge depend on the neighbours, so the cell's own code does
    // not settle its look. The count goes before the overlay codes to keep lists of different
    // lengths apart.
    if (ground == codes::kSea) {
        int overlays[12];
        const int n = SeaEdgeOverlays(m, i, j, overlays);
        key.Add(static_cast<std::uint32_t>(n));
        for (int k = 0; k < n; ++k) key.Add(static_cast<std::uint32_t>(overlays[k]));
    } else if (ground == codes::kBridgeWestEast || ground == codes::kBridgeNorthSouth) {
        key.Add(static_cast<std::uint32_t>(RiverUnderBridge(m, i, j, ground)));
    }
    key.Add(units ? static_cast<std::uint32_t>(m.GetForeground(i, j).GetValue()) : kNone);
    if (j + 1 < m.GetHeight()) {
        const Element below = m.GetBackgroundDraw(i, j + 1);
        // A picture of normal height does not reach this cell, so it is noted as kNone and cells
        // that differ only in such a neighbour share an entry.
        key.Add(below.DoubleHeight() ? static_cast<std::uint32_t>(below.GetValue()) : kNone);
        const Element unit = m.GetForeground(i, j + 1);
        key.Add(units && unit.DoubleHeight() ? static_cast<std::uint32_t>(unit.GetValue()) : kNone);
    }
}

// Kept cells before the table starts afresh: a few megabytes.
constexpr std::size_t kMaxKept = 1 << 16;

}  // namespace

// Returns the reduction to apply first and the enlargement after it. The order of the tests keeps
// as much detail as possible: with kCell 16, cells of 8 at device scale 2 need 16 pixels and are
// drawn unscaled, not halved and doubled. Cells of 4 at scale 3 need 12, which fits neither way,
// so they are averaged down by 4 and each pixel is repeated 3 times.
Scaling ScalingFor(int cellPixels, int deviceScale) {
    const int device = cellPixels * deviceScale;
    if (device <= 0) return {};
    if (device % kCell == 0) return {1, device / kCell};
    if (kCell % device == 0) return {kCell / device, 1};
    if (kCell % cellPixels == 0) return {kCell / cellPixels, deviceScale};
    return {};
}

namespace {

// Pixels x0 .. x0 + w - 1 of a row enlarged Up times: each source pixel
// written Up times over, the first and last perhaps fewer.
template <int Up>
void RepeatPixels(const std::uint32_t* row, int x0, int w, std::uint32_t* out) {
    int sx = x0 / Up;
    int c = std::min(w, Up - x0 % Up);
    std::fill(out, out + c, row[sx++]);
    for (; c + Up <= w; c += Up, ++sx) {
        const std::uint32_t p = row[sx];
        for (int k = 0; k < Up; ++k) out[c + k] = p;
    }
    std::fill(out + c, out + w, c < w ? row[sx] : 0u);
}

void RepeatPixels(const std::uint32_t* row, int up, int x0, int w, std::uint32_t* out) {
    switch (up) {
        case 2: return RepeatPixels<2>(row, x0, w, out);
        case 3: return RepeatPixels<3>(row, x0, w, out);
        case 4: return RepeatPixels<4>(row, x0, w, out);
        case 6: return RepeatPixels<6>(row, x0, w, out);
        case 8: return RepeatPixels<8>(row, x0, w, out);
        default:
            for (int c = 0; c < w; ++c) out[c] = row[(x0 + c) / up];
    }
}

}  // namespace

void ScaleInto(const Image& src, Scaling scaling, int x0, int y0, int w, int h, std::uint32_t* dst,
               std::ptrdiff_t dstStride) {
    const int down = scaling.down, up = scaling.up;
    int doneRow = -1;  // the scaled row whose source row was last written
    std::uint32_t* doneAt = nullptr;
    for (int r = 0; r < h; ++r) {
        std::uint32_t* out = dst + r * dstStride;
        const int sy = (y0 + r) / up * down;
        if (sy == doneRow) {
            std::memcpy(out, doneAt, sizeof(std::uint32_t) * static_cast<std::size_t>(w));
            continue;
        }
        if (down == 1) {
            const std::uint32_t* row = &src.px[static_cast<std::size_t>(sy) * static_cast<std::size_t>(src.width)];
            if (up == 1) {
                std::memcpy(out, row + x0, sizeof(std::uint32_t) * static_cast<std::size_t>(w));
            } else if (x0 >= 0 && w > 0) {
                RepeatPixels(row, up, x0, w, out);
            } else {
                for (int c = 0; c < w; ++c) out[c] = row[(x0 + c) / up];
            }
        } else {
            for (int c = 0; c < w;) {
                const int sx = (x0 + c) / up;
                const std::uint32_t p = BoxAverage(src, sx * down, sy, down);
                // The pixels of one source box, up of them at most.
                const int run = std::min(w - c, up - (x0 + c) % up);
                std::fill(out + c, out + c + run, p);
                c += run;
            }
        }
        doneRow = sy;
        doneAt = out;
    }
}

// Dividing first drops an incomplete box at the far edges: 50 pixels with down 4 and up 3 become
// 36.
Image Scale(const Image& src, Scaling scaling) {
    Image out(src.width / scaling.down * scaling.up, src.height / scaling.down * scaling.up);
    ScaleInto(src, scaling, 0, 0, out.width, out.height, out.px.data(), out.width);
    return out;
}

::Rect ComposeCells(Image& out, const Map& map, const Floating& floating, bool units, int firstX, int firstY, int endX,
                    int endY) {
    // The request is cut to the map, and the cells composed are returned. When none are left,
    // `out` keeps its old content.
    firstX = std::max(0, firstX);
    firstY = std::max(0, firstY);
    endX = std::min(map.GetWidth(), endX);
    // One row more: the tall pictures of the row below reach into the last one.
    endY = std::min(map.GetHeight(), endY + 1);
    if (firstX >= endX || firstY >= endY) return {};

    out.width = kCell * (endX - firstX);
    // The extra row is part of the picture and of the returned rectangle, but may itself lack tall
    // pictures from the row beneath it, so callers use only the rows they asked for.
    out.height = kCell * (endY - firstY);
    out.px.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0xFF000000u);
    const int tileset = map.GetTileset();
    DrawCells(out, map, tileset, firstX, firstY, endX, endY, -firstX, -firstY, units);
    if (floating.map) {
        // Only the floating cells in the area are visited: a piece may
        // cover a whole large map.
        const Map& piece = *floating.map;
        // Converts the area to the piece's own cells. For a piece at column 10 and an area from 8
        // to 14, its columns 0 to 3 are drawn, shifted right by 2. Drawn last, they cover the map.
        const int firstI = std::max(0, firstX - floating.x);
        const int endI = std::min(piece.GetWidth(), endX - floating.x);
        const int firstJ = std::max(0, firstY - floating.y);
        const int endJ = std::min(piece.GetHeight(), endY - floating.y);
        DrawCells(out, piece, tileset, firstI, firstJ, endI, endJ, floating.x - firstX, floating.y - firstY, units);
    }
    return {firstX, firstY, endX - firstX, endY - firstY};
}

void ViewPainter::Clear() {
    // This points into m_pixels, so it must not outlive the pictures. The stale m_lastKey does no
    // harm, being compared only while the pointer is set.
    m_lastPixels = nullptr;
    m_table.clear();
    m_used = 0;
    m_keys.clear();
    m_pixels.clear();
}

void ViewPainter::Paint(const Map& map, const Floating& floating, bool units, Scaling scaling, long long x0,
                        long long y0, int w, int h, std::uint32_t* dst, std::ptrdiff_t dstStride,
                        std::uint32_t background) {
    if (w <= 0 || h <= 0) return;
    const int cell = scaling.Cell();
    const long long mapWidth = static_cast<long long>(cell) * map.GetWidth();
    const long long mapHeight = static_cast<long long>(cell) * map.GetHeight();
    // The part of the rectangle the map covers, relative to (x0, y0).
    const long long left = std::clamp<long long>(-x0, 0, w);
    // Bounding from `left` keeps right >= left even when the map is out of view. With x0 -20, w
    // 100 and a map 50 pixels wide, left is 20 and right 70.
    const long long right = std::clamp<long long>(mapWidth - x0, left, w);
    const long long top = std::clamp<long long>(-y0, 0, h);
    const long long bottom = std::clamp<long long>(mapHeight - y0, top, h);
    for (int r = 0; r < h; ++r) {
        std::uint32_t* row = dst + r * dstStride;
        if (r < top || r >= bottom) {
            std::fill(row, row + w, background);
            continue;
        }
        std::fill(row, row + left, background);
        std::fill(row + right, row + w, background);
    }
    if (left >= right || top >= bottom) return;

    const long long ix0 = x0 + left, iy0 = y0 + top;
    const int iw = static_cast<int>(right - left), ih = static_cast<int>(bottom - top);
    // The count comes from the last pixel, not from the size: with cells of 16, pixels 10 to 39
    // touch cells 0 to 2, so three, although 30 pixels would fit in two.
    const ::Rect cells{static_cast<int>(FloorDiv(ix0, cell)), static_cast<int>(FloorDiv(iy0, cell)),
                       static_cast<int>(FloorDiv(ix0 + iw - 1, cell) - FloorDiv(ix0, cell) + 1),
                       static_cast<int>(FloorDiv(iy0 + ih - 1, cell) - FloorDiv(iy0, cell) + 1)};
    std::uint32_t* inner = dst + top * dstStride + left;
    if (scaling.down == 1) {
        PaintComposed(map, floating, units, scaling, cells, ix0, iy0, iw, ih, inner, dstStride);
    } else {
        PaintReduced(map, floating, units, scaling, cells, ix0, iy0, iw, ih, inner, dstStride);
    }
}

void ViewPainter::PaintComposed(const Map& map, const Floating& floating, bool units, Scaling scaling,
                                const ::Rect& cells, long long x0, long long y0, int w, int h, std::uint32_t* dst,
                                std::ptrdiff_t dstStride) {
    const int cell = scaling.Cell();
    // Bands of about 128 rows keep the composed picture small whatever the
    // size of the view.
    const int bandCells = std::max(1, 128 / cell);
    for (int cy = cells.y; cy < cells.y + cells.height; cy += bandCells) {
        const int endY = std::min(cells.y + cells.height, cy + bandCells);
        // The cells already lie within the map, so the composed picture starts exactly at
        // (cells.x, cy); the offsets passed to ScaleInto rely on that.
        ComposeCells(m_composed, map, floating, units, cells.x, cy, cells.x + cells.width, endY);
        const long long bandTop = std::max<long long>(y0, static_cast<long long>(cy) * cell);
        const long long bandBottom = std::min<long long>(y0 + h, static_cast<long long>(endY) * cell);
        if (bandTop >= bandBottom) continue;
        ScaleInto(m_composed, scaling, static_cast<int>(x0 - static_cast<long long>(cells.x) * cell),
                  static_cast<int>(bandTop - static_cast<long long>(cy) * cell), w,
                  static_cast<int>(bandBottom - bandTop), dst + (bandTop - y0) * dstStride, dstStride);
    }
}

void ViewPainter::PaintReduced(const Map& map, const Floating& floating, bool units, Scaling scaling,
                               const ::Rect& cells, long long x0, long long y0, int w, int h, std::uint32_t* dst,
                               std::ptrdiff_t dstStride) {
    const int cell = scaling.Cell();
    const int up = scaling.up;
    const int side = kCell / scaling.down;  // of a reduced cell picture
    for (int cy = cells.y; cy < cells.y + cells.height; ++cy) {
        const long long cellTop = static_cast<long long>(cy) * cell;
        // The rows of the rectangle this cell covers, counted from y0: with y0 10 and cells of 8,
        // cell 1 starts at 8 and fills rows 0 to 5, the first taken from 2 pixels down its
        // picture.
        const int r0 = static_cast<int>(std::max<long long>(cellTop, y0) - y0);
        const int r1 = static_cast<int>(std::min<long long>(cellTop + cell, y0 + h) - y0);
        for (int cx = cells.x; cx < cells.x + cells.width; ++cx) {
            const std::uint32_t* picture = ReducedCell(map, floating, units, scaling.down, cx, cy);
            const long long cellLeft = static_cast<long long>(cx) * cell;
            const int c0 = static_cast<int>(std::max<long long>(cellLeft, x0) - x0);
            const int c1 = static_cast<int>(std::min<long long>(cellLeft + cell, x0 + w) - x0);
            for (int r = r0; r < r1; ++r) {
                const std::uint32_t* source = picture + (static_cast<int>(y0 + r - cellTop) / up) * side;
                std::uint32_t* out = dst + r * dstStride;
                if (up == 1) {
                    std::memcpy(out + c0, source + (x0 + c0 - cellLeft),
                                sizeof(std::uint32_t) * static_cast<std::size_t>(c1 - c0));
                } else {
                    for (int c = c0; c < c1; ++c) out[c] = source[static_cast<int>(x0 + c - cellLeft) / up];
                }
            }
        }
    }
}

namespace {

// Everything the reduced picture of cell (x, y) depends on: the tileset, the
// reduction, the cell's layers and those of a floating piece over it (or of
// the piece's first row, whose tall pictures reach up into the row above).
void BuildCellKey(ViewPainter::CellKey& key, const Map& map, const Floating& floating, bool units, int down, int x,
                  int y) {
    key.Clear();
    key.Add(static_cast<std::uint32_t>(DrawTileset(map.GetTileset())));
    key.Add(static_cast<std::uint32_t>(down));
    AddLayers(key, map, x, y, units);
    if (!floating.map) return;
    const Map& piece = *floating.map;
    const int i = x - floating.x, j = y - floating.y;
    if (i >= 0 && i < piece.GetWidth() && j >= 0 && j < piece.GetHeight()) {
        key.Add(kNone);
        AddLayers(key, piece, i, j, units);
    } else if (i >= 0 && i < piece.GetWidth() && j == -1 && piece.GetHeight() > 0) {
        // The row above the piece: its first row's tall pictures reach up.
        const Element ground = piece.GetBackgroundDraw(i, 0);
        const Element unit = piece.GetForeground(i, 0);
        key.Add(kNone - 1);
        key.Add(ground.DoubleHeight() ? static_cast<std::uint32_t>(ground.GetValue()) : kNone);
        key.Add(units && unit.DoubleHeight() ? static_cast<std::uint32_t>(unit.GetValue()) : kNone);
    }
}

}  // namespace

const std::uint32_t* ViewPainter::ReducedCell(const Map& map, const Floating& floating, bool units, int down, int x,
                                              int y) {
    CellKey& key = m_key;
    BuildCellKey(key, map, floating, units, down, x, y);
    // Neighbouring cells often look alike.
    if (m_lastPixels && key == m_lastKey) return m_lastPixels;

    MakeRoom();
    const std::uint64_t hash = key.Hash();
    std::size_t slot = hash & (m_table.size() - 1);
    for (;; slot = (slot + 1) & (m_table.size() - 1)) {
        const Entry& e = m_table[slot];
        if (e.length == 0) break;
        if (e.hash == hash && e.length == static_cast<std::uint32_t>(key.size) && key.Equals(&m_keys[e.key])) {
            m_lastKey = key;
            m_lastPixels = &m_pixels[e.pixels];
            return m_lastPixels;
        }
    }
    return KeepCell(slot, hash, map, floating, units, down, x, y);
}

void ViewPainter::MakeRoom() {
    if (m_used >= kMaxKept) Clear();
    if (m_table.empty()) m_table.assign(4096, Entry{});
    if (2 * (m_used + 1) <= m_table.size()) return;
    // Twice the room, the entries placed again.
    std::vector<Entry> old(2 * m_table.size());
    old.swap(m_table);
    for (const Entry& e : old) {
        if (e.length == 0) continue;
        std::size_t slot = e.hash & (m_table.size() - 1);
        while (m_table[slot].length != 0) slot = (slot + 1) & (m_table.size() - 1);
        m_table[slot] = e;
    }
}

const std::uint32_t* ViewPainter::KeepCell(std::size_t slot, std::uint64_t hash, const Map& map,
                                           const Floating& floating, bool units, int down, int x, int y) {
    // The cell composed alone (with the row below it, whose tall pictures
    // reach up) and averaged.
    ComposeCells(m_cell, map, floating, units, x, y, x + 1, y + 1);
    const int side = kCell / down;
    Entry& e = m_table[slot];
    e.hash = hash;
    e.key = static_cast<std::uint32_t>(m_keys.size());
    e.length = static_cast<std::uint32_t>(m_key.size);
    e.pixels = static_cast<std::uint32_t>(m_pixels.size());
    ++m_used;
    m_keys.insert(m_keys.end(), m_key.values, m_key.values + m_key.size);
    m_pixels.resize(m_pixels.size() + static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    ScaleInto(m_cell, Scaling{down, 1}, 0, 0, side, side, &m_pixels[e.pixels], side);
    // The kept pictures may have moved.
    m_lastPixels = nullptr;
    return &m_pixels[e.pixels];
}

// Lines cover the first `width` pixels of each cell, counted from the map's origin, so rectangles
// painted separately join up.
void DrawGrid(long long x0, long long y0, int w, int h, int cell, int width, std::uint32_t* dst,
              std::ptrdiff_t dstStride) {
    if (cell <= 0 || width <= 0) return;
    // Moves a pixel halfway to black if it is light and to white if dark, so the line shows on
    // both: grey 200 becomes 100, grey 50 becomes 152. Marking twice would change it again, so the
    // loops touch a pixel at most once.
    const auto mark = [](std::uint32_t& p) {
        const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        const bool light = 299 * r + 587 * g + 114 * b >= 128 * 1000;
        const unsigned to = light ? 0 : 255;
        p = 0xFF000000u | (((r + to) / 2) << 16) | (((g + to) / 2) << 8) | ((b + to) / 2);
    };
    const auto onLine = [&](long long v) {
        // The remainder takes the sign of v, so -1 with cells of 16 gives -1 and is moved to 15.
        const long long m = v % cell;
        return (m < 0 ? m + cell : m) < width;
    };
    for (int r = 0; r < h; ++r) {
        std::uint32_t* row = dst + r * dstStride;
        if (onLine(y0 + r)) {
            for (int c = 0; c < w; ++c) mark(row[c]);
            // The whole row is marked already; going on would mark the crossings a second time.
            continue;
        }
        // A line begun left of the rectangle, then one every cell.
        const long long m0 = (x0 % cell + cell) % cell;
        // With x0 17, cells of 16 and width 3, the line begun at 16 still covers the first 2
        // pixels, and the next one starts at pixel 15.
        for (long long c = 0; m0 != 0 && c < width - m0 && c < w; ++c) mark(row[c]);
        for (long long c = m0 == 0 ? 0 : cell - m0; c < w; c += cell)
            for (int k = 0; k < width && c + k < w; ++k) mark(row[c + k]);
    }
}

}  // namespace render
