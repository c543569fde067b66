#include "model/Map.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "model/Preferences.h"

using namespace codes;  // tile codes by name; tile:: holds the classification flags

namespace {

bool ValidSize(int v) { return v >= Map::kMinSize && v <= Map::kMaxSize; }

// Neighbour masks for the road, river and pipe tables.
enum : int { kN = 1, kS = 2, kW = 4, kE = 8 };

// Indexed by the mask of the neighbours that pass: N | S | W | E.
constexpr int kRoadShapes[16] = {
    1,    // none
    31,   // N
    31,   // S
    31,   // N S
    1,    // W
    212,  // N W
    122,  // S W
    152,  // N S W
    1,    // E
    211,  // N E
    121,  // S E
    151,  // N S E
    1,    // W E
    182,  // N W E
    181,  // S W E
    61,   // N S W E
};

constexpr int kRiverShapes[16] = {
    3, 33, 33, 33, 3, 214, 124, 154, 3, 213, 123, 153, 3, 184, 183, 63,
};

constexpr int kPipeShapes[16] = {
    16,   // none
    166,  // N
    136,  // S
    46,   // N S
    106,  // W
    107,  // N W
    47,   // S W
    46,   // N S W
    76,   // E
    77,   // N E
    17,   // S E
    46,   // N S E
    16,   // W E
    16,   // N W E
    16,   // S W E
    16,   // N S W E
};

bool IsFootUnit(int u) { return u == kRifleman || u == kSniper || u == kRocketTrooper; }
bool IsGroundVehicle(int u) {
    switch (u) {
        case kReconCar: case kLightTank: case kArtillery: case kSupplyCarrier: case kRocketTruck: case kAntiAirTank:
        case kMediumTank: case kScoutBike: case kMissileCarrier: case kHeavyTank:
            return true;
        default:
            return false;
    }
}
bool IsAirUnit(int u) {
    return u == kFighter || u == kBomber || u == kAttackHelicopter || u == kTransportHelicopter || u == kStealthBomber ||
           u == kAirship;
}
bool IsDeepWaterVessel(int u) { return u == kBattleship || u == kCarrier || u == kSubmarine || u == kCruiser; }
bool IsShallowWaterVessel(int u) { return u == kLandingCraft || u == kGunboat; }

}  // namespace

Map::Map(int width, int height, const MapDefaults& defaults) {
    if (!ValidSize(width)) width = ValidSize(defaults.width) ? defaults.width : 30;
    if (!ValidSize(height)) height = ValidSize(defaults.height) ? defaults.height : 20;
    m_name = "[untitled]";
    m_author = defaults.author;
    m_tileset = defaults.tileset;
    m_width = width;
    m_height = height;
    m_background = Grid(width, height, Element(defaults.terrain));
    m_backgroundDraw = Grid(width, height, Element(defaults.terrain));
    m_foreground = Grid(width, height, Element(kNoUnit));
    UpdateDraw();
    m_modified = false;
}

Map::Map(int width, int height) : Map(width, height, PreferredMapDefaults()) {}

bool Map::SetTileset(int tileset) {
    m_tileset = tileset;
    m_modified = true;
    return true;
}

bool Map::SetName(const std::string& name) {
    m_name = name;
    m_modified = true;
    return true;
}

bool Map::SetAuthor(const std::string& author) {
    m_author = author;
    m_modified = true;
    return true;
}

bool Map::SetDescription(const std::string& description) {
    m_description = description;
    m_modified = true;
    return true;
}

bool Map::SetBackground(int x, int y, Element code, bool enforce) {
    if (!Contains(x, y)) return false;
    if (enforce && !AllowPlacement(x, y, code, false)) return false;
    m_background.At(x, y) = code;
    // Drawn shapes depend on cells up to two steps away.
    UpdateDraw(x - 2, y - 2, 5, 5);
    m_modified = true;
    return true;
}

bool Map::SetForeground(int x, int y, Element code) {
    if (!Contains(x, y)) return false;
    if (!AllowPlacement(x, y, code, false)) return false;
    m_foreground.At(x, y) = code;
    m_modified = true;
    return true;
}

bool Map::SetBackgroundDraw(int x, int y, Element code) {
    if (!Contains(x, y)) return false;
    m_backgroundDraw.At(x, y) = code;
    return true;
}

bool Map::SetBackground(const Grid& grid) {
    if (grid.GetWidth() != m_width || grid.GetHeight() != m_height) return false;
    m_background = grid;
    UpdateDraw();
    m_modified = true;
    return true;
}

bool Map::SetBackgroundDraw(const Grid& grid) {
    if (grid.GetWidth() != m_width || grid.GetHeight() != m_height) return false;
    m_backgroundDraw = grid;
    return true;
}

bool Map::SetForeground(const Grid& grid) {
    if (grid.GetWidth() != m_width || grid.GetHeight() != m_height) return false;
    m_foreground = grid;
    m_modified = true;
    return true;
}

bool Map::Fill(Element code) {
    // Placement depends only on the background, never on drawn codes, and the
    // drawn grid is a pure function of the background; so storing every
    // accepted cell first and deriving once gives the same map as setting the
    // cells one by one, at a fraction of the cost.
    for (int x = 0; x < m_width; ++x) {
        for (int y = 0; y < m_height; ++y) {
            if (AllowPlacement(x, y, code, false)) m_background.At(x, y) = code;
        }
    }
    UpdateDraw();
    m_modified = true;
    return true;
}

bool Map::SetWidth(int width) { return SetWidth(width, Element(g_infoDefaultTerrain)); }
bool Map::SetHeight(int height) { return SetHeight(height, Element(g_infoDefaultTerrain)); }
bool Map::SetSize(int width, int height) { return SetSize(width, height, Element(g_infoDefaultTerrain)); }

bool Map::SetWidth(int width, Element terrain) {
    if (!ValidSize(width)) return false;
    m_background.Resize(width, m_height, terrain);
    m_backgroundDraw.Resize(width, m_height, terrain);
    m_foreground.Resize(width, m_height, Element(codes::kNoUnit));
    m_width = width;
    UpdateDraw();
    m_modified = true;
    return true;
}

bool Map::SetHeight(int height, Element terrain) {
    if (!ValidSize(height)) return false;
    m_background.Resize(m_width, height, terrain);
    m_backgroundDraw.Resize(m_width, height, terrain);
    m_foreground.Resize(m_width, height, Element(codes::kNoUnit));
    m_height = height;
    UpdateDraw();
    m_modified = true;
    return true;
}

bool Map::SetSize(int width, int height, Element terrain) {
    const bool w = SetWidth(width, terrain);
    const bool h = SetHeight(height, terrain);
    return w && h;
}

// ---------------------------------------------------------------------------
// Placement rules

unsigned char Map::FlagsAt(int x, int y) const {
    return tile::Flags(Contains(x, y) ? m_background.At(x, y).GetValue() : kSea);
}

bool Map::AllowPlacement(int x, int y, Element code, bool recheck) const {
    // The rules look at most four cells away from (x, y). Beyond a margin of
    // a few cells everything they read is open sea, so a far coordinate gets
    // the answer of the margin itself; clamping keeps the neighbour
    // arithmetic clear of integer overflow at the extremes.
    constexpr int kMargin = 8;
    x = std::clamp(x, -kMargin, m_width + kMargin);
    y = std::clamp(y, -kMargin, m_height + kMargin);
    if (code.IsForeground()) {
        if (!recheck && code == GetForeground(x, y)) return true;
        if (code == codes::kNoUnit) return true;
        return AllowUnit(x, y, code);
    }
    if (code.IsBackground()) {
        if (!recheck && code == GetBackground(x, y)) return true;
        if (code.IsBuilding()) return true;
        if (code.IsExtra()) return AllowExtra(x, y, code);
        switch (tile::Base(code.GetValue())) {
            case kPlains: case kRoad: case kPipe: case kSea: case kWoods: case kMountain: case kBrokenSeam:
                return true;
            case kReef:
                return (FlagsAt(x, y) & tile::kSea) != 0;
            case kBridge:
                return AllowBridge(x, y);
            case kRiver:
                return AllowRiver(x, y);
            case kShoal:
                return AllowShoal(x, y);
            case kPipeSeam:
                return AllowSeam(x, y);
            default:
                return false;
        }
    }
    return false;
}

bool Map::AllowBridge(int x, int y) const {
    const Element here = GetBackground(x, y);
    if (tile::Base(here.GetValue()) == kRiver) return true;
    if (!here.IsSea()) return false;
    const bool w = FlagsAt(x - 1, y) & tile::kLand;
    const bool n = FlagsAt(x, y - 1) & tile::kLand;
    const bool e = FlagsAt(x + 1, y) & tile::kLand;
    const bool s = FlagsAt(x, y + 1) & tile::kLand;
    // Never in a corner formed by land.
    if ((w && n) || (n && e) || (e && s) || (s && w)) return false;
    // Touch land or continue a bridge running the same way.
    return w || GetBackground(x - 1, y) == kBridgeWestEast || n || GetBackground(x, y - 1) == kBridgeNorthSouth || e ||
           GetBackground(x + 1, y) == kBridgeWestEast || s || GetBackground(x, y + 1) == kBridgeNorthSouth;
}

bool Map::AllowRiver(int x, int y) const {
    auto river = [this](int i, int j) { return (FlagsAt(i, j) & tile::kRiver) != 0; };
    const bool w = river(x - 1, y), n = river(x, y - 1), e = river(x + 1, y), s = river(x, y + 1);
    // No 2 x 2 block of river.
    if (w && n && river(x - 1, y - 1)) return false;
    if (n && e && river(x + 1, y - 1)) return false;
    if (e && s && river(x + 1, y + 1)) return false;
    if (s && w && river(x - 1, y + 1)) return false;
    return true;
}

bool Map::AllowShoal(int x, int y) const {
    auto land = [this](int i, int j) { return (FlagsAt(i, j) & tile::kLand) != 0; };
    const bool w = land(x - 1, y), n = land(x, y - 1), e = land(x + 1, y), s = land(x, y + 1);
    if (!w && !n && !e && !s) return false;
    if (w && n && e && s) return false;
    if (w && e && !n && !s) return false;
    if (!w && !e && n && s) return false;
    if (land(x - 1, y - 1) && !w && !n) return false;
    if (land(x + 1, y - 1) && !n && !e) return false;
    if (land(x + 1, y + 1) && !e && !s) return false;
    if (land(x - 1, y + 1) && !s && !w) return false;
    return true;
}

bool Map::AllowSeam(int x, int y) const {
    const unsigned char here = FlagsAt(x, y);
    if (!(here & tile::kPipe) && tile::Base(GetBackground(x, y).GetValue()) != kBrokenSeam) return false;
    auto pipe = [this](int i, int j) { return (FlagsAt(i, j) & tile::kPipe) != 0; };
    auto plain = [this](int i, int j) { return (FlagsAt(i, j) & tile::kPipeBase) != 0; };
    const bool n = pipe(x, y - 1), s = pipe(x, y + 1), w = pipe(x - 1, y), e = pipe(x + 1, y);
    if (!n && !s && !w && !e) return true;
    if (!(w && e) && !(n && s)) return false;
    if (plain(x - 1, y) && plain(x + 1, y)) return true;
    return plain(x, y - 1) && plain(x, y + 1);
}

bool Map::AllowUnit(int x, int y, Element unit) const {
    const Element ground = GetBackground(x, y);
    if (ground.IsExtra()) return false;
    if (ground == kNoTerrain) return true;
    const int u = tile::Base(unit.GetValue());
    if (u < kRifleman || u > kAirship) return false;
    const bool building = ground.IsBuilding();
    const int t = tile::Base(ground.GetValue());
    if (IsFootUnit(u)) {
        return building || t == kPlains || t == kRoad || t == kBridge || t == kRiver || t == kShoal || t == kWoods ||
               t == kMountain || t == kBrokenSeam;
    }
    if (IsGroundVehicle(u)) {
        return building || t == kPlains || t == kRoad || t == kBridge || t == kShoal || t == kWoods || t == kBrokenSeam;
    }
    if (IsAirUnit(u)) return t != kPipe && t != kPipeSeam;
    if (IsDeepWaterVessel(u)) return t == kReef || t == kSea || t == kPort;
    if (IsShallowWaterVessel(u)) return t == kReef || t == kShoal || t == kSea || t == kPort;
    if (u == kPipeRunner) return t == kPipe || t == kPipeSeam || t == kBase;
    return false;  // kinds 13..19 are no units
}

bool Map::AllowExtra(int x, int y, Element extra) const {
    const int b = tile::Base(extra.GetValue());
    const bool icon = extra == b;
    switch (b) {
        case kBoulders: case kCrater: case kWreckedTank: case kRuinedWall: case kCamp: case kWindmill:
            return true;
        case kAncientRuins: case kFuelDepot: case kLaunchSite: case kRadarStation:
            return !icon || (x >= 1 && x <= m_width - 2 && y >= 1 && y <= m_height - 2);
        case kOilPlatform: {
            int dx = 1, dy = 1;
            extra.GetLargeOffset(dx, dy);
            // The footprint and a ring one cell wide around it must be water.
            const int left = x - dx - 1, top = y - dy - 1;
            for (int i = left; i <= left + 5; ++i) {
                for (int j = top; j <= top + 5; ++j) {
                    if (FlagsAt(i, j) & tile::kLand) return false;
                }
            }
        }
            [[fallthrough]];
        case kVolcano: case kStepPyramid: case kCastle: case kMonument:
            return !icon || (x >= 1 && x <= m_width - 3 && y >= 1 && y <= m_height - 3);
        default:
            return false;
    }
}

// ---------------------------------------------------------------------------
// Drawn variants

bool Map::IsPipeForDrawing(int x, int y) const {
    const Element here = GetBackground(x, y);
    if (here.IsPipe()) return true;
    if (tile::Base(here.GetValue()) == kBrokenSeam) return AllowPlacement(x, y, Element(kPipeSeam), false);
    return false;
}

namespace {

// Mask of the orthogonal neighbours whose flags have `flag`.
inline int SideMask(unsigned char n, unsigned char s, unsigned char w, unsigned char e, unsigned char flag) {
    return ((n & flag) ? kN : 0) | ((s & flag) ? kS : 0) | ((w & flag) ? kW : 0) | ((e & flag) ? kE : 0);
}

// Sea closed in by land on three or four sides, by the mask of the land
// sides; 0 where the sea is open on two sides or more.
constexpr int kSeaEnclosures[16] = {
    0, 0, 0, 0, 0, 0, 0,
    37,   // N S W: open to the east
    0, 0, 0,
    67,   // N S E: open to the west
    0,
    97,   // N W E: open to the south
    127,  // S W E: open to the north
    7,    // all four sides
};

// The shoal picture for the masks of its land sides and shoal sides. The
// first row whose land sides are all land decides.
int ShoalShape(int land, int shoal) {
    auto has = [land](int bits) { return (land & bits) == bits; };
    // Shapes for the two open sides tested: both shoal, only the first, only
    // the second, neither.
    auto pick = [shoal](int first, int second, int both, int onlyFirst, int onlySecond, int neither) {
        const bool a = shoal & first, c = shoal & second;
        return a ? (c ? both : onlyFirst) : (c ? onlySecond : neither);
    };
    if (has(kS | kW | kE)) return 219;
    if (has(kN | kW | kE)) return 189;
    if (has(kN | kS | kE)) return 159;
    if (has(kN | kS | kW)) return 129;
    if (has(kN | kW)) return pick(kS, kE, 73, 71, 13, 11);
    if (has(kN | kE)) return pick(kS, kW, 72, 14, 74, 12);
    if (has(kS | kW)) return pick(kN, kE, 101, 103, 43, 41);
    if (has(kS | kE)) return pick(kN, kW, 102, 104, 44, 42);
    if (has(kN)) return pick(kW, kE, 39, 131, 132, 99);
    if (has(kS)) return pick(kW, kE, 40, 161, 162, 100);
    if (has(kW)) return pick(kN, kS, 9, 191, 221, 69);
    if (has(kE)) return pick(kN, kS, 10, 192, 222, 70);
    return 39;
}

}  // namespace

bool Map::UpdateDrawElement(int x, int y) {
    if (!Contains(x, y)) return false;
    m_backgroundDraw.At(x, y) = Element(DeriveCode<false>(x, y));
    return true;
}

// The drawn code of the cell (x, y), which must lie inside the map. With
// kInterior the cell is at least one cell away from every edge, so its
// orthogonal neighbours are read straight from the grid; the rare shapes
// that look further (pipes, broken seams, river mouths) always take the
// checked path.
template <bool kInterior>
int Map::DeriveCode(int x, int y) {
    const Element* cell = &std::as_const(m_background).Cells()[static_cast<std::size_t>(x) * m_height + y];
    const int b = cell->GetValue();
    // Codes that draw as stored need no neighbours.
    switch (b) {
        case kRoad: case kBridge: case kRiver: case kPipe: case kShoal: case kSea: case kMountain: case kBrokenSeam:
        case kPipeSeam:
            break;
        default:
            return b;
    }
    if (b == kBridge) return kBridge;
    if (b == kMountain) return kMountainDrawn;
    if (b == kPipe) {
        const int m = (IsPipeForDrawing(x, y - 1) ? kN : 0) | (IsPipeForDrawing(x, y + 1) ? kS : 0) |
                      (IsPipeForDrawing(x - 1, y) ? kW : 0) | (IsPipeForDrawing(x + 1, y) ? kE : 0);
        return kPipeShapes[m];
    }

    unsigned char fn, fs, fw, fe;
    if constexpr (kInterior) {
        const std::ptrdiff_t column = m_height;
        fn = tile::Flags(cell[-1].GetValue());
        fs = tile::Flags(cell[1].GetValue());
        fw = tile::Flags(cell[-column].GetValue());
        fe = tile::Flags(cell[column].GetValue());
    } else {
        fn = FlagsAt(x, y - 1);
        fs = FlagsAt(x, y + 1);
        fw = FlagsAt(x - 1, y);
        fe = FlagsAt(x + 1, y);
    }
    const bool plainNS = (fn & fs & tile::kPipeBase) != 0;
    switch (b) {
        case kRoad:
            return kRoadShapes[SideMask(fn, fs, fw, fe, tile::kRoad)];
        case kRiver:
            return kRiverShapes[SideMask(fn, fs, fw, fe, tile::kRiver)];
        case kPipeSeam:
            return plainNS ? kPipeSeamNorthSouth : kPipeSeam;
        case kBrokenSeam:
            if (!IsPipeForDrawing(x, y)) return kBrokenSeam;
            if (plainNS) return kBrokenSeamNorthSouth;
            if (fw & fe & tile::kPipeBase) return kBrokenSeamWestEast;
            return kBrokenSeam;
        case kShoal:
            return ShoalShape(SideMask(fn, fs, fw, fe, tile::kLand), SideMask(fn, fs, fw, fe, tile::kShoal));
        default: {  // kSea
            const int enclosed = kSeaEnclosures[SideMask(fn, fs, fw, fe, tile::kLand)];
            if (enclosed != 0) return enclosed;
            // A mouth needs a river-like neighbour.
            if (!((fn | fs | fw | fe) & tile::kRiver)) return kSea;
            return DeriveMouth(x, y);
        }
    }
}

// River mouths for the sea cell (x, y): a straight river running head-on
// into open water.
int Map::DeriveMouth(int x, int y) {
    auto sea = [this](int i, int j) { return (FlagsAt(i, j) & tile::kSea) != 0; };
    auto river = [this](int i, int j) { return (FlagsAt(i, j) & tile::kRiver) != 0; };
    struct Mouth {
        int rx, ry;                        // the river neighbour
        int o1x, o1y, o2x, o2y, o3x, o3y;  // the other orthogonal sides
        int d1x, d1y, d2x, d2y;            // the diagonals facing away
        int required;
        int result;
    };
    static constexpr Mouth kMouths[4] = {
        {1, 0, 0, -1, 0, 1, -1, 0, -1, -1, -1, 1, 3, 4},
        {-1, 0, 0, -1, 0, 1, 1, 0, 1, -1, 1, 1, 3, 34},
        {0, 1, 0, -1, -1, 0, 1, 0, -1, -1, 1, -1, 33, 64},
        {0, -1, 0, 1, -1, 0, 1, 0, -1, 1, 1, 1, 33, 94},
    };
    for (const Mouth& m : kMouths) {
        if (!river(x + m.rx, y + m.ry)) continue;
        if (!sea(x + m.o1x, y + m.o1y) || !sea(x + m.o2x, y + m.o2y) || !sea(x + m.o3x, y + m.o3y)) continue;
        if (!sea(x + m.d1x, y + m.d1y) || !sea(x + m.d2x, y + m.d2y)) continue;
        UpdateDrawElement(x + m.rx, y + m.ry);
        return GetBackgroundDraw(x + m.rx, y + m.ry) == m.required ? m.result : kSea;
    }
    return kSea;
}

bool Map::UpdateDraw(int x, int y, int w, int h) {
    // Cells outside the map are skipped; clamping the ranges skips them at once.
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t x1 = std::min<std::int64_t>(static_cast<std::int64_t>(x) + w, m_width);
    const std::int64_t y1 = std::min<std::int64_t>(static_cast<std::int64_t>(y) + h, m_height);
    if (x0 >= x1 || y0 >= y1) return true;
    // Rows 1 .. height - 2 of columns 1 .. width - 2 take the interior path.
    const int inY0 = static_cast<int>(std::max<std::int64_t>(y0, 1));
    const int inY1 = static_cast<int>(std::min<std::int64_t>(y1, m_height - 1));
    for (int i = static_cast<int>(x0); i < x1; ++i) {
        Element* drawn = &m_backgroundDraw.Cells()[static_cast<std::size_t>(i) * m_height];
        if (i < 1 || i > m_width - 2 || inY0 >= inY1) {
            for (int j = static_cast<int>(y0); j < y1; ++j) drawn[j] = Element(DeriveCode<false>(i, j));
            continue;
        }
        for (int j = static_cast<int>(y0); j < inY0; ++j) drawn[j] = Element(DeriveCode<false>(i, j));
        for (int j = inY0; j < inY1; ++j) drawn[j] = Element(DeriveCode<true>(i, j));
        for (int j = inY1; j < y1; ++j) drawn[j] = Element(DeriveCode<false>(i, j));
    }
    return true;
}

bool Map::UpdateDraw() { return UpdateDraw(0, 0, m_width, m_height); }

// ---------------------------------------------------------------------------
// Legacy map type checks

int Map::IsCompatibleSize(int maptype) const {
    if (!IsLegacyMapType(maptype)) return 1;
    if (m_width < 30 || m_height < 20) return 0;
    if (m_width == 30 && m_height == 20) return 1;
    return 2;
}

int Map::IsCompatibleElements(int maptype) const {
    if (!IsLegacyMapType(maptype)) return 1;
    for (int x = 0; x < m_width; ++x) {
        for (int y = 0; y < m_height; ++y) {
            if (!m_background.At(x, y).IsCompatible(maptype)) return 2;
            if (!m_foreground.At(x, y).IsCompatible(maptype)) return 2;
        }
    }
    return 1;
}
