#include "render/Overview.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace render {

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

// Rounds up for a >= 0 and b > 0, so that a partial last block still gets its pixel: 1000 cells at
// 3 per pixel need 334.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The average colour of the opaque pixels of a tile's picture; black when it
// has none.
std::uint32_t AverageColour(int tileset, Element tile) {
    SpriteRect r;
    if (!FindSprite(tile, r)) return kBlack;
    const Sheet& sheet = GetSheet(r.sheet, tileset);
    std::uint64_t red = 0, green = 0, blue = 0, n = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) {
            const std::uint32_t p = sheet.px[static_cast<std::size_t>(y) * sheet.width + x];
            // Masked pixels count neither in the sums nor in n, so the empty surroundings of a
            // picture do not darken its average.
            if (!(p >> 24)) continue;
            red += (p >> 16) & 0xFF;
            green += (p >> 8) & 0xFF;
            blue += p & 0xFF;
            ++n;
        }
    if (!n) return kBlack;
    return kBlack | static_cast<std::uint32_t>(red / n) << 16 | static_cast<std::uint32_t>(green / n) << 8 |
           static_cast<std::uint32_t>(blue / n);
}

// Adds to `counts` the colours of the pixels of `a`'s picture that differ
// from `b`'s at the same place.
void CountDifferences(int tileset, Element a, Element b, std::map<std::uint32_t, int>& counts) {
    SpriteRect ra, rb;
    if (!FindSprite(a, ra) || !FindSprite(b, rb) || ra.width != rb.width || ra.height != rb.height) return;
    const Sheet& sa = GetSheet(ra.sheet, tileset);
    const Sheet& sb = GetSheet(rb.sheet, tileset);
    for (int dy = 0; dy < ra.height; ++dy)
        for (int dx = 0; dx < ra.width; ++dx) {
            const std::uint32_t pa = sa.px[static_cast<std::size_t>(ra.y + dy) * sa.width + ra.x + dx];
            const std::uint32_t pb = sb.px[static_cast<std::size_t>(rb.y + dy) * sb.width + rb.x + dx];
            // The whole pixel is compared, alpha included, so an opaque pixel of `a` also counts
            // where `b` is transparent.
            if ((pa >> 24) && pa != pb) ++counts[pa];
        }
}

// The map runs in ascending colour order and only a strictly larger count wins, so a tie goes to
// the smallest colour value and the result does not vary between runs. With no counts, `otherwise`
// is returned.
std::uint32_t Commonest(const std::map<std::uint32_t, int>& counts, std::uint32_t otherwise) {
    std::uint32_t best = otherwise;
    int most = 0;
    for (const auto& entry : counts)
        if (entry.second > most) {
            most = entry.second;
            best = entry.first;
        }
    return best;
}

// The army colours come first because the background and unit tables below copy from them.
void WorkOut(int tileset, OverviewColours& out) {
    // The armies: their units (0..4), the neutral side by its buildings (5).
    for (int army = 0; army < codes::kNeutral; ++army) {
        std::map<std::uint32_t, int> counts;
        // Each army is compared with the next, the last one with army 0. Pixels that both share
        // drop out, and the counts of all unit kinds add up, so what remains is dominated by the
        // colours that tell the armies apart.
        for (int kind = codes::kFirstUnit; kind < codes::kFirstUnit + codes::kUnitsPerArmy; ++kind)
            CountDifferences(tileset, Element(codes::Unit(kind, army)),
                             Element(codes::Unit(kind, (army + 1) % codes::kNeutral)), counts);
        out.army[army] = Commonest(counts, AverageColour(tileset, Element(codes::Unit(codes::kRifleman, army))));
    }
    std::map<std::uint32_t, int> neutral;
    for (int kind = codes::kCity; kind <= codes::kLab; ++kind)
        CountDifferences(tileset, Element(codes::Building(kind, codes::kNeutral)), Element(codes::Building(kind, 0)),
                         neutral);
    out.army[codes::kNeutral] = Commonest(neutral, AverageColour(tileset, Element(codes::kMissileSilo)));

    for (int code = 0; code < tile::kFlagTableSize; ++code) {
        const Element tile(code);
        const int army = tile.GetArmy();
        out.background[code] = tile.IsBuilding() && army <= codes::kNeutral && tile.Drawable()
                                   ? out.army[army]
                                   : AverageColour(tileset, tile);
    }
    for (int code = codes::kFirstUnit; code < codes::kUnitsEnd; ++code) {
        const int army = (code - codes::kFirstUnit) / codes::kUnitsPerArmy;
        out.unit[code - codes::kFirstUnit] =
            army < codes::kNeutral ? out.army[army] : AverageColour(tileset, Element(code));
    }
}

}  // namespace

const OverviewColours& GetOverviewColours(int tileset) {
    // DrawTileset brings the id into the range of both arrays. Threads that ask for the same
    // tileset at once wait for a single calculation; a finished table is not replaced, so the
    // returned reference stays good.
    static std::once_flag once[kTilesets];
    static std::unique_ptr<OverviewColours> colours[kTilesets];
    const int ts = DrawTileset(tileset);
    std::call_once(once[ts], [ts] {
        colours[ts] = std::make_unique<OverviewColours>();
        WorkOut(ts, *colours[ts]);
    });
    return *colours[ts];
}

OverviewScale OverviewScale::Fit(int mapWidth, int mapHeight, int maxSide) {
    OverviewScale s;
    s.mapWidth = std::max(0, mapWidth);
    s.mapHeight = std::max(0, mapHeight);
    maxSide = std::max(1, maxSide);
    const int longest = std::max(s.mapWidth, s.mapHeight);
    // An empty map keeps zoom and cellsPerPixel at 1, so later divisions by them are valid, and
    // `longest` is not 0 below.
    if (s.mapWidth == 0 || s.mapHeight == 0) return s;
    if (longest <= maxSide) {
        // A 100 x 60 map in 512 pixels gets zoom 5 and a 500 x 300 picture; a 1000 x 600 map gets
        // 2 cells per pixel and the same size.
        s.zoom = std::min(kOverviewMaxZoom, maxSide / longest);
    } else {
        s.cellsPerPixel = CeilDiv(longest, maxSide);
    }
    s.width = CeilDiv(s.mapWidth, s.cellsPerPixel) * s.zoom;
    s.height = CeilDiv(s.mapHeight, s.cellsPerPixel) * s.zoom;
    return s;
}

int OverviewScale::FitSide(int mapWidth, int mapHeight, int width, int height) {
    // A longer side never gives a smaller miniature: the longest side that
    // still fits, found by halving.
    int fits = 1, tooLong = std::max(1, std::max(width, height)) + 1;
    while (tooLong - fits > 1) {
        const int side = fits + (tooLong - fits) / 2;
        const OverviewScale s = Fit(mapWidth, mapHeight, side);
        if (s.width <= width && s.height <= height) {
            fits = side;
        } else {
            tooLong = side;
        }
    }
    return fits;
}

Rect OverviewScale::PixelsOfCells(const Rect& cells) const {
    const int x0 = std::max(0, cells.x), y0 = std::max(0, cells.y);
    // The far edge is added in 64 bits, since a rectangle reaching well outside the map could
    // overflow an int before it is cut.
    const int x1 = static_cast<int>(std::min<long long>(mapWidth, static_cast<long long>(cells.x) + cells.width));
    const int y1 = static_cast<int>(std::min<long long>(mapHeight, static_cast<long long>(cells.y) + cells.height));
    if (x0 >= x1 || y0 >= y1) return {};
    // The start rounds down and the end up, so partly touched blocks are included: at 2 cells per
    // pixel, cells 3 and 4 give pixels 1 and 2.
    const int bx0 = x0 / cellsPerPixel, by0 = y0 / cellsPerPixel;
    const int bx1 = CeilDiv(x1, cellsPerPixel), by1 = CeilDiv(y1, cellsPerPixel);
    return {bx0 * zoom, by0 * zoom, (bx1 - bx0) * zoom, (by1 - by0) * zoom};
}

void OverviewScale::CellOfPixel(int px, int py, int& cellX, int& cellY) const {
    auto axis = [this](int p, int cells) {
        // With no cells there would be no block, and std::clamp needs its upper bound not below
        // its lower one.
        if (cells <= 0) return 0;
        const int blocks = CeilDiv(cells, cellsPerPixel);
        const int block = std::clamp(p < 0 ? 0 : p / zoom, 0, blocks - 1);
        // A short last block uses its own middle, so the result stays on the map: of 5 cells at 2
        // per pixel, pixel 1 gives cell 3 and pixel 2 gives cell 4.
        const int first = block * cellsPerPixel;
        return first + std::min(cellsPerPixel, cells - first) / 2;
    };
    cellX = axis(px, mapWidth);
    cellY = axis(py, mapHeight);
}

Rect OverviewScale::PixelsOfCanvasArea(const Rect& area) const {
    // One block spans `per` canvas pixels and `zoom` miniature pixels. At zoom 5 and 16 pixels per
    // cell, canvas pixels 10 to 29 become 50 / 16 rounded down to 150 / 16 rounded up, that is
    // pixels 3 to 9.
    const long long per = static_cast<long long>(kCell) * cellsPerPixel;
    // Plain division truncates towards zero, which would round a negative start inwards; here -1 /
    // 16 gives -1.
    auto floorDiv = [](long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    auto ceilDiv = [&](long long a, long long b) { return -floorDiv(-a, b); };
    const long long x0 = std::max(0LL, floorDiv(static_cast<long long>(area.x) * zoom, per));
    const long long y0 = std::max(0LL, floorDiv(static_cast<long long>(area.y) * zoom, per));
    const long long x1 = std::min<long long>(width, ceilDiv((static_cast<long long>(area.x) + area.width) * zoom, per));
    const long long y1 =
        std::min<long long>(height, ceilDiv((static_cast<long long>(area.y) + area.height) * zoom, per));
    if (x0 >= x1 || y0 >= y1) return {};
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

void Overview::Build(const Map& map, int maxSide) {
    m_maxSide = maxSide;
    m_scale = OverviewScale::Fit(map.GetWidth(), map.GetHeight(), maxSide);
    m_tileset = map.GetTileset();
    // An image of the right size is reused uncleared, because the terrain pass overwrites all of
    // its pixels.
    if (m_image.width != m_scale.width || m_image.height != m_scale.height)
        m_image = Image(m_scale.width, m_scale.height);
    DrawBlocks(map, 0, 0, CeilDiv(m_scale.mapWidth, m_scale.cellsPerPixel),
               CeilDiv(m_scale.mapHeight, m_scale.cellsPerPixel));
}

Rect Overview::Update(const Map& map, const Rect& cells) {
    // Another map of equal size and tileset passes this test, so a change of map calls for Build.
    if (map.GetWidth() != m_scale.mapWidth || map.GetHeight() != m_scale.mapHeight || map.GetTileset() != m_tileset) {
        // Not the map of the last Build: all of it is new.
        Build(map, m_maxSide);
        return {0, 0, m_scale.width, m_scale.height};
    }
    const Rect pixels = m_scale.PixelsOfCells(cells);
    if (pixels.Empty()) return pixels;
    const int zoom = m_scale.zoom;
    DrawBlocks(map, pixels.x / zoom, pixels.y / zoom, (pixels.x + pixels.width) / zoom,
               (pixels.y + pixels.height) / zoom);
    return pixels;
}

// The side limit survives while the kept map size drops to 0 x 0, so the next Update with a
// non-empty map draws all of it again.
void Overview::Clear() {
    m_image = Image();
    m_scale = OverviewScale();
}

namespace {

// Fills the size x size square at (x, y) of `image` with one colour.
void FillSquare(Image& image, int x, int y, int size, std::uint32_t colour) {
    for (int j = 0; j < size; ++j) {
        std::uint32_t* row = &image.px[static_cast<std::size_t>(y + j) * image.width + x];
        std::fill(row, row + size, colour);
    }
}

// The terrain of blocks bx0..bx1 x by0..by1: the average colour of up to
// 4 x 4 cells spread evenly over each block (every cell of blocks that small).
void DrawTerrain(Image& image, const OverviewScale& scale, const OverviewColours& colours, const Grid& drawn, int bx0,
                 int by0, int bx1, int by1) {
    const int cpp = scale.cellsPerPixel, zoom = scale.zoom;
    for (int by = by0; by < by1; ++by) {
        const int y0 = by * cpp, h = std::min(cpp, scale.mapHeight - y0), ny = std::min(h, 4);
        int ys[4];
        for (int j = 0; j < ny; ++j) ys[j] = y0 + (2 * j + 1) * h / (2 * ny);
        for (int bx = bx0; bx < bx1; ++bx) {
            const int x0 = bx * cpp, w = std::min(cpp, scale.mapWidth - x0), nx = std::min(w, 4);
            std::uint32_t red = 0, green = 0, blue = 0;
            for (int i = 0; i < nx; ++i) {
                const int x = x0 + (2 * i + 1) * w / (2 * nx);
                for (int j = 0; j < ny; ++j) {
                    const int code = drawn.Get(x, ys[j]).GetValue();
                    const std::uint32_t c = static_cast<unsigned>(code) < static_cast<unsigned>(tile::kFlagTableSize)
                                                ? colours.background[code]
                                                : kBlack;
                    red += (c >> 16) & 0xFF;
                    green += (c >> 8) & 0xFF;
                    blue += c & 0xFF;
                }
            }
            const std::uint32_t n = static_cast<std::uint32_t>(nx * ny);
            FillSquare(image, bx * zoom, by * zoom, zoom, kBlack | (red / n) << 16 | (green / n) << 8 | (blue / n));
        }
    }
}

// The units of cells xa..xb x ya..yb of one chunk of `units` over the
// terrain: a unit shows as the whole block, or as a dot in the middle of
// its cell where a cell has room for the terrain around it.
void DrawChunkUnits(Image& image, const OverviewScale& scale, const OverviewColours& colours, const Grid::Cell* cells,
                    int xa, int ya, int xb, int yb) {
    const int cpp = scale.cellsPerPixel, zoom = scale.zoom;
    const int inset = zoom >= 4 ? zoom / 4 : 0;
    for (int x = xa; x < xb; ++x) {
        const Grid::Cell* column = cells + (static_cast<std::size_t>(x & Grid::kChunkMask) << Grid::kChunkShift);
        if (zoom == 1) {
            // One pixel per block: its cells in this column go block by
            // block, and the last unit of each counts.
            std::uint32_t* out = &image.px[static_cast<std::size_t>(x / cpp)];
            for (int y = ya; y < yb;) {
                const int end = std::min(yb, (y / cpp + 1) * cpp);
                std::uint32_t colour = 0;
                for (; y < end; ++y) {
                    const int code = column[y & Grid::kChunkMask].GetValue();
                    if (OverviewColours::IsUnitCode(code)) colour = colours.Unit(code);
                }
                if (colour) out[static_cast<std::size_t>((end - 1) / cpp) * image.width] = colour;
            }
            continue;
        }
        for (int y = ya; y < yb; ++y) {
            const int code = column[y & Grid::kChunkMask].GetValue();
            if (!OverviewColours::IsUnitCode(code)) continue;
            FillSquare(image, x * zoom + inset, y * zoom + inset, zoom - 2 * inset, colours.Unit(code));
        }
    }
}

}  // namespace

void Overview::DrawBlocks(const Map& map, int bx0, int by0, int bx1, int by1) {
    const OverviewColours& colours = GetOverviewColours(map.GetTileset());
    const int cpp = m_scale.cellsPerPixel;
    if (bx0 >= bx1 || by0 >= by1) return;
    DrawTerrain(m_image, m_scale, colours, map.GetBackgroundDraw(), bx0, by0, bx1, by1);

    // The units over it, read a chunk at a time; chunks without units are
    // skipped whole.
    const Grid& units = map.GetForeground();
    const int cx0 = bx0 * cpp, cy0 = by0 * cpp;
    const int cx1 = std::min(m_scale.mapWidth, bx1 * cpp), cy1 = std::min(m_scale.mapHeight, by1 * cpp);
    for (int chx = cx0 >> Grid::kChunkShift; chx <= (cx1 - 1) >> Grid::kChunkShift; ++chx) {
        for (int chy = cy0 >> Grid::kChunkShift; chy <= (cy1 - 1) >> Grid::kChunkShift; ++chy) {
            Element uniform;
            if (units.ChunkIsUniform(chx, chy, uniform) && !colours.Unit(uniform.GetValue())) continue;
            const int xa = std::max(cx0, chx << Grid::kChunkShift);
            const int xb = std::min(cx1, (chx + 1) << Grid::kChunkShift);
            const int ya = std::max(cy0, chy << Grid::kChunkShift);
            const int yb = std::min(cy1, (chy + 1) << Grid::kChunkShift);
            DrawChunkUnits(m_image, m_scale, colours, units.ChunkCells(chx, chy), xa, ya, xb, yb);
        }
    }
}

}  // namespace render
