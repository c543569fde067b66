#include "model/Map.h"

#include <algorithm>
#include <array>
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
        case kReconCar:
        case kLightTank:
        case kArtillery:
        case kSupplyCarrier:
        case kRocketTruck:
        case kAntiAirTank:
        case kMediumTank:
        case kScoutBike:
        case kMissileCarrier:
        case kHeavyTank: return true;
        default: return false;
    }
}
bool IsAirUnit(int u) {
    return u == kFighter || u == kBomber || u == kAttackHelicopter || u == kTransportHelicopter ||
           u == kStealthBomber || u == kAirship;
}
bool IsDeepWaterVessel(int u) { return u == kBattleship || u == kCarrier || u == kSubmarine || u == kCruiser; }
bool IsShallowWaterVessel(int u) { return u == kLandingCraft || u == kGunboat; }

}  // namespace

Map::Map(int width, int height, const MapDefaults& defaults) {
    if (!ValidSize(width)) width = ValidSize(defaults.width) ? defaults.width : 30;
    if (!ValidSize(height)) height = ValidSize(defaults.height) ? defaults.height : 20;
    m_name = kNewMapName;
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
    StoreBackground(x, y, code);
    if (m_bulk.depth > 0) {
        if (!m_bulk.any) {
            m_bulk.any = true;
            m_bulk.x0 = m_bulk.x1 = x;
            m_bulk.y0 = m_bulk.y1 = y;
        } else {
            m_bulk.x0 = std::min(m_bulk.x0, x);
            m_bulk.x1 = std::max(m_bulk.x1, x);
            m_bulk.y0 = std::min(m_bulk.y0, y);
            m_bulk.y1 = std::max(m_bulk.y1, y);
        }
    } else {
        // Drawn shapes depend on cells up to two steps away.
        UpdateDraw(x - 2, y - 2, 5, 5);
    }
    m_modified = true;
    return true;
}

void Map::GetBackgroundBlock(int x, int y, Element (&block)[9]) const {
    const int x0 = x - 1, y0 = y - 1;
    // Inside one chunk the three columns are read straight from it.
    if (x0 >= 0 && y0 >= 0 && x + 1 < m_width && y + 1 < m_height &&
        (x0 >> Grid::kChunkShift) == ((x + 1) >> Grid::kChunkShift) &&
        (y0 >> Grid::kChunkShift) == ((y + 1) >> Grid::kChunkShift)) {
        const Element* cells = m_background.ChunkCells(x0 >> Grid::kChunkShift, y0 >> Grid::kChunkShift) +
                               ((x0 & Grid::kChunkMask) << Grid::kChunkShift) + (y0 & Grid::kChunkMask);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) block[i * 3 + j] = cells[(i << Grid::kChunkShift) + j];
        }
        return;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) block[i * 3 + j] = GetBackground(x0 + i, y0 + j);
    }
}

void Map::BeginBulkEdit() { ++m_bulk.depth; }

void Map::EndBulkEdit() {
    if (m_bulk.depth == 0 || --m_bulk.depth > 0) return;
    if (!m_bulk.any) return;
    m_bulk.any = false;
    UpdateDraw(m_bulk.x0 - 2, m_bulk.y0 - 2, m_bulk.x1 - m_bulk.x0 + 5, m_bulk.y1 - m_bulk.y0 + 5);
}

namespace {

// Headquarters and labs of every army (and the missile silo, which shares
// their column of the building sheet) are kept in the map's code index.
bool IsIndexedCode(int code) { return code >= 300 && code <= 499 && (code % 10 == 0 || code % 10 == 6); }

}  // namespace

void Map::StoreBackground(int x, int y, Element code) {
    const Element old = m_background.Get(x, y);
    if (old == code) return;
    if (m_index && (IsIndexedCode(old.GetValue()) || IsIndexedCode(code.GetValue()))) {
        if (m_index.use_count() > 1) m_index = std::make_shared<CodeIndex>(*m_index);
        const std::int64_t k = static_cast<std::int64_t>(x) * m_height + y;
        if (IsIndexedCode(old.GetValue())) {
            auto it = m_index->cells.find(old.GetValue());
            if (it != m_index->cells.end()) {
                it->second.erase(k);
                if (it->second.empty()) m_index->cells.erase(it);
            }
        }
        if (IsIndexedCode(code.GetValue())) m_index->cells[code.GetValue()].insert(k);
    }
    m_background.At(x, y) = code;  // a change: the chunk becomes this map's own
}

std::int64_t Map::FindBackground(std::int64_t from, int a, int b) const {
    from = std::max<std::int64_t>(from, 0);
    const std::int64_t count = static_cast<std::int64_t>(m_width) * m_height;
    if (from >= count) return -1;
    if (IsIndexedCode(a) && IsIndexedCode(b)) {
        if (!m_index) {
            auto index = std::make_shared<CodeIndex>();
            for (int cx = 0; cx < m_background.ChunksX(); ++cx) {
                for (int cy = 0; cy < m_background.ChunksY(); ++cy) {
                    Element v;
                    const bool uniform = m_background.ChunkIsUniform(cx, cy, v);
                    if (uniform && !IsIndexedCode(v.GetValue())) continue;
                    const Element* cells = m_background.ChunkCells(cx, cy);
                    const int x0 = cx * Grid::kChunkSide, y0 = cy * Grid::kChunkSide;
                    const int w = std::min(Grid::kChunkSide, m_width - x0);
                    const int h = std::min(Grid::kChunkSide, m_height - y0);
                    for (int i = 0; i < w; ++i) {
                        for (int j = 0; j < h; ++j) {
                            const int code = cells[i * Grid::kChunkSide + j].GetValue();
                            if (IsIndexedCode(code)) {
                                index->cells[code].insert(static_cast<std::int64_t>(x0 + i) * m_height + y0 + j);
                            }
                        }
                    }
                }
            }
            m_index = std::move(index);
        }
        std::int64_t best = -1;
        for (int code : {a, b}) {
            const auto it = m_index->cells.find(code);
            if (it == m_index->cells.end()) continue;
            const auto k = it->second.lower_bound(from);
            if (k != it->second.end() && (best < 0 || *k < best)) best = *k;
        }
        return best;
    }
    for (std::int64_t k = from; k < count; ++k) {
        const int code = m_background.Get(static_cast<int>(k / m_height), static_cast<int>(k % m_height)).GetValue();
        if (code == a || code == b) return k;
    }
    return -1;
}

bool Map::SetForeground(int x, int y, Element code) {
    if (!Contains(x, y)) return false;
    if (!AllowPlacement(x, y, code, false)) return false;
    m_foreground.Set(x, y, code);
    m_modified = true;
    return true;
}

bool Map::SetBackgroundDraw(int x, int y, Element code) {
    if (!Contains(x, y)) return false;
    m_backgroundDraw.Set(x, y, code);
    return true;
}

bool Map::SetBackground(const Grid& grid) {
    if (grid.GetWidth() != m_width || grid.GetHeight() != m_height) return false;
    m_background = grid;
    ForgetIndex();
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
    const int b = tile::Base(code.GetValue());
    bool everywhere = false;  // allowed on every cell whatever is there
    bool reef = false;        // allowed where the cell itself is sea side
    if (code.IsBuilding()) {
        everywhere = true;
    } else if (code.IsTerrain() && code != codes::kNoTerrain) {
        everywhere = b == 0 || b == 1 || b == 16 || b == 60 || b == 90 || b == 150 || b == 167;
        reef = b == 30;
    } else if (code.IsExtra()) {
        // Pieces of large extras other than the sea-bound one fit anywhere.
        everywhere = b == 900 || b == 901 || b == 902 || b == 920 || b == 921 || b == 923 ||
                     (code != b &&
                      (b == 904 || b == 924 || b == 925 || b == 926 || b == 946 || b == 966 || b == 986 || b == 1026));
    }
    if (everywhere) {
        m_background.Fill(code);
        ForgetIndex();
    } else if (reef) {
        auto allowed = [code](Element here) { return here == code || (tile::Flags(here.GetValue()) & tile::kSea); };
        for (int cx = 0; cx < m_background.ChunksX(); ++cx) {
            for (int cy = 0; cy < m_background.ChunksY(); ++cy) {
                Element v;
                if (m_background.ChunkIsUniform(cx, cy, v)) {
                    if (allowed(v)) m_background.SetChunkUniform(cx, cy, code);
                    continue;
                }
                const int x0 = cx * Grid::kChunkSide, y0 = cy * Grid::kChunkSide;
                const int x1 = std::min(m_width, x0 + Grid::kChunkSide);
                const int y1 = std::min(m_height, y0 + Grid::kChunkSide);
                for (int x = x0; x < x1; ++x) {
                    for (int y = y0; y < y1; ++y) {
                        if (allowed(m_background.Get(x, y))) m_background.Set(x, y, code);
                    }
                }
            }
        }
        ForgetIndex();
    } else {
        // Rules that look at the neighbours see the cells already filled.
        for (int x = 0; x < m_width; ++x) {
            for (int y = 0; y < m_height; ++y) {
                if (AllowPlacement(x, y, code, false)) StoreBackground(x, y, code);
            }
        }
    }
    UpdateDraw();
    m_modified = true;
    return true;
}

bool Map::ClearUnits() {
    m_foreground.Fill(Element(codes::kNoUnit));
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
    ForgetIndex();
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
    ForgetIndex();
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

namespace {

// The terrain kinds without a placement rule of their own.
bool RuleFreeKind(int base) {
    switch (base) {
        case kPlains:
        case kRoad:
        case kPipe:
        case kSea:
        case kWoods:
        case kMountain:
        case kBrokenSeam: return true;
        default: return false;
    }
}

// Background codes (0..1299) that may stand anywhere: buildings and the
// terrain kinds without a rule of their own.
bool PlaceableAnywhere(int code) {
    static const auto table = [] {
        std::array<bool, tile::kFlagTableSize> t{};
        for (int c = 0; c < tile::kFlagTableSize; ++c) {
            const Element e(c);
            t[c] = e.IsBuilding() || (e.IsTerrain() && RuleFreeKind(tile::Base(c)));
        }
        return t;
    }();
    return static_cast<unsigned>(code) < table.size() && table[static_cast<unsigned>(code)];
}

}  // namespace

unsigned char Map::FlagsAt(int x, int y) const {
    return tile::Flags(Contains(x, y) ? m_background.Get(x, y).GetValue() : kSea);
}

bool Map::AllowPlacement(int x, int y, Element code, bool recheck) const {
    return WhyRefused(x, y, code, recheck) == Refusal::None;
}

Refusal Map::WhyRefused(int x, int y, Element code, bool recheck) const {
    // Buildings and most terrain may stand anywhere.
    if (PlaceableAnywhere(code.GetValue())) return Refusal::None;
    // The rules look at most four cells away from (x, y). Beyond a margin of
    // a few cells everything they read is open sea, so a far coordinate gets
    // the answer of the margin itself; clamping keeps the neighbour
    // arithmetic clear of integer overflow at the extremes.
    constexpr int kMargin = 8;
    x = std::clamp(x, -kMargin, m_width + kMargin);
    y = std::clamp(y, -kMargin, m_height + kMargin);
    if (code.IsForeground()) {
        if (!recheck && code == GetForeground(x, y)) return Refusal::None;
        if (code == codes::kNoUnit) return Refusal::None;
        return AllowUnit(x, y, code);
    }
    if (code.IsBackground()) {
        if (!recheck && code == GetBackground(x, y)) return Refusal::None;
        if (code.IsBuilding()) return Refusal::None;
        if (code.IsExtra()) return AllowExtra(x, y, code);
        if (RuleFreeKind(tile::Base(code.GetValue()))) return Refusal::None;
        switch (tile::Base(code.GetValue())) {
            case kReef: return (FlagsAt(x, y) & tile::kSea) != 0 ? Refusal::None : Refusal::ReefNeedsSea;
            case kBridge: return AllowBridge(x, y);
            case kRiver: return AllowRiver(x, y);
            case kShoal: return AllowShoal(x, y);
            case kPipeSeam: return AllowSeam(x, y);
            default: return Refusal::NotPlaceable;
        }
    }
    return Refusal::NotPlaceable;
}

Refusal Map::AllowBridge(int x, int y) const {
    const Element here = GetBackground(x, y);
    if (tile::Base(here.GetValue()) == kRiver) return Refusal::None;
    if (!here.IsSea()) return Refusal::BridgeNeedsWater;
    const bool w = FlagsAt(x - 1, y) & tile::kLand;
    const bool n = FlagsAt(x, y - 1) & tile::kLand;
    const bool e = FlagsAt(x + 1, y) & tile::kLand;
    const bool s = FlagsAt(x, y + 1) & tile::kLand;
    // Never in a corner formed by land.
    if ((w && n) || (n && e) || (e && s) || (s && w)) return Refusal::BridgeInCorner;
    // Touch land or continue a bridge running the same way.
    const bool touches =
        w || GetBackground(x - 1, y) == kBridgeWestEast || n || GetBackground(x, y - 1) == kBridgeNorthSouth || e ||
        GetBackground(x + 1, y) == kBridgeWestEast || s || GetBackground(x, y + 1) == kBridgeNorthSouth;
    return touches ? Refusal::None : Refusal::BridgeNeedsLand;
}

Refusal Map::AllowRiver(int x, int y) const {
    auto river = [this](int i, int j) { return (FlagsAt(i, j) & tile::kRiver) != 0; };
    const bool w = river(x - 1, y), n = river(x, y - 1), e = river(x + 1, y), s = river(x, y + 1);
    // No 2 x 2 block of river.
    if ((w && n && river(x - 1, y - 1)) || (n && e && river(x + 1, y - 1)) || (e && s && river(x + 1, y + 1)) ||
        (s && w && river(x - 1, y + 1)))
        return Refusal::RiverSquare;
    return Refusal::None;
}

Refusal Map::AllowShoal(int x, int y) const {
    auto land = [this](int i, int j) { return (FlagsAt(i, j) & tile::kLand) != 0; };
    const bool w = land(x - 1, y), n = land(x, y - 1), e = land(x + 1, y), s = land(x, y + 1);
    if (!w && !n && !e && !s) return Refusal::ShoalNeedsLand;
    if (w && n && e && s) return Refusal::ShoalEnclosed;
    if ((w && e && !n && !s) || (!w && !e && n && s)) return Refusal::ShoalBetweenLand;
    if ((land(x - 1, y - 1) && !w && !n) || (land(x + 1, y - 1) && !n && !e) || (land(x + 1, y + 1) && !e && !s) ||
        (land(x - 1, y + 1) && !s && !w))
        return Refusal::ShoalCorner;
    return Refusal::None;
}

Refusal Map::AllowSeam(int x, int y) const {
    const unsigned char here = FlagsAt(x, y);
    if (!(here & tile::kPipe) && tile::Base(GetBackground(x, y).GetValue()) != kBrokenSeam)
        return Refusal::SeamNeedsPipe;
    auto pipe = [this](int i, int j) { return (FlagsAt(i, j) & tile::kPipe) != 0; };
    auto plain = [this](int i, int j) { return (FlagsAt(i, j) & tile::kPipeBase) != 0; };
    const bool n = pipe(x, y - 1), s = pipe(x, y + 1), w = pipe(x - 1, y), e = pipe(x + 1, y);
    if (!n && !s && !w && !e) return Refusal::None;
    if (!(w && e) && !(n && s)) return Refusal::SeamNeedsStraight;
    if (plain(x - 1, y) && plain(x + 1, y)) return Refusal::None;
    return plain(x, y - 1) && plain(x, y + 1) ? Refusal::None : Refusal::SeamNeedsPlainPipe;
}

Refusal Map::AllowUnit(int x, int y, Element unit) const {
    const Element ground = GetBackground(x, y);
    if (ground.IsExtra()) return Refusal::UnitGround;
    if (ground == kNoTerrain) return Refusal::None;
    const int u = tile::Base(unit.GetValue());
    if (u < kRifleman || u > kAirship) return Refusal::NotPlaceable;
    const bool building = ground.IsBuilding();
    const int t = tile::Base(ground.GetValue());
    bool allowed = false;
    if (IsFootUnit(u)) {
        allowed = building || t == kPlains || t == kRoad || t == kBridge || t == kRiver || t == kShoal || t == kWoods ||
                  t == kMountain || t == kBrokenSeam;
    } else if (IsGroundVehicle(u)) {
        allowed =
            building || t == kPlains || t == kRoad || t == kBridge || t == kShoal || t == kWoods || t == kBrokenSeam;
    } else if (IsAirUnit(u)) {
        allowed = t != kPipe && t != kPipeSeam;
    } else if (IsDeepWaterVessel(u)) {
        allowed = t == kReef || t == kSea || t == kPort;
    } else if (IsShallowWaterVessel(u)) {
        allowed = t == kReef || t == kShoal || t == kSea || t == kPort;
    } else if (u == kPipeRunner) {
        allowed = t == kPipe || t == kPipeSeam || t == kBase;
    } else {
        return Refusal::NotPlaceable;  // kinds 13..19 are no units
    }
    return allowed ? Refusal::None : Refusal::UnitGround;
}

Refusal Map::AllowExtra(int x, int y, Element extra) const {
    const int b = tile::Base(extra.GetValue());
    const bool icon = extra == b;
    const auto room = [](bool inside) { return inside ? Refusal::None : Refusal::ExtraNeedsRoom; };
    switch (b) {
        case kBoulders:
        case kCrater:
        case kWreckedTank:
        case kRuinedWall:
        case kCamp:
        case kWindmill: return Refusal::None;
        case kAncientRuins:
        case kFuelDepot:
        case kLaunchSite:
        case kRadarStation: return room(!icon || (x >= 1 && x <= m_width - 2 && y >= 1 && y <= m_height - 2));
        case kOilPlatform: {
            int dx = 1, dy = 1;
            extra.GetLargeOffset(dx, dy);
            // The footprint and a ring one cell wide around it must be water.
            const int left = x - dx - 1, top = y - dy - 1;
            for (int i = left; i <= left + 5; ++i) {
                for (int j = top; j <= top + 5; ++j) {
                    if (FlagsAt(i, j) & tile::kLand) return Refusal::ExtraNeedsWater;
                }
            }
        }
            [[fallthrough]];
        case kVolcano:
        case kStepPyramid:
        case kCastle:
        case kMonument: return room(!icon || (x >= 1 && x <= m_width - 3 && y >= 1 && y <= m_height - 3));
        default: return Refusal::NotPlaceable;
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
    0,   0, 0, 0, 0, 0, 0,
    37,  // N S W: open to the east
    0,   0, 0,
    67,  // N S E: open to the west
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
    m_backgroundDraw.Set(x, y, Element(DeriveCode(x, y)));
    return true;
}

// The drawn code of the cell (x, y), which must lie inside the map, one
// neighbour at a time.
int Map::DeriveCode(int x, int y) {
    const int b = m_background.Get(x, y).GetValue();
    // Codes that draw as stored need no neighbours.
    switch (b) {
        case kRoad:
        case kBridge:
        case kRiver:
        case kPipe:
        case kShoal:
        case kSea:
        case kMountain:
        case kBrokenSeam:
        case kPipeSeam: break;
        default: return b;
    }
    if (b == kBridge) return kBridge;
    if (b == kMountain) return kMountainDrawn;
    if (b == kPipe) {
        const int m = (IsPipeForDrawing(x, y - 1) ? kN : 0) | (IsPipeForDrawing(x, y + 1) ? kS : 0) |
                      (IsPipeForDrawing(x - 1, y) ? kW : 0) | (IsPipeForDrawing(x + 1, y) ? kE : 0);
        return kPipeShapes[m];
    }
    const unsigned char fn = FlagsAt(x, y - 1);
    const unsigned char fs = FlagsAt(x, y + 1);
    const unsigned char fw = FlagsAt(x - 1, y);
    const unsigned char fe = FlagsAt(x + 1, y);
    const bool plainNS = (fn & fs & tile::kPipeBase) != 0;
    switch (b) {
        case kRoad: return kRoadShapes[SideMask(fn, fs, fw, fe, tile::kRoad)];
        case kRiver: return kRiverShapes[SideMask(fn, fs, fw, fe, tile::kRiver)];
        case kPipeSeam: return plainNS ? kPipeSeamNorthSouth : kPipeSeam;
        case kBrokenSeam:
            if (!IsPipeForDrawing(x, y)) return kBrokenSeam;
            if (plainNS) return kBrokenSeamNorthSouth;
            if (fw & fe & tile::kPipeBase) return kBrokenSeamWestEast;
            return kBrokenSeam;
        case kShoal: return ShoalShape(SideMask(fn, fs, fw, fe, tile::kLand), SideMask(fn, fs, fw, fe, tile::kShoal));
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
// into open water. The river cell's own drawn code is derived and stored on
// the way.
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
    // clang-format off
    static constexpr Mouth kMouths[4] = {
        {1, 0, 0, -1, 0, 1, -1, 0, -1, -1, -1, 1, 3, 4},
        {-1, 0, 0, -1, 0, 1, 1, 0, 1, -1, 1, 1, 3, 34},
        {0, 1, 0, -1, -1, 0, 1, 0, -1, -1, 1, -1, 33, 64},
        {0, -1, 0, 1, -1, 0, 1, 0, -1, 1, 1, 1, 33, 94},
    };
    // clang-format on
    for (const Mouth& m : kMouths) {
        if (!river(x + m.rx, y + m.ry)) continue;
        if (!sea(x + m.o1x, y + m.o1y) || !sea(x + m.o2x, y + m.o2y) || !sea(x + m.o3x, y + m.o3y)) continue;
        if (!sea(x + m.d1x, y + m.d1y) || !sea(x + m.d2x, y + m.d2y)) continue;
        UpdateDrawElement(x + m.rx, y + m.ry);
        return GetBackgroundDraw(x + m.rx, y + m.ry) == m.required ? m.result : kSea;
    }
    return kSea;
}

// ---------------------------------------------------------------------------
// Whole-area derivation, a chunk at a time
//
// The background of a chunk's part and a two-cell ring around it (sea outside
// the map) is copied into a padded buffer together with one byte of
// derivation flags per cell. Every cell then finds its shape with one table
// read, indexed by its kind and by up to three four-bit masks of the
// neighbours that carry a flag, all computed without branches. The few
// shapes that look further - a pipe beside a broken seam, a possible river
// mouth - are marked in the table and take the cell-by-cell path.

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
    if (tile::Base(code) == 167) d |= 1u << kFBroken;
    return d;
}

std::uint32_t Spread(unsigned char flags) {
    std::uint32_t spread = 0;
    for (unsigned f = 0; f < 8; ++f) spread |= ((flags >> f) & 1u) << (4 * f);
    return spread;
}

const DeriveTables& Tables() {
    static const DeriveTables t = [] {
        DeriveTables d;
        for (int c = 0; c < tile::kFlagTableSize; ++c) d.flags[c] = Spread(DeriveFlags(c));
        d.kind[1] = kKRoad;
        d.kind[3] = kKRiver;
        d.kind[2] = kKBridge;
        d.kind[16] = kKPipe;
        d.kind[226] = kKSeam;
        d.kind[167] = kKBroken;
        d.kind[150] = kKMountain;
        d.kind[60] = kKSea;
        d.kind[39] = kKShoal;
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
        auto all = [](int m, int bits) { return (m & bits) == bits; };
        for (int k = 0; k < kKinds; ++k) {
            const int count = d.m3[k] ? 4096 : 256;
            for (int i = 0; i < count; ++i) {
                const int a = i & 0xF, b = (i >> 4) & 0xF, c = (i >> 8) & 0xF;
                int r = kCopy;
                switch (k) {
                    case kKRoad: r = kRoadShapes[a]; break;
                    case kKRiver: r = kRiverShapes[a]; break;
                    case kKBridge: r = 2; break;
                    case kKMountain: r = 210; break;
                    case kKPipe: r = b ? kSlow : kPipeShapes[a]; break;  // a broken seam beside it
                    case kKSeam: r = all(a, kN | kS) ? 196 : 226; break;
                    case kKBroken: {
                        // Whether a seam could stand here: between two pipes
                        // on opposite sides, or with no pipe beside it.
                        bool seam = true;
                        if (a != 0) {
                            if (!all(a, kW | kE) && !all(a, kN | kS))
                                seam = false;
                            else
                                seam = all(b, kW | kE) || all(b, kN | kS);
                        }
                        r = !seam ? 167 : all(b, kN | kS) ? 197 : all(b, kW | kE) ? 227 : 167;
                        break;
                    }
                    case kKShoal: r = ShoalShape(a, b); break;
                    case kKSea: {
                        r = kSeaEnclosures[a];
                        if (r != 0) break;
                        r = 60;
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
                d.shapes[d.offset[k] + static_cast<unsigned>(i)] = static_cast<std::int16_t>(r);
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
        std::fill(out, out + n, 60);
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
            std::fill(out, out + (stop - j), 60);
            out += stop - j;
            j = stop;
        } else if (j >= height) {
            std::fill(out, out + (end - j), 60);
            return;
        } else {
            const int stop = std::min({end, height, (j | Grid::kChunkMask) + 1});
            const Element* cells = grid.ChunkCells(cx, j >> Grid::kChunkShift) + local + (j & Grid::kChunkMask);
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
    struct Mouth {
        int rx, ry, o1x, o1y, o2x, o2y, o3x, o3y, d1x, d1y, d2x, d2y, required, result;
    };
    // clang-format off
    static constexpr Mouth kMouths[4] = {
        {1, 0, 0, -1, 0, 1, -1, 0, -1, -1, -1, 1, 3, 4},
        {-1, 0, 0, -1, 0, 1, 1, 0, 1, -1, 1, 1, 3, 34},
        {0, 1, 0, -1, -1, 0, 1, 0, -1, -1, 1, -1, 33, 64},
        {0, -1, 0, 1, -1, 0, 1, 0, -1, 1, 1, 1, 33, 94},
    };
    // clang-format on
    auto at = [p, ph](int dx, int dy) { return p + dx * ph + dy; };
    auto sea = [&](int dx, int dy) { return (flags[at(dx, dy)] >> (4 * kFSea)) & 1u; };
    for (const Mouth& m : kMouths) {
        if (!((flags[at(m.rx, m.ry)] >> (4 * kFRiver)) & 1u)) continue;
        if (!sea(m.o1x, m.o1y) || !sea(m.o2x, m.o2y) || !sea(m.o3x, m.o3y)) continue;
        if (!sea(m.d1x, m.d1y) || !sea(m.d2x, m.d2y)) continue;
        rx = m.rx;
        ry = m.ry;
        // A river-like cell draws a river shape only when it holds exactly 3.
        const int q = at(m.rx, m.ry);
        int drawn = codes[q];
        if (drawn == 3) {
            drawn = t.shapes[t.offset[kKRiver] + ((Sides(flags, q, ph) >> (4 * kFRiver)) & 0xFu)];
        }
        return drawn == m.required ? m.result : 60;
    }
    return 60;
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
    if ((x0 < 2 || y0 < 2 || x1 + 2 > m_width || y1 + 2 > m_height) && v != 60) return false;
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
        const Element* cells =
            m_backgroundDraw.ChunkCells(cx, cy) + (lx << Grid::kChunkShift) + (y0 & Grid::kChunkMask);
        bool same = true;
        for (int j = 0; j < h; ++j) same &= cells[j].GetValue() == result[j];
        if (same) continue;
        Element* out = m_backgroundDraw.MutableChunkCells(cx, cy) + (lx << Grid::kChunkShift) + (y0 & Grid::kChunkMask);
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
            if (!m_background.Get(x, y).IsCompatible(maptype)) return 2;
            if (!m_foreground.Get(x, y).IsCompatible(maptype)) return 2;
        }
    }
    return 1;
}
