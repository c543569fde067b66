/*
 * Answers questions about a single tile code, mostly from tables worked out at compile time.
 * BuildTables maps each code from 0 to 1299 to its base code, then derives the flags and the cycle
 * of terrain variants from that map. Large extras are square blocks of codes, 20 codes to a row,
 * whose base is a separate icon code. The second half serves the map types 2 to 4: IsCompatible
 * tests the base code and the army, ConvertTo picks a substitute where that fails, and ConvertFrom
 * undoes the shifted row of neutral buildings.
 */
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

// The order of the steps matters: each code starts as its own base, the kinds overwrite that, and
// only then can flags and next be read off the finished base table.
constexpr Tables BuildTables() {
    Tables t{};
    for (int c = 0; c < kTableSize; ++c) t.base[c] = c;

    // Terrain variants and their kinds.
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

    // Buildings: the army-0 code of the kind; the missile silo keeps its code.
    for (int c = 300; c <= 499; ++c) t.base[c] = (c == 350) ? 350 : 300 + (c - 300) % 10;
    // Units: the army-0 code of the kind.
    for (int c = 500; c <= 899; ++c) t.base[c] = 500 + (c - 500) % 40;
    // Large extras: every piece gives its icon.
    for (const LargeExtra& e : kLargeExtras) {
        t.topLeft[e.icon] = e.topLeft;
        t.size[e.icon] = static_cast<unsigned char>(e.side);
        for (int dy = 0; dy < e.side; ++dy) {
            for (int dx = 0; dx < e.side; ++dx) {
                // One row down is 20 codes on: for icon 904 with topLeft 940, dx = 2 and dy = 1
                // give piece 962.
                const int piece = e.topLeft + dx + 20 * dy;
                t.base[piece] = e.icon;
                t.topLeft[piece] = e.topLeft;
                t.size[piece] = static_cast<unsigned char>(e.side);
            }
        }
    }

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
            // Base 2 carries the river and the road bit together, and the sea bit from above.
            if (b == 3 || b == 2) f |= tile::kRiver;
            if (b == 1 || b == 2) f |= tile::kRoad;
            if (b == 16 || b == 226) f |= tile::kPipe;
            if (b == 16) f |= tile::kPipeBase;
            if (b == 39) f |= tile::kShoal;
        }
        t.flags[c] = f;
    }

    // Variant cycling: the next code upwards (wrapping) with the same base.
    for (int c = 0; c < kTerrainCodes; ++c) {
        // The search ends at the latest back at c, so a code alone in its kind is its own
        // successor; 2 and 32 alternate.
        int n = c;
        do {
            n = (n + 1) % kTerrainCodes;
        } while (t.base[n] != t.base[c]);
        t.next[c] = n;
    }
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
    return IsBuilding() || m_code == 210 || m_code == 923 || m_code == 925 || m_code == 1026;
}

bool Element::Drawable() const {
    if (m_code == codes::kNoTerrain || m_code == codes::kNoUnit) return false;
    return (m_code >= 0 && m_code <= 1299) || m_code == codes::kEraser;
}

// ---------------------------------------------------------------------------
// Map types and legacy conversions

namespace {

bool IsLegacy(int t) { return t >= 2 && t <= 4; }

// s must be a base code: a variant such as 31 would fall to the default.
bool TerrainCompatible(int s, int t) {
    switch (s) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 30:
        case 39:
        case 60:
        case 90:
        case 150: return true;
        case 16:
        case 226: return t == 3 || t == 4;
        case 167: return t == 4;
        default: return false;
    }
}

bool BuildingKindCompatible(int s, int t) {
    if (s >= 300 && s <= 304) return true;
    if (s == 305 || s == 306) return t == 4;
    if (s == 350) return t == 3 || t == 4;
    return false;
}

// Row 4 means neutral in type 2, so army 4 has no place there; rows from 6 up fit no legacy type.
bool BuildingArmyCompatible(int army, int t) { return army < 6 && !(army == 4 && t == 2); }

bool ExtraCompatible(int s, int t) {
    if (t != 4) return false;
    switch (s) {
        case 900:
        case 901:
        case 902:
        case 904:
        case 920:
        case 921:
        case 923:
        case 924:
        case 925:
        case 926:
        case 946:
        case 966:
        case 986:
        case 1026:
        case 1046: return true;
        default: return false;
    }
}

bool UnitKindCompatible(int u, int t) {
    switch (u) {
        case 500:
        case 501:
        case 502:
        case 503:
        case 504:
        case 505:
        case 506:
        case 507:
        case 508:
        case 520:
        case 521:
        case 522:
        case 523:
        case 524:
        case 525:
        case 526:
        case 527:
        case 528: return true;
        case 509: return t == 3 || t == 4;
        case 510:
        case 511:
        case 512:
        case 529:
        case 530:
        case 531:
        case 532: return t == 4;
        default: return false;
    }
}

// Row of the building sheet that a legacy type stores for an owner.
int LegacyBuildingRow(int army, int t) { return (army == 5 && t == 2) ? 4 : army; }

}  // namespace

int Element::HeaderToMaptype(const std::string& header) { return MaptypeForHeader(header); }

// Types outside 2 to 4 accept every code. The eraser ends at the final false, although IsUnit
// holds for it.
bool Element::IsCompatible(int t) const {
    if (!IsLegacy(t)) return true;
    const int s = tile::Base(m_code);
    if (IsTerrain()) return TerrainCompatible(s, t);
    if (IsBuilding()) return BuildingArmyCompatible(GetArmy(), t) && BuildingKindCompatible(s, t);
    if (IsExtra()) return ExtraCompatible(s, t);
    if (m_code == codes::kNoUnit) return true;
    if (IsUnitNonEmpty()) {
        const int army = GetArmy();
        if (army >= 5 || (army == 4 && t == 2)) return false;
        return UnitKindCompatible(s, t);
    }
    return false;
}

int Element::ConvertTo(int t) const {
    if (!IsLegacy(t)) return m_code;
    const int s = tile::Base(m_code);
    if (IsTerrain()) {
        // Legacy files hold base codes only.
        if (TerrainCompatible(s, t)) return s;
        const Element base(s);
        if (base.IsSea()) return 60;
        if (base.IsPipe() && t != 2) return 16;
        if (base.IsRiver()) return 3;
        if (base.IsRoad()) return 1;
        // What the type cannot express ends as 0, for example base 226 for type 2.
        return 0;
    }
    if (IsBuilding()) {
        const int column = (m_code - 300) % 10;
        const int army = GetArmy();
        // Neutral 351 for type 2 is written as 300 + 10 * 4 + 1 = 341, and ConvertFrom turns that
        // into 351 again.
        if (IsCompatible(t)) return 300 + 10 * LegacyBuildingRow(army, t) + column;
        if (BuildingKindCompatible(s, t)) {
            // The type knows the kind but not the army (army 4 in BD1, or an
            // army beyond the neutral row): an HQ cannot be neutral and is
            // dropped; any other property is written as neutral.
            if (s == 300) return 0;
            return 300 + 10 * LegacyBuildingRow(5, t) + column;
        }
        // The type does not know the kind: it becomes a city of the same owner.
        const int owner = (army > 5 || (army == 4 && t == 2)) ? 5 : army;
        // Code 316 for type 3: kind 306 is unknown there but army 1 is kept, which gives 301 + 10
        // = 311.
        return 301 + 10 * LegacyBuildingRow(owner, t);
    }
    if (IsExtra()) {
        if (IsCompatible(t)) return m_code;
        return t == 2 ? 0 : 16;
    }
    if (IsUnit()) return IsCompatible(t) ? m_code : codes::kNoUnit;
    return m_code;
}

// For the legacy types, the no-terrain marker, the eraser and codes outside the families come back
// as 0 rather than as an error.
int Element::ConvertFrom(int code, int t) {
    if (!IsLegacy(t)) return code;
    if ((code >= 0 && code <= 299) || (code >= 500 && code <= 1299) || code == codes::kNoUnit) return code;
    if (code >= 300 && code <= 499) {
        // BD1 stores neutral buildings in row 4.
        if (t == 2 && (code - 300) / 10 == 4) return code + 10;
        return code;
    }
    return 0;
}
