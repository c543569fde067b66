#include "edit/SetElement.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "model/Map.h"

namespace edit {

namespace {

// The steps of a background placement that may place tiles on other cells,
// in order; a placement in progress resumes at one of them after each
// nested placement.
enum Stage : int {
    kOrientBridge,
    kCarryRoadOverWater,
    kFixSeams,
    kFixShoals,
    kClearLandBesideReef,
    kClearReefsBesideLand,
    kKeepOneHeadquarters,
    kFixSeaBoundExtras,
    kClearOverwrittenLarge,
    kPlaceLargePieces,
    kStageCount,
};

using namespace codes;

// A sea-bound extra that touches land becomes this land extra.
constexpr int kSeaBoundReplacement = kCastle;

int Base(Element e) { return tile::Base(e.GetValue()); }

struct Offset {
    int dx;
    int dy;
};

// Seams beside a pipe: W, E, N, S.
constexpr Offset kSeamOrder[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
// Shoals around a cell: W, NW, N, NE, E, SE, S, SW.
constexpr Offset kShoalOrder[8] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
// The 3 x 3 block: column by column from x - 1, each column from y - 1.
constexpr Offset kBlockOrder[9] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

// Kinds of cells that the steps after a placement look for around it.
enum : int { kNearShoal = 1, kNearReef = 2, kNearSeaBound = 4 };

using NearbyTable = std::array<unsigned char, tile::kFlagTableSize>;

NearbyTable MakeNearbyTable() {
    NearbyTable t{};
    for (int c = 0; c < static_cast<int>(t.size()); ++c) {
        const int b = tile::Base(c);
        t[c] = static_cast<unsigned char>(b == kShoal           ? kNearShoal
                                          : b == kReef          ? kNearReef
                                          : b == kSeaBoundExtra ? kNearSeaBound
                                                                : 0);
    }
    return t;
}

// The kinds present in the 3 x 3 block around (x, y).
int NearbyKinds(const Map& map, int x, int y) {
    static const NearbyTable table = MakeNearbyTable();
    // Every code from 1300 on is its own base, none of the three.
    auto kind = [](Element e) {
        const auto code = static_cast<unsigned>(e.GetValue());
        return code < table.size() ? table[code] : 0;
    };
    int kinds = 0;
    // The map reads a block inside one chunk straight from it.
    Element block[9];
    map.GetBackgroundBlock(x, y, block);
    for (const Element& e : block) kinds |= kind(e);
    return kinds;
}

// The kinds around a placement's cell, read once per placement and again
// after each nested one.
int NearbyKindsOf(const Map& map, int& cached, int x, int y) {
    if (cached < 0) cached = NearbyKinds(map, x, y);
    return cached;
}

bool IsLargeExtraPiece(Element e) { return e.IsExtra() && e.GetSize() > 1 && e != e.Simplify(); }
bool IsLargeExtraIcon(Element e) { return e.IsExtra() && e.GetSize() > 1 && e == e.Simplify(); }

}  // namespace

Rect BoundingRect(const std::vector<Rect>& rects) {
    if (rects.empty()) return Rect{};
    Rect bounds = rects.front();
    for (const Rect& r : rects) bounds = Union(bounds, r);
    return bounds;
}

TileSetter::TileSetter(Map& map, Collect collect) : m_map(map), m_collect(collect) {}

void TileSetter::Invalidate(int x, int y, int w, int h) {
    if (m_collect == Collect::Rectangles) m_invalidated.push_back(Rect{x, y, w, h});
    const long long right = static_cast<long long>(x) + w;
    const long long bottom = static_cast<long long>(y) + h;
    // Most rectangles of a large fill lie inside the bounds already.
    if (m_anyInvalidated && x >= m_left && y >= m_top && right <= m_right && bottom <= m_bottom) return;
    if (!m_anyInvalidated) {
        m_anyInvalidated = true;
        m_left = x;
        m_top = y;
        m_right = right;
        m_bottom = bottom;
        return;
    }
    m_left = std::min<long long>(m_left, x);
    m_top = std::min<long long>(m_top, y);
    m_right = std::max(m_right, right);
    m_bottom = std::max(m_bottom, bottom);
}

Rect TileSetter::InvalidatedBounds() const {
    if (!m_anyInvalidated) return Rect{};
    return Rect{static_cast<int>(m_left), static_cast<int>(m_top), static_cast<int>(m_right - m_left),
                static_cast<int>(m_bottom - m_top)};
}

std::vector<Rect> TileSetter::TakeInvalidated() {
    std::vector<Rect> taken;
    taken.swap(m_invalidated);
    m_anyInvalidated = false;
    return taken;
}

void TileSetter::ClearInvalidated() {
    m_invalidated.clear();
    m_anyInvalidated = false;
}

bool TileSetter::Place(int x, int y, Element tile, Placement how) {
    // Placements nest: a step that places a tile elsewhere suspends its own
    // placement on the stack until the nested one has run all its steps.
    m_stack.clear();
    const bool result = Begin(x, y, tile, how);
    while (!m_stack.empty()) {
        Nested nested;
        if (Resume(m_stack.back(), nested)) {
            Begin(nested.x, nested.y, nested.tile, Placement{});
        } else {
            m_stack.pop_back();
        }
    }
    return result;
}

bool TileSetter::PlaceUnit(int x, int y, Element tile) {
    if (tile == m_map.GetForeground(x, y)) return false;
    if (!m_map.SetForeground(x, y, tile)) return false;
    Invalidate(x, y, 1, 1);
    return true;
}

bool TileSetter::Begin(int x, int y, Element tile, Placement how) {
    if (tile.IsForeground()) return PlaceUnit(x, y, tile);
    if (!tile.IsBackground()) return false;

    const Element b0 = m_map.GetBackground(x, y);
    if (tile == b0 && !how.nextVariant) return false;
    // Stepping through the variants of the kind already there.
    if (how.nextVariant && tile.IsTerrain() && Base(b0) == Base(tile)) tile = b0.GetNext();
    if (!m_map.SetBackground(x, y, tile, true)) return false;
    // The drawn variants of the 5 x 5 block around the cell may have changed.
    Invalidate(x - 2, y - 2, 5, 5);
    // The unit goes when it can no longer stand on its new ground (an empty
    // cell can hold no unit anywhere).
    const Element unit = m_map.GetForeground(x, y);
    if (unit != kNoUnit && !m_map.AllowPlacement(x, y, unit, true)) PlaceUnit(x, y, Element(kNoUnit));

    // Most placements (plains over open sea, say) call for none of the
    // steps below; they end here. Every step tests the same conditions
    // first and does nothing without them.
    // Whether the tile calls for steps of its own depends on the tile alone;
    // a fill places one tile on many cells.
    if (tile != m_stepsTile || how.keepOtherHeadquarters != m_stepsKeep) {
        const int base = Base(tile);
        m_stepsTile = tile;
        m_stepsKeep = how.keepOtherHeadquarters;
        m_stepsOfTile = tile == kBridgeWestEast || base == kRoad || base == kReef ||
                        ((base == kHeadquarters || base == kLab) && !how.keepOtherHeadquarters) ||
                        IsLargeExtraIcon(tile);
        m_tileIsLand = tile.IsLand();
    }
    const bool stepsOfTile = m_stepsOfTile;
    const bool stepsOfOld = b0.IsPipe() || IsLargeExtraPiece(b0);
    if (!stepsOfTile && !stepsOfOld) {
        const int nearby = NearbyKinds(m_map, x, y);
        if (!(nearby & (kNearShoal | kNearSeaBound)) && !((nearby & kNearReef) && m_tileIsLand)) return true;
    }

    Frame frame;
    frame.x = x;
    frame.y = y;
    frame.tile = tile;
    frame.b0 = b0;
    frame.keepOtherHeadquarters = how.keepOtherHeadquarters;
    frame.stage = kOrientBridge;
    frame.index = 0;
    m_stack.push_back(frame);
    return true;
}

// Each stage below runs the step of its name for the placement `f`. A stage
// that needs a tile placed elsewhere stores it in `next` and returns true;
// the placement resumes in the same stage after the nested one, with
// f.index telling the stage how far it got. A stage that returns false is
// finished.

bool TileSetter::Resume(Frame& f, Nested& next) {
    while (f.stage < kStageCount) {
        if (RunStage(f, next)) {
            f.nearby = -1;  // the nested placement may change the block
            return true;
        }
        ++f.stage;
        f.index = 0;
    }
    return false;
}

bool TileSetter::RunStage(Frame& f, Nested& next) {
    switch (f.stage) {
        case kOrientBridge: return OrientBridge(f, next);
        case kCarryRoadOverWater: return CarryRoadOverWater(f, next);
        case kFixSeams: return FixSeams(f, next);
        case kFixShoals: return FixShoals(f, next);
        case kClearLandBesideReef: return ClearLandBesideReef(f, next);
        case kClearReefsBesideLand: return ClearReefsBesideLand(f, next);
        case kKeepOneHeadquarters: return KeepOneHeadquarters(f, next);
        case kFixSeaBoundExtras: return FixSeaBoundExtras(f, next);
        case kClearOverwrittenLarge: return ClearOverwrittenLarge(f, next);
        case kPlaceLargePieces: return PlaceLargePieces(f, next);
        default: return false;
    }
}

bool TileSetter::OrientBridge(Frame& f, Nested&) {
    if (f.tile != kBridgeWestEast) return false;
    Map& map = m_map;
    const int x = f.x, y = f.y;
    auto set = [&](int code) { return map.SetBackground(x, y, Element(code), true); };
    const Element n = map.GetBackground(x, y - 1);
    const Element s = map.GetBackground(x, y + 1);
    const Element w = map.GetBackground(x - 1, y);
    const Element e = map.GetBackground(x + 1, y);
    if (Base(f.b0) == kRiver) {
        // The bridge crosses the river that was there.
        set(kRiver);
        set((n.IsRiver() || s.IsRiver()) ? kBridgeWestEast : kBridgeNorthSouth);
        return false;
    }
    // Over water the bridge runs toward land, or on with a bridge in line.
    set(kSea);
    int code = kBridgeWestEast;
    if (n.IsLand() || s.IsLand()) {
        code = kBridgeNorthSouth;
    } else if (w.IsLand() || e.IsLand()) {
        code = kBridgeWestEast;
    } else if (n == kBridgeNorthSouth || s == kBridgeNorthSouth) {
        code = kBridgeNorthSouth;
    } else if (w == kBridgeWestEast || e == kBridgeWestEast) {
        code = kBridgeWestEast;
    } else if (Base(n) == kBridgeWestEast || Base(s) == kBridgeWestEast) {
        code = kBridgeNorthSouth;
    }
    set(code);
    return false;
}

bool TileSetter::CarryRoadOverWater(Frame& f, Nested& next) {
    // Runs once; index 1 marks a placement resumed after the nested bridge.
    if (f.index++ > 0) return false;
    if (Base(f.tile) != kRoad) return false;
    if (Base(f.b0) == kBridgeWestEast) {
        // A bridge already carries a road: painting road over it keeps the
        // bridge as it was, whichever way it runs and whatever water it spans.
        m_map.SetBackground(f.x, f.y, f.b0, false);
        return false;
    }
    if (Base(f.b0) == kRiver) {
        // A road over a river is carried by a bridge.
        m_map.SetBackground(f.x, f.y, Element(kRiver), true);
        next = Nested{f.x, f.y, Element(kBridgeWestEast)};
        return true;
    }
    return false;
}

bool TileSetter::FixSeams(Frame& f, Nested& next) {
    if (!f.b0.IsPipe()) return false;
    while (f.index < 4) {
        const Offset o = kSeamOrder[f.index++];
        const int i = f.x + o.dx, j = f.y + o.dy;
        if (Base(m_map.GetBackground(i, j)) == kPipeSeam && !m_map.AllowPlacement(i, j, Element(kPipeSeam), true)) {
            next = Nested{i, j, Element(kPipe)};
            return true;
        }
    }
    return false;
}

bool TileSetter::FixShoals(Frame& f, Nested& next) {
    // A step that looks for a kind absent from the block has nothing to do.
    if (f.index == 0 && !(NearbyKindsOf(m_map, f.nearby, f.x, f.y) & kNearShoal)) return false;
    while (f.index < 8) {
        const Offset o = kShoalOrder[f.index++];
        const int i = f.x + o.dx, j = f.y + o.dy;
        if (Base(m_map.GetBackground(i, j)) == kShoal && !m_map.AllowPlacement(i, j, Element(kShoal), true)) {
            next = Nested{i, j, Element(kSea)};
            return true;
        }
    }
    return false;
}

bool TileSetter::ClearLandBesideReef(Frame& f, Nested& next) {
    if (Base(f.tile) != kReef) return false;
    while (f.index < 9) {
        const Offset o = kBlockOrder[f.index++];
        const int i = f.x + o.dx, j = f.y + o.dy;
        if (m_map.GetBackground(i, j).IsLand()) {
            next = Nested{i, j, Element(kSea)};
            return true;
        }
    }
    return false;
}

bool TileSetter::ClearReefsBesideLand(Frame& f, Nested& next) {
    if (!f.tile.IsLand()) return false;
    if (f.index == 0 && !(NearbyKindsOf(m_map, f.nearby, f.x, f.y) & kNearReef)) return false;
    while (f.index < 9) {
        const Offset o = kBlockOrder[f.index++];
        const int i = f.x + o.dx, j = f.y + o.dy;
        if (Base(m_map.GetBackground(i, j)) == kReef) {
            next = Nested{i, j, Element(kSea)};
            return true;
        }
    }
    return false;
}

bool TileSetter::KeepOneHeadquarters(Frame& f, Nested& next) {
    if ((Base(f.tile) != kHeadquarters && Base(f.tile) != kLab) || f.keepOtherHeadquarters) return false;
    // The HQ and the lab of the tile's army; the neutral row has no HQ (its
    // column 0 is the missile silo).
    const int army = f.tile.GetArmy();
    const int hq = Building(kHeadquarters, army);
    const int lab = Building(kLab, army);
    const int hqCode = (hq == kMissileSilo) ? lab : hq;
    const int height = m_map.GetHeight();
    const std::int64_t self = static_cast<std::int64_t>(f.x) * height + f.y;
    // The map keeps where its HQs and labs are, so each step finds the next
    // one without scanning the map.
    std::int64_t k = f.index;
    while ((k = m_map.FindBackground(k, hqCode, lab)) >= 0) {
        if (k != self) {
            f.index = k + 1;
            next = Nested{static_cast<int>(k / height), static_cast<int>(k % height), Element(kPlains)};
            return true;
        }
        ++k;
    }
    return false;
}

bool TileSetter::FixSeaBoundExtras(Frame& f, Nested& next) {
    if (f.index == 0 && !(NearbyKindsOf(m_map, f.nearby, f.x, f.y) & kNearSeaBound)) return false;
    while (f.index < 9) {
        const Offset o = kBlockOrder[f.index++];
        const int i = f.x + o.dx, j = f.y + o.dy;
        const Element b = m_map.GetBackground(i, j);
        if (Base(b) == kSeaBoundExtra && !m_map.AllowPlacement(i, j, b, true)) {
            // A sea-bound extra touching land gives way to a land one on the
            // same footprint. The icon stands at offset (1, 1).
            int ox = 1, oy = 1;
            b.GetLargeOffset(ox, oy);
            next = Nested{i - ox + 1, j - oy + 1, Element(kSeaBoundReplacement)};
            return true;
        }
    }
    return false;
}

bool TileSetter::ClearOverwrittenLarge(Frame& f, Nested&) {
    if (!IsLargeExtraPiece(f.b0)) return false;
    // Overwriting one piece removes the whole object first.
    const int x = f.x, y = f.y;
    int ox = 0, oy = 0;
    f.b0.GetLargeOffset(ox, oy);
    const int n = f.b0.GetSize();
    const Element ground = f.b0.GetBase();
    for (int i = x - ox; i <= x - ox + n - 1; ++i) {
        for (int j = y - oy; j <= y - oy + n - 1; ++j) m_map.SetBackground(i, j, ground, true);
    }
    m_map.SetBackground(x, y, f.tile, true);
    Invalidate(x - ox, y - oy, n, n);
    return false;
}

bool TileSetter::PlaceLargePieces(Frame& f, Nested& next) {
    if (!IsLargeExtraIcon(f.tile)) return false;
    // The clicked cell holds the piece at offset (1, 1).
    const int n = f.tile.GetSize();
    if (f.index >= n * n) return false;
    const int m = static_cast<int>(f.index / n);
    const int s = static_cast<int>(f.index % n);
    ++f.index;
    next = Nested{f.x - 1 + m, f.y - 1 + s, Element(f.tile.GetTopLeft() + m + kExtrasPerRow * s)};
    return true;
}

PlaceTileResult PlaceTile(Map& map, int x, int y, Element tile, Placement how) {
    TileSetter setter(map);
    PlaceTileResult result;
    result.changed = setter.Place(x, y, tile, how);
    result.invalidated = setter.TakeInvalidated();
    return result;
}

}  // namespace edit
