#include "analysis/Territory.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "model/CellSize.h"

namespace analysis {

namespace {

// How much of the army's colour a pixel takes, of 256.
constexpr unsigned kFirstAlpha = 100;
constexpr unsigned kContestedAlpha = 150;
constexpr unsigned kMarkAlpha = 230;

std::uint32_t Blend(std::uint32_t pixel, std::uint32_t colour, unsigned alpha) {
    const auto mix = [&](int shift) {
        const unsigned a = (pixel >> shift) & 0xFFu;
        const unsigned b = (colour >> shift) & 0xFFu;
        return ((a * (256 - alpha) + b * alpha) >> 8) << shift;
    };
    return 0xFF000000u | mix(16) | mix(8) | mix(0);
}

// The owners of the cells of row `cy` from `firstCell` to the pixel column
// `end`, and whether each is an unreachable property to mark.
void ReadRowOwners(const Balance& balance, int cy, int firstCell, long long end, int cell,
                   std::vector<CellOwner>& owners, std::vector<bool>& marks) {
    owners.clear();
    marks.clear();
    for (int cx = firstCell; static_cast<long long>(cx) * cell < end; ++cx) {
        owners.push_back(balance.field->Owner(cx, cy));
        marks.push_back(owners.back().kind == CellOwner::Unreachable &&
                        std::binary_search(balance.unreachable.begin(), balance.unreachable.end(), Cell(cx, cy)));
    }
}

// The tint of one pixel (px, py) of cell column cx, at row iy within its
// cell; `tied` holds the colours of a contested cell's armies and `line`
// the width of the hatching's bands and of the marks' strokes.
void TintPixel(std::uint32_t& pixel, const CellOwner& owner, bool mark, const std::vector<std::uint32_t>& tied,
               long long px, long long py, int cx, int iy, int cell, int line) {
    switch (owner.kind) {
        case CellOwner::First:
            pixel = Blend(pixel, kArmyColours[static_cast<std::size_t>(owner.army)], kFirstAlpha);
            break;
        case CellOwner::Contested: {
            // Diagonal bands, one army's colour after the other's.
            const long long band = (px + py) / (2 * line);
            pixel = Blend(pixel, tied[static_cast<std::size_t>(band % static_cast<long long>(tied.size()))],
                          kContestedAlpha);
            break;
        }
        case CellOwner::Unreachable: {
            if (!mark) break;
            // A frame and a cross over the cell.
            const int ix = static_cast<int>(px - static_cast<long long>(cx) * cell);
            const bool frame = ix < line || iy < line || ix >= cell - line || iy >= cell - line;
            const bool cross = std::abs(ix - iy) < line || std::abs(ix + iy - (cell - 1)) < line;
            if (frame || cross) pixel = Blend(pixel, kUnreachableColour, kMarkAlpha);
            break;
        }
    }
}

}  // namespace

void TintTerritory(const Balance& balance, long long x0, long long y0, int w, int h, int cell, std::uint32_t* dst,
                   std::ptrdiff_t dstStride) {
    if (!balance.field || cell <= 0 || w <= 0 || h <= 0) return;
    const StepField& field = *balance.field;
    const long long mapRight = static_cast<long long>(cell) * field.GetWidth();
    const long long mapBottom = static_cast<long long>(cell) * field.GetHeight();
    // The width of the hatching's bands and of the marks' strokes.
    const int line = std::max(1, cell / 8);
    std::vector<std::uint32_t> tied;
    // The owners of the cells of the row of cells the pixel row crosses,
    // found once for all its pixel rows, and their marks.
    const long long first = std::max<long long>(x0, 0);
    const long long end = std::min<long long>(x0 + w, mapRight);
    const int firstCell = static_cast<int>(FloorDiv(first, cell));
    std::vector<CellOwner> owners;
    std::vector<bool> marks;
    int ownersRow = -1;
    for (int r = 0; r < h; ++r) {
        const long long py = y0 + r;
        if (py < 0 || py >= mapBottom || first >= end) continue;
        const int cy = static_cast<int>(py / cell);
        const int iy = static_cast<int>(py - static_cast<long long>(cy) * cell);
        std::uint32_t* row = dst + r * dstStride;
        if (cy != ownersRow) {
            ownersRow = cy;
            ReadRowOwners(balance, cy, firstCell, end, cell, owners, marks);
        }
        for (long long px = first; px < end;) {
            const int cx = static_cast<int>(FloorDiv(px, cell));
            const long long cellEnd = std::min<long long>(static_cast<long long>(cx + 1) * cell, end);
            const CellOwner owner = owners[static_cast<std::size_t>(cx - firstCell)];
            const bool mark = marks[static_cast<std::size_t>(cx - firstCell)];
            if (owner.kind == CellOwner::Contested) {
                tied.clear();
                for (int army = 0; army < kArmyCount; ++army)
                    if ((owner.armies >> army) & 1u) tied.push_back(kArmyColours[static_cast<std::size_t>(army)]);
            }
            for (; px < cellEnd; ++px) TintPixel(row[px - x0], owner, mark, tied, px, py, cx, iy, cell, line);
        }
    }
}

Rect ChangedTerritory(const Balance& before, const Balance& after, const Rect& area) {
    const StepField* a = before.field.get();
    const StepField* b = after.field.get();
    if (!a || !b || a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight()) return area;
    const int x0 = std::max(0, area.x);
    const int y0 = std::max(0, area.y);
    const int x1 = static_cast<int>(std::min<long long>(a->GetWidth(), static_cast<long long>(area.x) + area.width));
    const int y1 = static_cast<int>(std::min<long long>(a->GetHeight(), static_cast<long long>(area.y) + area.height));
    int left = x1, top = y1, right = x0 - 1, bottom = y0 - 1;
    const auto marked = [](const Balance& balance, Cell cell) {
        return std::binary_search(balance.unreachable.begin(), balance.unreachable.end(), cell);
    };
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) {
            const CellOwner p = a->Owner(x, y);
            const CellOwner q = b->Owner(x, y);
            bool differs = p.kind != q.kind || p.armies != q.armies;
            if (!differs && p.kind == CellOwner::Unreachable)
                differs = marked(before, Cell(x, y)) != marked(after, Cell(x, y));
            if (!differs) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    if (right < left) return Rect{};
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

}  // namespace analysis
