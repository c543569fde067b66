// The drawn variants of a whole area (UpdateDraw), a chunk at a time.
//
// The background of a chunk's part and a two-cell ring around it (sea outside
// the map) is copied into a padded buffer together with one byte of
// derivation flags per cell. Every cell then finds its shape with one table
// read, indexed by its kind and by up to three four-bit masks of the
// neighbours that carry a flag, all computed without branches. The few
// shapes that look further - a pipe beside a broken seam, a possible river
// mouth - are marked in the table and take the cell-by-cell path.

#include <algorithm>
#include <array>
#include <cstdint>

#include "model/DrawnShapes.h"
#include "model/Map.h"

using namespace codes;  // tile codes by name; tile:: holds the classification flags
using namespace drawn;

namespace {

// Derivation flags of a code, one bit each.
enum : unsigned {
    kFLand = 0,
    kFSea,
    kFRiver,
    kFRoad,
    kFShoal,
    kFPipe,
    kFPipeBase,
    kFBroken,
};

// Kinds of cells by their exact background code.
enum : unsigned char {
    kKCopy,
    kKRoad,
    kKRiver,
    kKBridge,
    kKPipe,
    kKSeam,
    kKBroken,
    kKMountain,
    kKSea,
    kKShoal,
    kKinds,
};

constexpr std::int16_t kCopy = -1;  // the drawn code is the stored one
constexpr std::int16_t kSlow = -2;  // ask the cell-by-cell path

struct DeriveTables {
    // The derivation flags spread out: flag bit f at bit 4 * f.
    std::array<std::uint32_t, tile::kFlagTableSize> flags{};
    std::array<unsigned char, tile::kFlagTableSize> kind{};
    // Flag bits selected for the first, second and third mask of each kind,
    // whether the third counts, and where the kind's shapes start.
    unsigned char s1[kKinds]{}, s2[kKinds]{}, s3[kKinds]{};
    unsigned m3[kKinds]{};
    unsigned offset[kKinds]{};
    std::array<std::int16_t, (kKinds - 1) * 256 + 4096> shapes{};
};

unsigned char DeriveFlags(int code) {
    const unsigned char f = tile::Flags(code);
    unsigned char d = 0;
    if (f & tile::kLand) d |= 1u << kFLand;
    if (f & tile::kSea) d |= 1u << kFSea;
    if (f & tile::kRiver) d |= 1u << kFRiver;
    if (f & tile::kRoad) d |= 1u << kFRoad;
    if (f & tile::kShoal) d |= 1u << kFShoal;
    if (f & tile::kPipe) d |= 1u << kFPipe;
    if (f & tile::kPipeBase) d |= 1u << kFPipeBase;
    if (tile::Base(code) == kBrokenSeam) d |= 1u << kFBroken;
    return d;
}

std::uint32_t Spread(unsigned char flags) {
    std::uint32_t spread = 0;
    for (unsigned f = 0; f < 8; ++f) spread |= ((flags >> f) & 1u) << (4 * f);
    return spread;
}

// The drawn shape of a cell of kind k from its neighbours' sides: a holds
// the sides of the kind's first flag, b of its second and c of its third.
int DerivedShape(int k, int a, int b, int c) {
    const auto all = [](int m, int bits) { return (m & bits) == bits; };
    int r = kCopy;
    switch (k) {
        case kKRoad: r = kRoadShapes[a]; break;
        case kKRiver: r = kRiverShapes[a]; break;
        case kKBridge: r = kBridge; break;
        case kKMountain: r = kMountainDrawn; break;
        case kKPipe: r = b ? kSlow : kPipeShapes[a]; break;  // a broken seam beside it
        case kKSeam: r = all(a, kN | kS) ? kPipeSeamNorthSouth : kPipeSeam; break;
        case kKBroken: r = BrokenSeamShape(a, b); break;
        case kKShoal: r = ShoalShape(a, b); break;
        case kKSea: {
            r = kSeaEnclosures[a];
            if (r != 0) break;
            r = kSea;
            // A mouth may follow from a river-like side whose three
            // other sides are sea; the diagonals decide later.
            if ((c & kE && all(b, kN | kS | kW)) || (c & kW && all(b, kN | kS | kE)) ||
                (c & kS && all(b, kN | kW | kE)) || (c & kN && all(b, kS | kW | kE))) {
                r = kSlow;
            }
            break;
        }
        default: break;
    }
    return r;
}

const DeriveTables& Tables() {
    static const DeriveTables t = [] {
        DeriveTables d;
        for (int c = 0; c < tile::kFlagTableSize; ++c) d.flags[c] = Spread(DeriveFlags(c));
        d.kind[kRoad] = kKRoad;
        d.kind[kRiver] = kKRiver;
        d.kind[kBridge] = kKBridge;
        d.kind[kPipe] = kKPipe;
        d.kind[kPipeSeam] = kKSeam;
        d.kind[kBrokenSeam] = kKBroken;
        d.kind[kMountain] = kKMountain;
        d.kind[kSea] = kKSea;
        d.kind[kShoal] = kKShoal;
        auto select = [&d](int k, unsigned a, unsigned b, unsigned c, bool third) {
            d.s1[k] = static_cast<unsigned char>(4 * a);
            d.s2[k] = static_cast<unsigned char>(4 * b);
            d.s3[k] = static_cast<unsigned char>(4 * c);
            d.m3[k] = third ? 0xFu : 0u;
        };
        select(kKCopy, 0, 0, 0, false);
        select(kKRoad, kFRoad, kFRoad, 0, false);
        select(kKRiver, kFRiver, kFRiver, 0, false);
        select(kKBridge, 0, 0, 0, false);
        select(kKPipe, kFPipe, kFBroken, 0, false);
        select(kKSeam, kFPipeBase, kFPipeBase, 0, false);
        select(kKBroken, kFPipe, kFPipeBase, 0, false);
        select(kKMountain, 0, 0, 0, false);
        select(kKSea, kFLand, kFSea, kFRiver, true);
        select(kKShoal, kFLand, kFShoal, 0, false);
        unsigned at = 0;
        for (int k = 0; k < kKinds; ++k) {
            d.offset[k] = at;
            at += d.m3[k] ? 4096u : 256u;
        }
        for (int k = 0; k < kKinds; ++k) {
            const int count = d.m3[k] ? 4096 : 256;
            for (int i = 0; i < count; ++i) {
                const int a = i & 0xF, b = (i >> 4) & 0xF, c = (i >> 8) & 0xF;
                d.shapes[d.offset[k] + static_cast<unsigned>(i)] = static_cast<std::int16_t>(DerivedShape(k, a, b, c));
            }
        }
        return d;
    }();
    return t;
}

// The spread derivation flags of a code.
inline std::uint32_t FlagsOf(const DeriveTables& t, int code) {
    if (static_cast<unsigned>(code) < static_cast<unsigned>(tile::kFlagTableSize)) return t.flags[code];
    return code == codes::kNoTerrain ? std::uint32_t{1} << (4 * kFLand) : 0;
}

// The spread flags of the four neighbours of p merged: bit 4 * f + d holds
// flag f of the neighbour in direction d (N, S, W, E), so that nibble f is
// the mask of the neighbours with flag f.
inline std::uint32_t Sides(const std::uint32_t* flags, int p, int ph) {
    return flags[p - 1] | (flags[p + 1] << 1) | (flags[p - ph] << 2) | (flags[p + ph] << 3);
}

// Copies rows y .. y + n - 1 of column x of `grid` into `out`; sea outside.
void ReadColumn(const Grid& grid, int x, int y, int n, int* out) {
    if (!grid.Contains(x, 0)) {
        std::fill(out, out + n, kSea);
        return;
    }
    const int height = grid.GetHeight();
    const int cx = x >> Grid::kChunkShift;
    const int local = (x & Grid::kChunkMask) << Grid::kChunkShift;
    int j = y;
    const int end = y + n;
    while (j < end) {
        if (j < 0) {
            const int stop = std::min(end, 0);
            std::fill(out, out + (stop - j), kSea);
            out += stop - j;
            j = stop;
        } else if (j >= height) {
            std::fill(out, out + (end - j), kSea);
            return;
        } else {
            const int stop = std::min({end, height, (j | Grid::kChunkMask) + 1});
            const Grid::Cell* cells = grid.ChunkCells(cx, j >> Grid::kChunkShift) + local + (j & Grid::kChunkMask);
            for (int k = 0; k < stop - j; ++k) out[k] = cells[k].GetValue();
            out += stop - j;
            j = stop;
        }
    }
}

// The mouth of the sea cell at p of a padded buffer whose columns are ph
// long, as DeriveMouth finds it; (rx, ry) is set to the offset of the river
// cell it looked at, (0, 0) when there was none.
int MouthFromBuffer(const DeriveTables& t, const int* codes, const std::uint32_t* flags, int p, int ph, int& rx,
                    int& ry) {
    auto at = [p, ph](int dx, int dy) { return p + dx * ph + dy; };
    auto sea = [&](int dx, int dy) { return ((flags[at(dx, dy)] >> (4 * kFSea)) & 1u) != 0; };
    auto river = [&](int dx, int dy) { return ((flags[at(dx, dy)] >> (4 * kFRiver)) & 1u) != 0; };
    auto shape = [&](int dx, int dy) {
        rx = dx;
        ry = dy;
        // A river-like cell draws a river shape only when it holds the river itself.
        const int q = at(dx, dy);
        if (codes[q] != kRiver) return codes[q];
        return static_cast<int>(t.shapes[t.offset[kKRiver] + ((Sides(flags, q, ph) >> (4 * kFRiver)) & 0xFu)]);
    };
    return MouthShape(river, sea, shape);
}

}  // namespace

// A chunk whose cells and whole two-cell ring hold one code derives to one
// code; true when the chunk was handled so.
bool Map::DeriveUniformChunk(int cx, int cy) {
    Element v;
    if (!m_background.ChunkIsUniform(cx, cy, v)) return false;
    const int x0 = cx * Grid::kChunkSide, y0 = cy * Grid::kChunkSide;
    const int x1 = std::min(m_width, x0 + Grid::kChunkSide), y1 = std::min(m_height, y0 + Grid::kChunkSide);
    // The ring reaches past the map only where the map ends in sea.
    if ((x0 < 2 || y0 < 2 || x1 + 2 > m_width || y1 + 2 > m_height) && v != kSea) return false;
    const int ncx0 = std::max(0, (x0 - 2) >> Grid::kChunkShift);
    const int ncx1 = std::min(m_background.ChunksX() - 1, (x1 + 1) >> Grid::kChunkShift);
    const int ncy0 = std::max(0, (y0 - 2) >> Grid::kChunkShift);
    const int ncy1 = std::min(m_background.ChunksY() - 1, (y1 + 1) >> Grid::kChunkShift);
    for (int i = ncx0; i <= ncx1; ++i) {
        for (int j = ncy0; j <= ncy1; ++j) {
            Element u;
            if (!m_background.ChunkIsUniform(i, j, u) || u != v) return false;
        }
    }
    // No river can be near, so deriving one cell has no side effects.
    m_backgroundDraw.SetChunkUniform(cx, cy, Element(DeriveCode(x0, y0)));
    return true;
}

// Derives columns x0 .. x1 - 1, rows y0 .. y1 - 1, all inside chunk (cx, cy).
void Map::DeriveChunk(int cx, int cy, int x0, int x1, int y0, int y1, const Rect& area) {
    constexpr int kPad = Grid::kChunkSide + 4;
    const DeriveTables& t = Tables();
    const int w = x1 - x0, h = y1 - y0;
    const int ph = h + 4;  // padded column length
    int codes[kPad * kPad];
    std::uint32_t flags[kPad * kPad];
    for (int i = 0; i < w + 4; ++i) ReadColumn(m_background, x0 - 2 + i, y0 - 2, ph, codes + i * ph);
    unsigned char kinds[kPad * kPad];
    for (int k = 0; k < (w + 4) * ph; ++k) {
        const int code = codes[k];
        const bool known = static_cast<unsigned>(code) < static_cast<unsigned>(tile::kFlagTableSize);
        flags[k] = known ? t.flags[code] : FlagsOf(t, code);
        kinds[k] = known ? t.kind[code] : static_cast<unsigned char>(kKCopy);
    }

    bool written = false;
    int result[Grid::kChunkSide];
    for (int i = 0; i < w; ++i) {
        const int column = (i + 2) * ph + 2;
        for (int j = 0; j < h; ++j) {
            const int p = column + j;
            const int b = codes[p];
            const unsigned k = kinds[p];
            const std::uint32_t sides = Sides(flags, p, ph);
            const unsigned index = ((sides >> t.s1[k]) & 0xFu) | (((sides >> t.s2[k]) & 0xFu) << 4) |
                                   (((sides >> t.s3[k]) & t.m3[k]) << 8);
            int r = t.shapes[t.offset[k] + index];
            r = (r == kCopy) ? b : r;
            if (r == kSlow) {
                // A possible river mouth is settled here when its river cell
                // lies in the area being derived, which stores that cell's
                // code anyway; anything else asks the cell-by-cell path.
                int rx = 0, ry = 0;
                r = (k == kKSea) ? MouthFromBuffer(t, codes, flags, p, ph, rx, ry) : kSlow;
                const int qx = x0 + i + rx, qy = y0 + j + ry;
                if (r == kSlow || ((rx | ry) != 0 && !area.Contains(qx, qy))) {
                    r = DeriveCode(x0 + i, y0 + j);
                }
            }
            result[j] = r;
        }
        // Store the column where it changed; an unchanged chunk stays shared.
        const int lx = (x0 + i) & Grid::kChunkMask;
        const Grid::Cell* cells =
            m_backgroundDraw.ChunkCells(cx, cy) + (lx << Grid::kChunkShift) + (y0 & Grid::kChunkMask);
        bool same = true;
        for (int j = 0; j < h; ++j) same &= cells[j].GetValue() == result[j];
        if (same) continue;
        Grid::Cell* out =
            m_backgroundDraw.MutableChunkCells(cx, cy) + (lx << Grid::kChunkShift) + (y0 & Grid::kChunkMask);
        for (int j = 0; j < h; ++j) out[j] = Element(result[j]);
        written = true;
    }
    if (written && w == std::min(Grid::kChunkSide, m_width - (cx << Grid::kChunkShift)) &&
        h == std::min(Grid::kChunkSide, m_height - (cy << Grid::kChunkShift))) {
        m_backgroundDraw.CompactChunk(cx, cy);
    }
}

bool Map::UpdateDraw(int x, int y, int w, int h) {
    // Cells outside the map are skipped; clamping the ranges skips them at once.
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t x1 = std::min<std::int64_t>(static_cast<std::int64_t>(x) + w, m_width);
    const std::int64_t y1 = std::min<std::int64_t>(static_cast<std::int64_t>(y) + h, m_height);
    if (x0 >= x1 || y0 >= y1) return true;
    if ((x1 - x0) * (y1 - y0) <= 36) {
        // A few cells: one at a time.
        for (int i = static_cast<int>(x0); i < x1; ++i) {
            for (int j = static_cast<int>(y0); j < y1; ++j) m_backgroundDraw.Set(i, j, Element(DeriveCode(i, j)));
        }
        return true;
    }
    const Rect area{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    constexpr int kSide = Grid::kChunkSide;
    for (int cx = static_cast<int>(x0 >> Grid::kChunkShift); cx <= static_cast<int>((x1 - 1) >> Grid::kChunkShift);
         ++cx) {
        const int cx0 = std::max(static_cast<int>(x0), cx * kSide);
        const int cx1 = std::min(static_cast<int>(x1), cx * kSide + kSide);
        for (int cy = static_cast<int>(y0 >> Grid::kChunkShift); cy <= static_cast<int>((y1 - 1) >> Grid::kChunkShift);
             ++cy) {
            const int cy0 = std::max(static_cast<int>(y0), cy * kSide);
            const int cy1 = std::min(static_cast<int>(y1), cy * kSide + kSide);
            const bool whole = cx0 == cx * kSide && cy0 == cy * kSide && cx1 == std::min(m_width, cx * kSide + kSide) &&
                               cy1 == std::min(m_height, cy * kSide + kSide);
            if (whole && DeriveUniformChunk(cx, cy)) continue;
            DeriveChunk(cx, cy, cx0, cx1, cy0, cy1, area);
        }
    }
    return true;
}

bool Map::UpdateDraw() {
    UpdateDraw(0, 0, m_width, m_height);
    m_drawnWait.waits.store(false, std::memory_order_release);
    return true;
}
