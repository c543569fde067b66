#include "model/Element.h"

#include "model/MapFormats.h"

#include <array>
#include <climits>

namespace {

constexpr int kTerrainCodes = 300;
constexpr int kTableSize = tile::kFlagTableSize;  // codes 0..1299: terrain, buildings, units, extras

// The icon stands for the whole object and lies outside its block of pieces, which starts at
// topLeft and is side codes wide and high.
struct LargeExtra {
    int icon;
    int side;
    int topLeft;
};

// clang-format off
constexpr LargeExtra kLargeExtras[] = {
    {904, 3, 940},  {924, 3, 943},  {925, 3, 1000}, {926, 3, 1003}, {946, 4, 907},
    {966, 4, 987},  {986, 4, 991},  {1026, 4, 911}, {1046, 4, 995},
};
// clang-format on

struct Tables {
    std::array<int, kTableSize> base{};
    std::array<unsigned char, kTableSize> flags{};
    std::array<int, kTerrainCodes> next{};
    std::array<int, kTableSize> topLeft{};  // for large extras (icon and pieces); 0 otherwise
    std::array<unsigned char, kTableSize> size{};
};

constexpr void SetTerrainBase(Tables& t, int base, std::initializer_list<int> codes) {
    for (int c : codes) t.base[c] = base;
}

constexpr void SetTerrainRange(Tables& t, int base, int from, int to) {
    for (int c = from; c <= to; ++c) t.base[c] = base;
}

// Takes a base code. 1046 is the icon of a large extra, so its sixteen pieces count as sea through
// it.
constexpr bool IsSeaBase(int b) { return b == 2 || b == 30 || b == 39 || b == 60 || b == 1046; }

// Terrain variants and their kinds.
constexpr void SetTerrainBases(Tables& t) {
    SetTerrainBase(t, 1, {1, 31, 61, 75, 105, 121, 122, 151, 152, 181, 182, 211, 212});
    SetTerrainBase(t, 2, {2, 32});
    SetTerrainBase(t, 3, {3, 4, 33, 34, 63, 64, 94, 123, 124, 153, 154, 183, 184, 213, 214});
    SetTerrainBase(t, 16, {16, 17, 46, 47, 76, 77, 106, 107, 136, 166});
    SetTerrainRange(t, 39, 9, 14);
    SetTerrainRange(t, 39, 39, 44);
    SetTerrainRange(t, 39, 69, 74);
    SetTerrainRange(t, 39, 99, 104);
    SetTerrainBase(t, 39, {129, 131, 132, 159, 161, 162, 189, 191, 192, 219, 221, 222});
    SetTerrainBase(t, 60, {7, 37, 60, 67, 97, 127});
    SetTerrainBase(t, 90, {90, 195});
    SetTerrainBase(t, 150, {150, 210});
    SetTerrainBase(t, 167, {167, 197, 227});
    SetTerrainBase(t, 226, {196, 226});
}

constexpr void SetBuildingAndUnitBases(Tables& t) {
    // Buildings: the army-0 code of the kind; the missile silo keeps its code.
    for (int c = 300; c <= 499; ++c) t.base[c] = (c == 350) ? 350 : 300 + (c - 300) % 10;
    // Units: the army-0 code of the kind.
    for (int c = 500; c <= 899; ++c) t.base[c] = 500 + (c - 500) % 40;
}

// Large extras: every piece gives its icon.
constexpr void SetLargeExtras(Tables& t) {
    for (const LargeExtra& e : kLargeExtras) {
        t.topLeft[e.icon] = e.topLeft;
        t.size[e.icon] = static_cast<unsigned char>(e.side);
        for (int dy = 0; dy < e.side; ++dy) {
            for (int dx = 0; dx < e.side; ++dx) {
                const int piece = e.topLeft + dx + 20 * dy;
                t.base[piece] = e.icon;
                t.topLeft[piece] = e.topLeft;
                t.size[piece] = static_cast<unsigned char>(e.side);
            }
        }
    }
}

// The kind flags of every code, from its base.
constexpr void SetFlags(Tables& t) {
    for (int c = 0; c < kTableSize; ++c) {
        const int b = t.base[c];
        const bool terrain = c < 300;
        const bool background = c < 500 || c >= 900;
        unsigned char f = 0;
        if (background) {
            f |= tile::kBackground;
            f |= IsSeaBase(b) ? tile::kSea : tile::kLand;
        }
        if (terrain) {
            if (b == 3 || b == 2) f |= tile::kRiver;
            if (b == 1 || b == 2) f |= tile::kRoad;
            if (b == 16 || b == 226) f |= tile::kPipe;
            if (b == 16) f |= tile::kPipeBase;
            if (b == 39) f |= tile::kShoal;
        }
        t.flags[c] = f;
    }
}

// Variant cycling: the next code upwards (wrapping) with the same base.
constexpr void SetVariantCycle(Tables& t) {
    for (int c = 0; c < kTerrainCodes; ++c) {
        int n = c;
        do {
            n = (n + 1) % kTerrainCodes;
        } while (t.base[n] != t.base[c]);
        t.next[c] = n;
    }
}

constexpr Tables BuildTables() {
    Tables t{};
    for (int c = 0; c < kTableSize; ++c) t.base[c] = c;
    SetTerrainBases(t);
    SetBuildingAndUnitBases(t);
    SetLargeExtras(t);
    SetFlags(t);
    SetVariantCycle(t);
    return t;
}

constexpr Tables kTables = BuildTables();

bool InTable(int code) { return code >= 0 && code < kTableSize; }

}  // namespace

namespace tile {

// Initialized from a constant, so static initializers in other files can already read it.
const std::array<unsigned char, kFlagTableSize> kFlagTable = kTables.flags;

// Codes outside the table, such as negative ones, are their own base.
int Base(int code) { return InTable(code) ? kTables.base[code] : code; }

}  // namespace tile

Element Element::Simplify() const { return Element(tile::Base(m_code)); }

bool Element::IsSea() const { return (tile::Flags(m_code) & tile::kSea) != 0; }
bool Element::IsLand() const { return (tile::Flags(m_code) & tile::kLand) != 0; }
bool Element::IsRiver() const { return (tile::Flags(m_code) & tile::kRiver) != 0; }
bool Element::IsRoad() const { return (tile::Flags(m_code) & tile::kRoad) != 0; }
bool Element::IsPipe() const { return (tile::Flags(m_code) & tile::kPipe) != 0; }

Element Element::GetBase() const { return Element(IsSea() ? 60 : 0); }

Element Element::GetNext() const {
    if (m_code < 0 || m_code >= kTerrainCodes) return *this;
    return Element(kTables.next[m_code]);
}

// An army takes up 40 unit codes or 10 building codes, so 541 and 315 both give 1. The result 0
// means army 0 or a code that has no army.
int Element::GetArmy() const {
    if (IsUnitNonEmpty()) return (m_code - 500) / 40;
    if (IsBuilding()) return (m_code - 300) / 10;
    return 0;
}

// Rebuilds the code from its army-0 base: unit 541 with army 3 becomes 501 + 120 = 621. An army
// out of range, or a code that has none, leaves the object as it was and returns false.
bool Element::ChangeArmy(int army) {
    if (IsUnitNonEmpty()) {
        if (army < 0 || army > 4) return false;
        m_code = tile::Base(m_code) + 40 * army;
        return true;
    }
    if (IsBuilding()) {
        if (army < 0 || army > 5) return false;
        m_code = tile::Base(m_code) + 10 * army;
        return true;
    }
    return false;
}

// The unnamed parameter only selects this overload. A refused change is not reported: the copy
// comes back with the old code.
Element Element::ChangeArmy(int army, Element) const {
    Element copy(*this);
    copy.ChangeArmy(army);
    return copy;
}

int Element::ChangeArmy(int army, int) const { return ChangeArmy(army, Element()).GetValue(); }

int Element::GetSize() const {
    if (!IsExtra()) return 1;
    const int s = kTables.size[m_code];
    return s == 0 ? 1 : s;
}

int Element::GetTopLeft() const {
    if (GetSize() == 1) return m_code;
    return kTables.topLeft[m_code];
}

// True only for a piece, not for an icon, which is its own base; otherwise dx and dy are left
// untouched. Piece 962 is 22 past 940, hence dx = 2 and dy = 1.
bool Element::GetLargeOffset(int& dx, int& dy) const {
    if (GetSize() == 1 || tile::Base(m_code) == m_code) return false;
    const int d = m_code - GetTopLeft();
    dx = d % 20;
    dy = d / 20;
    return true;
}

// Gives the piece at column dx and row dy of the same block, whichever piece it is called on;
// icons and single codes give themselves. Offsets are not checked against the side, so the caller
// must keep them inside the block.
Element Element::MakeFromLargeOffset(int dx, int dy) const {
    if (GetSize() == 1 || tile::Base(m_code) == m_code) return *this;
    const long long u = GetTopLeft() - 900;
    const long long code = 900 + (u % 20 + dx) + 20 * (u / 20 + static_cast<long long>(dy));
    // Offsets far outside any footprint name no code at all.
    if (code < INT_MIN || code > INT_MAX) return *this;
    return Element(static_cast<int>(code));
}

// The sheets differ in width: terrain has 30 pictures a row, buildings 10, units and extras 20.
// The argument changes nothing here.
int Element::GetX(bool) const {
    if (m_code == codes::kEraser) return 0;
    if (m_code >= 0 && m_code <= 299) return m_code % 30;
    if (IsBuilding()) return (m_code - 300) % 10;
    if (IsUnitNonEmpty()) return (m_code - 500) % 20;
    if (IsExtra()) return (m_code - 900) % 20;
    return 0;  // no picture (65533, 65535 and codes outside the families)
}

int Element::GetY(bool adjust) const {
    const bool tall = adjust && DoubleHeight();
    if (m_code == codes::kEraser) return 4;
    if (m_code >= 0 && m_code <= 299) return m_code / 30 - (tall ? 1 : 0);
    // With adjust, each building row takes two cells, so 315 in row 1 starts at y = 2; the other
    // tall pictures start one row above their code's own row.
    if (IsBuilding()) return tall ? 2 * ((m_code - 300) / 10) : (m_code - 300) / 10;
    if (IsUnitNonEmpty()) return (m_code - 500) / 20 - (tall ? 1 : 0);
    if (IsExtra()) return (m_code - 900) / 20 - (tall ? 1 : 0);
    return 0;
}

int Element::GetSpritesheet() const {
    if (IsBuilding()) return 1;
    if (IsUnitNonEmpty() || m_code == codes::kNoUnit) return 2;
    if (IsExtra()) return 3;
    return 0;  // terrain, the no-terrain marker, the eraser and anything else
}

bool Element::DoubleHeight() const {
    return IsBuilding() || m_code == codes::kMountainDrawn || m_code == codes::kWindmill ||
           m_code == codes::kLaunchSite || m_code == codes::kMonument;
}

bool Element::Drawable() const {
    if (m_code == codes::kNoTerrain || m_code == codes::kNoUnit) return false;
    return (m_code >= 0 && m_code < codes::kExtrasEnd) || m_code == codes::kEraser;
}

// ---------------------------------------------------------------------------
// Map types and legacy conversions

namespace {

using namespace codes;

// A code and the first legacy format that knows it; the later legacy
// formats know every code an earlier one knows.
struct Known {
    int code;
    MapType since;
};

// clang-format off
// The terrain kinds the legacy formats know.
constexpr Known kLegacyTerrain[] = {
    {kPlains, kMapTypeBD1}, {kRoad, kMapTypeBD1},  {kBridge, kMapTypeBD1},   {kRiver, kMapTypeBD1},
    {kReef, kMapTypeBD1},   {kShoal, kMapTypeBD1}, {kSea, kMapTypeBD1},      {kWoods, kMapTypeBD1},
    {kMountain, kMapTypeBD1}, {kPipe, kMapTypeBD2}, {kPipeSeam, kMapTypeBD2}, {kBrokenSeam, kMapTypeBDDS},
};
// The building kinds (army 0's codes, and the neutral missile silo).
constexpr Known kLegacyBuildings[] = {
    {kHeadquarters, kMapTypeBD1}, {kCity, kMapTypeBD1}, {kBase, kMapTypeBD1}, {kAirport, kMapTypeBD1},
    {kPort, kMapTypeBD1},         {kTower, kMapTypeBDDS}, {kLab, kMapTypeBDDS}, {kMissileSilo, kMapTypeBD2},
};
// The extras, all of them the last legacy format's.
constexpr Known kLegacyExtras[] = {
    {kBoulders, kMapTypeBDDS},     {kCrater, kMapTypeBDDS},    {kWreckedTank, kMapTypeBDDS}, {kAncientRuins, kMapTypeBDDS},
    {kRuinedWall, kMapTypeBDDS},   {kCamp, kMapTypeBDDS},      {kWindmill, kMapTypeBDDS},    {kFuelDepot, kMapTypeBDDS},
    {kLaunchSite, kMapTypeBDDS},   {kRadarStation, kMapTypeBDDS}, {kVolcano, kMapTypeBDDS},  {kStepPyramid, kMapTypeBDDS},
    {kCastle, kMapTypeBDDS},       {kMonument, kMapTypeBDDS},  {kOilPlatform, kMapTypeBDDS},
};
// The unit kinds (army 0's codes).
constexpr Known kLegacyUnits[] = {
    {kRifleman, kMapTypeBD1},       {kReconCar, kMapTypeBD1},          {kLightTank, kMapTypeBD1},
    {kArtillery, kMapTypeBD1},      {kSupplyCarrier, kMapTypeBD1},     {kFighter, kMapTypeBD1},
    {kBomber, kMapTypeBD1},         {kBattleship, kMapTypeBD1},        {kLandingCraft, kMapTypeBD1},
    {kRocketTrooper, kMapTypeBD1},  {kMediumTank, kMapTypeBD1},        {kScoutBike, kMapTypeBD1},
    {kMissileCarrier, kMapTypeBD1}, {kHeavyTank, kMapTypeBD1},         {kAttackHelicopter, kMapTypeBD1},
    {kTransportHelicopter, kMapTypeBD1}, {kCarrier, kMapTypeBD1},      {kSubmarine, kMapTypeBD1},
    {kRocketTruck, kMapTypeBD2},    {kAntiAirTank, kMapTypeBDDS},      {kPipeRunner, kMapTypeBDDS},
    {kSniper, kMapTypeBDDS},        {kGunboat, kMapTypeBDDS},          {kCruiser, kMapTypeBDDS},
    {kStealthBomber, kMapTypeBDDS}, {kAirship, kMapTypeBDDS},
};
// clang-format on

template <std::size_t N>
bool Knows(const Known (&table)[N], int code, int t) {
    for (const Known& known : table)
        if (known.code == code) return t >= known.since;
    return false;
}

// The first legacy format knows four armies; it keeps its neutral buildings
// in the row of the fifth army.
constexpr int kBD1Armies = 4;
constexpr int kBD1NeutralRow = kBD1Armies;

// Whether a legacy format knows the owner `army` (of a building, or of a
// unit, which is never neutral).
bool ArmyKnown(int army, int t, bool neutralAllowed) {
    if (army > kNeutral || (army == kNeutral && !neutralAllowed)) return false;
    return !(army == kBD1Armies && t == kMapTypeBD1);
}

bool TerrainCompatible(int s, int t) { return Knows(kLegacyTerrain, s, t); }
bool BuildingKindCompatible(int s, int t) { return Knows(kLegacyBuildings, s, t); }
bool BuildingArmyCompatible(int army, int t) { return ArmyKnown(army, t, true); }
bool ExtraCompatible(int s, int t) { return Knows(kLegacyExtras, s, t); }
bool UnitKindCompatible(int u, int t) { return Knows(kLegacyUnits, u, t); }

// Row of the building sheet that a legacy type stores for an owner.
int LegacyBuildingRow(int army, int t) { return (army == kNeutral && t == kMapTypeBD1) ? kBD1NeutralRow : army; }

}  // namespace

int Element::HeaderToMaptype(const std::string& header) { return MaptypeForHeader(header); }

bool Element::IsCompatible(int t) const {
    if (!IsLegacyMapType(t)) return true;
    const int s = tile::Base(m_code);
    if (IsTerrain()) return TerrainCompatible(s, t);
    if (IsBuilding()) return BuildingArmyCompatible(GetArmy(), t) && BuildingKindCompatible(s, t);
    if (IsExtra()) return ExtraCompatible(s, t);
    if (m_code == codes::kNoUnit) return true;
    if (IsUnitNonEmpty()) {
        return ArmyKnown(GetArmy(), t, false) && UnitKindCompatible(s, t);
    }
    return false;
}

int Element::ConvertTo(int t) const {
    using namespace codes;
    if (!IsLegacyMapType(t)) return m_code;
    const int s = tile::Base(m_code);
    if (IsTerrain()) {
        // Legacy files hold base codes only.
        if (TerrainCompatible(s, t)) return s;
        const Element base(s);
        if (base.IsSea()) return kSea;
        if (base.IsPipe() && t != kMapTypeBD1) return kPipe;
        if (base.IsRiver()) return kRiver;
        if (base.IsRoad()) return kRoad;
        return kPlains;
    }
    if (IsBuilding()) {
        const int column = (m_code - kFirstBuilding) % kBuildingsPerArmy;
        const int army = GetArmy();
        if (IsCompatible(t)) return Building(kHeadquarters + column, LegacyBuildingRow(army, t));
        if (BuildingKindCompatible(s, t)) {
            // The type knows the kind but not the army (army 4 in BD1, or an
            // army beyond the neutral row): an HQ cannot be neutral and is
            // dropped; any other property is written as neutral.
            if (s == kHeadquarters) return kPlains;
            return Building(kHeadquarters + column, LegacyBuildingRow(kNeutral, t));
        }
        // The type does not know the kind: it becomes a city of the same owner.
        const int owner = ArmyKnown(army, t, true) ? army : kNeutral;
        return Building(kCity, LegacyBuildingRow(owner, t));
    }
    if (IsExtra()) {
        if (IsCompatible(t)) return m_code;
        return t == kMapTypeBD1 ? kPlains : kPipe;
    }
    if (IsUnit()) return IsCompatible(t) ? m_code : kNoUnit;
    return m_code;
}

int Element::ConvertFrom(int code, int t) {
    using namespace codes;
    if (!IsLegacyMapType(t)) return code;
    if (code == kNoUnit || (code >= 0 && code < kFirstBuilding) || (code >= kFirstUnit && code < kExtrasEnd))
        return code;
    if (code >= kFirstBuilding && code < kBuildingsEnd) {
        // BD1 stores neutral buildings in row 4.
        if (t == kMapTypeBD1 && (code - kFirstBuilding) / kBuildingsPerArmy == kBD1NeutralRow)
            return code + kBuildingsPerArmy;
        return code;
    }
    return kPlains;
}
