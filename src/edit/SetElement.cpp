#include "edit/SetElement.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "model/Map.h"

namespace edit {

namespace {

// Steps of a background placement that may place tiles on other cells; a
// placement in progress resumes at one of them after each nested placement.
enum Stage : int {
    kBridge,          // orient a bridge
    kRoadOverWater,   // a road over a river or bridge becomes a bridge
    kSeams,           // seams beside a changed pipe
    kShoals,          // shoals that lost their shore
    kReefs,           // land beside a new reef
    kLandBesideReefs, // reefs beside new land
    kOneHeadquarters, // one HQ or lab per army
    kSeaBound,        // sea-bound extras that touch land
    kOverwritten,     // an overwritten large extra
    kPlaceLarge,      // the pieces of a new large extra
    kDone,
};

constexpr int kPlains = 0;
constexpr int kRoad = 1;
constexpr int kBridgeWestEast = 2;
constexpr int kRiver = 3;
constexpr int kPipe = 16;
constexpr int kReef = 30;
constexpr int kBridgeNorthSouth = 32;
constexpr int kShoal = 39;
constexpr int kSea = 60;
constexpr int kPipeSeam = 226;
constexpr int kHeadquarters = 300;
constexpr int kLab = 306;
constexpr int kMissileSilo = 350;
constexpr int kSeaBoundExtra = 1046;
constexpr int kSeaBoundReplacement = 986;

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
constexpr Offset kBlockOrder[9] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 0},
                                   {0, 1},   {1, -1}, {1, 0},  {1, 1}};

// Kinds of cells that the steps after a placement look for around it.
enum : int { kNearShoal = 1, kNearReef = 2, kNearSeaBound = 4 };

int NearbyKind(int code) {
    static const auto table = [] {
        std::array<unsigned char, 1300> t{};
        for (int c = 0; c < static_cast<int>(t.size()); ++c) {
            const int b = tile::Base(c);
            t[c] = static_cast<unsigned char>(b == kShoal ? kNearShoal
                                              : b == kReef ? kNearReef
                                              : b == kSeaBoundExtra ? kNearSeaBound
                                                                    : 0);
        }
        return t;
    }();
    // Every code from 1300 on is its own base, none of the three.
    return static_cast<unsigned>(code) < table.size() ? table[static_cast<unsigned>(code)] : 0;
}

// The kinds present in the 3 x 3 block around (x, y).
int NearbyKinds(const Map& map, int x, int y) {
    Element block[9];
    map.GetBackgroundBlock(x, y, block);
    int kinds = 0;
    for (const Element& e : block) kinds |= NearbyKind(e.GetValue());
    return kinds;
}

bool IsLargeExtraPiece(Element e) { return e.IsExtra() && e.GetSize() > 1 && e != e.Simplify(); }
bool IsLargeExtraIcon(Element e) { return e.IsExtra() && e.GetSize() > 1 && e == e.Simplify(); }

}  // namespace

CellRect BoundingRect(const std::vector<CellRect>& rects) {
    if (rects.empty()) return CellRect{};
    long long x0 = rects.front().x, y0 = rects.front().y;
    long long x1 = x0 + rects.front().width, y1 = y0 + rects.front().height;
    for (const CellRect& r : rects) {
        x0 = std::min<long long>(x0, r.x);
        y0 = std::min<long long>(y0, r.y);
        x1 = std::max<long long>(x1, static_cast<long long>(r.x) + r.width);
        y1 = std::max<long long>(y1, static_cast<long long>(r.y) + r.height);
    }
    return CellRect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                    static_cast<int>(y1 - y0)};
}

TileSetter::TileSetter(Map& map, Collect collect) : m_map(map), m_collect(collect) {}

void TileSetter::Invalidate(int x, int y, int w, int h) {
    if (m_collect == Collect::Rectangles) m_invalidated.push_back(CellRect{x, y, w, h});
    const long long right = static_cast<long long>(x) + w;
    const long long bottom = static_cast<long long>(y) + h;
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

CellRect TileSetter::InvalidatedBounds() const {
    if (!m_anyInvalidated) return CellRect{};
    return CellRect{static_cast<int>(m_left), static_cast<int>(m_top), static_cast<int>(m_right - m_left),
                    static_cast<int>(m_bottom - m_top)};
}

std::vector<CellRect> TileSetter::TakeInvalidated() {
    std::vector<CellRect> taken;
    taken.swap(m_invalidated);
    m_anyInvalidated = false;
    return taken;
}

void TileSetter::ClearInvalidated() {
    m_invalidated.clear();
    m_anyInvalidated = false;
}

bool TileSetter::SetElement(int x, int y, Element tile, Placement how) {
    // Placements nest: a step that places a tile elsewhere suspends its own
    // placement on the stack until the nested one has run all its steps.
    m_stack.clear();
    const bool result = Begin(x, y, tile, how);
    while (!m_stack.empty()) {
        int nx = 0, ny = 0;
        Element nested;
        if (Resume(m_stack.back(), nx, ny, nested)) {
            Begin(nx, ny, nested, Placement{});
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
    // The unit goes when it can no longer stand on its new ground.
    if (!m_map.AllowPlacement(x, y, m_map.GetForeground(x, y), true)) PlaceUnit(x, y, Element(Element::kNoUnit));

    Frame frame;
    frame.x = x;
    frame.y = y;
    frame.tile = tile;
    frame.b0 = b0;
    frame.keepOtherHeadquarters = how.keepOtherHeadquarters;
    frame.stage = kBridge;
    frame.index = 0;
    m_stack.push_back(frame);
    return true;
}

bool TileSetter::Resume(Frame& f, int& cx, int& cy, Element& ctile) {
    Map& map = m_map;
    const int x = f.x;
    const int y = f.y;
    auto set = [&](int i, int j, int code) { return map.SetBackground(i, j, Element(code), true); };
    auto call = [&](int i, int j, int code) {
        f.nearby = -1;  // the nested placement may change the block
        cx = i;
        cy = j;
        ctile = Element(code);
        return true;
    };

    switch (f.stage) {
        case kBridge:
            if (f.tile == kBridgeWestEast) {
                const Element n = map.GetBackground(x, y - 1);
                const Element s = map.GetBackground(x, y + 1);
                const Element w = map.GetBackground(x - 1, y);
                const Element e = map.GetBackground(x + 1, y);
                if (Base(f.b0) == kRiver) {
                    // The bridge crosses the river that was there.
                    set(x, y, kRiver);
                    set(x, y, (n.IsRiver() || s.IsRiver()) ? kBridgeWestEast : kBridgeNorthSouth);
                } else {
                    // Over water the bridge runs toward land, or on with a bridge in line.
                    set(x, y, kSea);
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
                    set(x, y, code);
                }
            }
            f.stage = kRoadOverWater;
            [[fallthrough]];

        case kRoadOverWater:
            f.stage = kSeams;
            f.index = 0;
            if (Base(f.tile) == kRoad && Base(f.b0) == kBridgeWestEast) {
                // A bridge already carries a road: painting road over it keeps
                // the bridge as it was, whichever way it runs and whatever
                // water it spans.
                map.SetBackground(x, y, f.b0, false);
            } else if (Base(f.tile) == kRoad && Base(f.b0) == kRiver) {
                // A road over a river is carried by a bridge.
                set(x, y, kRiver);
                return call(x, y, kBridgeWestEast);
            }
            [[fallthrough]];

        case kSeams:
            if (f.b0.IsPipe()) {
                while (f.index < 4) {
                    const Offset o = kSeamOrder[f.index++];
                    const int i = x + o.dx, j = y + o.dy;
                    if (Base(map.GetBackground(i, j)) == kPipeSeam &&
                        !map.AllowPlacement(i, j, Element(kPipeSeam), true)) {
                        return call(i, j, kPipe);
                    }
                }
            }
            f.stage = kShoals;
            f.index = 0;
            [[fallthrough]];

        case kShoals:
            // A step that looks for a kind absent from the block has nothing to do.
            if (f.index == 0 && f.nearby < 0) f.nearby = NearbyKinds(map, x, y);
            if (f.index == 0 && !(f.nearby & kNearShoal)) f.index = 8;
            while (f.index < 8) {
                const Offset o = kShoalOrder[f.index++];
                const int i = x + o.dx, j = y + o.dy;
                if (Base(map.GetBackground(i, j)) == kShoal && !map.AllowPlacement(i, j, Element(kShoal), true)) {
                    return call(i, j, kSea);
                }
            }
            f.stage = kReefs;
            f.index = 0;
            [[fallthrough]];

        case kReefs:
            if (Base(f.tile) == kReef) {
                while (f.index < 9) {
                    const Offset o = kBlockOrder[f.index++];
                    const int i = x + o.dx, j = y + o.dy;
                    if (map.GetBackground(i, j).IsLand()) return call(i, j, kSea);
                }
            }
            f.stage = kLandBesideReefs;
            f.index = 0;
            [[fallthrough]];

        case kLandBesideReefs:
            if (f.index == 0 && f.nearby < 0) f.nearby = NearbyKinds(map, x, y);
            if (f.tile.IsLand() && (f.index > 0 || (f.nearby & kNearReef))) {
                while (f.index < 9) {
                    const Offset o = kBlockOrder[f.index++];
                    const int i = x + o.dx, j = y + o.dy;
                    if (Base(map.GetBackground(i, j)) == kReef) return call(i, j, kSea);
                }
            }
            f.stage = kOneHeadquarters;
            f.index = 0;
            [[fallthrough]];

        case kOneHeadquarters:
            if ((Base(f.tile) == kHeadquarters || Base(f.tile) == kLab) && !f.keepOtherHeadquarters) {
                // The HQ and the lab of the tile's army; the neutral row has no
                // HQ (its column 0 is the missile silo).
                const int army = f.tile.GetArmy();
                const int hq = kHeadquarters + 10 * army;
                const int lab = kLab + 10 * army;
                const int hqCode = (hq == kMissileSilo) ? lab : hq;
                const int height = map.GetHeight();
                const std::int64_t self = static_cast<std::int64_t>(x) * height + y;
                // The map keeps where its HQs and labs are, so each step finds
                // the next one without scanning the map.
                std::int64_t k = f.index;
                while ((k = map.FindBackground(k, hqCode, lab)) >= 0) {
                    if (k != self) {
                        f.index = k + 1;
                        return call(static_cast<int>(k / height), static_cast<int>(k % height), kPlains);
                    }
                    ++k;
                }
            }
            f.stage = kSeaBound;
            f.index = 0;
            [[fallthrough]];

        case kSeaBound:
            if (f.index == 0 && f.nearby < 0) f.nearby = NearbyKinds(map, x, y);
            if (f.index == 0 && !(f.nearby & kNearSeaBound)) f.index = 9;
            while (f.index < 9) {
                const Offset o = kBlockOrder[f.index++];
                const int i = x + o.dx, j = y + o.dy;
                const Element b = map.GetBackground(i, j);
                if (Base(b) == kSeaBoundExtra && !map.AllowPlacement(i, j, b, true)) {
                    // A sea-bound extra touching land gives way to a land one
                    // on the same footprint. The icon stands at offset (1, 1).
                    int ox = 1, oy = 1;
                    b.GetLargeOffset(ox, oy);
                    return call(i - ox + 1, j - oy + 1, kSeaBoundReplacement);
                }
            }
            f.stage = kOverwritten;
            f.index = 0;
            [[fallthrough]];

        case kOverwritten:
            if (IsLargeExtraPiece(f.b0)) {
                // Overwriting one piece removes the whole object first.
                int ox = 0, oy = 0;
                f.b0.GetLargeOffset(ox, oy);
                const int n = f.b0.GetSize();
                const Element ground = f.b0.GetBase();
                for (int i = x - ox; i <= x - ox + n - 1; ++i) {
                    for (int j = y - oy; j <= y - oy + n - 1; ++j) map.SetBackground(i, j, ground, true);
                }
                map.SetBackground(x, y, f.tile, true);
                Invalidate(x - ox, y - oy, n, n);
            }
            f.stage = kPlaceLarge;
            f.index = 0;
            [[fallthrough]];

        case kPlaceLarge:
            if (IsLargeExtraIcon(f.tile)) {
                // The clicked cell holds the piece at offset (1, 1).
                const int n = f.tile.GetSize();
                const int topLeft = f.tile.GetTopLeft();
                if (f.index < n * n) {
                    const int m = static_cast<int>(f.index / n);
                    const int s = static_cast<int>(f.index % n);
                    ++f.index;
                    return call(x - 1 + m, y - 1 + s, topLeft + m + 20 * s);
                }
            }
            f.stage = kDone;
            [[fallthrough]];

        case kDone:
        default:
            return false;
    }
}

SetElementResult SetElement(Map& map, int x, int y, Element tile, Placement how) {
    TileSetter setter(map);
    SetElementResult result;
    result.changed = setter.SetElement(x, y, tile, how);
    result.invalidated = setter.TakeInvalidated();
    return result;
}

}  // namespace edit
