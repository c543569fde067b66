#include "edit/Symmetry.h"

#include "edit/LargePiece.h"
#include "model/TileCodes.h"

namespace edit {

namespace {

// A half turn is both flips at once, so it answers true here and in MirrorsRows, and callers can
// treat the two axes independently.
bool MirrorsColumns(Mirror mirror) { return mirror == Mirror::LeftRight || mirror == Mirror::HalfTurn; }
bool MirrorsRows(Mirror mirror) { return mirror == Mirror::TopBottom || mirror == Mirror::HalfTurn; }

// A large extra whose code Simplify() changes fails this test; PlaceOfImage then tries it as a
// piece.
bool IsLargeIcon(Element tile) { return tile.IsExtra() && tile.GetSize() > 1 && tile == tile.Simplify(); }

// Rectangles that only touch do not overlap: x 0 with width 3 and x 3 give 3 < 3, which is false.
// The sums are 64-bit so that x + width cannot overflow an int.
bool Overlap(const Rect& a, const Rect& b) {
    return static_cast<long long>(a.x) < static_cast<long long>(b.x) + b.width &&
           static_cast<long long>(b.x) < static_cast<long long>(a.x) + a.width &&
           static_cast<long long>(a.y) < static_cast<long long>(b.y) + b.height &&
           static_cast<long long>(b.y) < static_cast<long long>(a.y) + a.height;
}

}  // namespace

// The order decides which image wins when two meet, and detail::LeftOut relies on it too. Three
// mirrors plus the original cell fill SmallList's four slots, and push_back has no bounds check.
SmallList<Mirror> MirrorsOf(Symmetry mode) {
    SmallList<Mirror> mirrors;
    switch (mode) {
        case Symmetry::None: break;
        case Symmetry::LeftRight: mirrors.push_back(Mirror::LeftRight); break;
        case Symmetry::TopBottom: mirrors.push_back(Mirror::TopBottom); break;
        case Symmetry::Point: mirrors.push_back(Mirror::HalfTurn); break;
        case Symmetry::FourWays:
            mirrors.push_back(Mirror::LeftRight);
            mirrors.push_back(Mirror::TopBottom);
            mirrors.push_back(Mirror::HalfTurn);
            break;
    }
    return mirrors;
}

// Applying the same mirror twice gives the cell back, which detail::LeftOut uses to get from an
// image to its source. On a map 30 wide, column 4 goes to 25 and 25 to 4.
Point<int> MirrorCell(Mirror mirror, int width, int height, Point<int> cell) {
    if (MirrorsColumns(mirror)) cell.x = width - 1 - cell.x;
    if (MirrorsRows(mirror)) cell.y = height - 1 - cell.y;
    return cell;
}

// The old right edge becomes the new left edge: columns 2..4 on a map 30 wide give 30 - 2 - 3 =
// 25, so 25..27.
Rect MirrorRect(Mirror mirror, int width, int height, const Rect& rect) {
    Rect image = rect;
    if (MirrorsColumns(mirror)) image.x = width - rect.x - rect.width;
    if (MirrorsRows(mirror)) image.y = height - rect.y - rect.height;
    return image;
}

SmallList<CellImage> CellImages(Symmetry mode, int width, int height, int x, int y) {
    SmallList<CellImage> images;
    images.push_back({{x, y}, Mirror::Identity});
    // On a 5 x 5 map in four ways, (2, 1) is its own left-right image, top-bottom adds (2, 3), and
    // the half turn lands on (2, 3) again, which leaves two places.
    for (const Mirror mirror : MirrorsOf(mode)) {
        const Point<int> cell = MirrorCell(mirror, width, height, {x, y});
        bool known = false;
        for (const CellImage& image : images) known = known || image.cell == cell;
        if (!known) images.push_back({cell, mirror});
    }
    return images;
}

namespace {

// The armies that mirrored drawing exchanges, 0 onwards; the armies after
// them and the neutral row keep their own.
constexpr int kExchangedArmies = 4;

}  // namespace

int ExchangeArmy(int army, Symmetry mode, Mirror mirror) {
    if (army < 0 || army >= kExchangedArmies || mirror == Mirror::Identity || mode == Symmetry::None) return army;
    if (mode != Symmetry::FourWays) return army ^ 1;  // 0 <-> 1, 2 <-> 3
    // The quarters, clockwise from the top left, belong to armies 0, 1, 2, 3.
    switch (mirror) {
        case Mirror::LeftRight: return army ^ 1;                     // 0 <-> 1, 2 <-> 3
        case Mirror::TopBottom: return kExchangedArmies - 1 - army;  // 0 <-> 3, 1 <-> 2
        case Mirror::HalfTurn: return army ^ 2;                      // 0 <-> 2, 1 <-> 3
        case Mirror::Identity: break;
    }
    return army;
}

Element ExchangeArmies(Element tile, Symmetry mode, Mirror mirror) {
    const int code = tile.GetValue();
    // Codes keep their kind: only the army part of the code changes.
    if (tile.IsUnitNonEmpty()) {
        const int army = (code - codes::kFirstUnit) / codes::kUnitsPerArmy;
        return Element(code + codes::kUnitsPerArmy * (ExchangeArmy(army, mode, mirror) - army));
    }
    if (tile.IsBuilding()) {
        const int army = (code - codes::kFirstBuilding) / codes::kBuildingsPerArmy;
        return Element(code + codes::kBuildingsPerArmy * (ExchangeArmy(army, mode, mirror) - army));
    }
    return tile;
}

Point<int> PlaceOfImage(Mirror mirror, int width, int height, int x, int y, Element tile) {
    Point<int> place = MirrorCell(mirror, width, height, {x, y});
    int ox = 0, oy = 0, n = 1;
    if (IsLargeIcon(tile)) {
        // The icon stands for the piece at offset (1, 1).
        ox = oy = 1;
        n = tile.GetSize();
    } else if (const Piece piece = PieceOf(tile); piece.large) {
        ox = piece.ox;
        oy = piece.oy;
        n = piece.size;
    } else {
        return place;
    }
    // The footprint moves whole: the cell at offset ox from its left edge
    // is at offset ox from the mirrored footprint's left edge too.
    if (MirrorsColumns(mirror)) place.x += 2 * ox - n + 1;
    if (MirrorsRows(mirror)) place.y += 2 * oy - n + 1;
    return place;
}

// A single piece of a large extra counts as one cell here; only the icon stands for the whole
// square.
Rect FootprintOf(int x, int y, Element tile) {
    if (IsLargeIcon(tile)) {
        const int n = tile.GetSize();
        return Rect{x - 1, y - 1, n, n};
    }
    return Rect{x, y, 1, 1};
}

SmallList<ImagePlacement> PlacementsOf(Symmetry mode, int width, int height, int x, int y, Element tile) {
    SmallList<ImagePlacement> placements;
    SmallList<Rect> footprints;
    placements.push_back({{x, y}, tile, Mirror::Identity});
    footprints.push_back(FootprintOf(x, y, tile));
    for (const Mirror mirror : MirrorsOf(mode)) {
        const Point<int> place = PlaceOfImage(mirror, width, height, x, y, tile);
        const Element image = ExchangeArmies(tile, mode, mirror);
        const Rect footprint = FootprintOf(place.x, place.y, image);
        bool overlaps = false;
        // Images are tested against each other as well as against the original. On a map 30 wide,
        // a 3-wide icon at column 14 covers 13..15 and its image 14..16, so it stays single; at
        // column 13 the image covers 15..17 and is kept.
        for (const Rect& other : footprints) overlaps = overlaps || Overlap(footprint, other);
        if (overlaps) continue;
        placements.push_back({place, image, mirror});
        footprints.push_back(footprint);
    }
    return placements;
}

void MirrorTiles(Grid& background, Grid& units, Mirror mirror, Symmetry exchange) {
    if (mirror == Mirror::Identity) return;
    const int width = background.GetWidth();
    const int height = background.GetHeight();
    // Written over a copy of the current contents: a cell no tile lands on
    // keeps what it held.
    const Grid fromBackground = background;
    // Reading from copies also keeps a cell written early from being mirrored a second time when
    // the loop reaches it.
    const Grid fromUnits = units;
    const bool columns = MirrorsColumns(mirror);
    const bool rows = MirrorsRows(mirror);
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            const int ti = columns ? width - 1 - i : i;
            const int tj = rows ? height - 1 - j : j;
            const Element b = fromBackground.Get(i, j);
            const Piece piece = PieceOf(b);
            int bx = ti;
            int by = tj;
            // The object moves whole to its mirrored place and keeps its own
            // picture: its pieces are not mirrored.
            if (piece.large && columns) bx += 2 * piece.ox - piece.size + 1;
            if (piece.large && rows) by += 2 * piece.oy - piece.size + 1;
            // In a grid 2 wide that holds columns 1 and 2 of a 3-wide object, the last piece aims
            // for 0 + 4 - 3 + 1 = 2, outside the grid, and is skipped.
            if (background.Contains(bx, by)) background.Set(bx, by, ExchangeArmies(b, exchange, mirror));
            units.Set(ti, tj, ExchangeArmies(fromUnits.Get(i, j), exchange, mirror));
        }
    }
}

void MirrorTiles(Grid& background, Grid& units, Mirror mirror) {
    // With the mode None, ExchangeArmy returns each army as it is, so tiles only move.
    MirrorTiles(background, units, mirror, Symmetry::None);
}

bool MirroredAction::PlaceWithImages(TileSetter& setter, Symmetry mode, int x, int y, Element tile, Placement how) {
    const Map& map = setter.GetMap();
    auto key = [](Point<int> cell) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cell.x)) << 32) |
               static_cast<std::uint32_t>(cell.y);
    };
    const SmallList<ImagePlacement> placements = PlacementsOf(mode, map.GetWidth(), map.GetHeight(), x, y, tile);
    m_cells[key({x, y})] = true;
    const bool placed = setter.Place(x, y, tile, how);
    for (std::size_t k = 1; k < placements.size(); ++k) {
        const ImagePlacement& image = placements[k];
        // What the action drew stays; the first image to reach a cell keeps it.
        if (!m_cells.emplace(key(image.cell), false).second) continue;
        setter.Place(image.cell.x, image.cell.y, image.tile, how);
    }
    return placed;
}

}  // namespace edit
