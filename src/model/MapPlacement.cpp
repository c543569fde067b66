// Placement rules: whether a code may stand on a cell of the map.

#include <algorithm>
#include <array>

#include "model/Map.h"

using namespace codes;  // tile codes by name; tile:: holds the classification flags

namespace {

// A unit kind missing from these groups, other than kPipeRunner, ends as NotPlaceable in
// AllowUnit, so a new kind must join one.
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

// The terrain kinds without a placement rule of their own.
bool RuleFreeKind(int base) {
    // A kind listed here is accepted before WhyRefused reaches its switch, so listing river or
    // shoal, say, would switch that rule off.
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
    // A negative code becomes a huge unsigned value, so one comparison rejects both ends of the
    // range.
    return static_cast<unsigned>(code) < table.size() && table[static_cast<unsigned>(code)];
}

}  // namespace

// Cells off the map get the flags of kSea, so callers need no edge checks: at x = 0 the west
// neighbour counts as sea.
unsigned char Map::FlagsAt(int x, int y) const {
    return tile::Flags(Contains(x, y) ? m_background.Get(x, y).GetValue() : kSea);
}

bool Map::AllowPlacement(int x, int y, Element code, bool recheck) const {
    return WhyRefused(x, y, code, recheck) == Refusal::None;
}

// With recheck false, a code already on the cell passes without its rule being asked; with recheck
// true it is judged as if newly placed.
Refusal Map::WhyRefused(int x, int y, Element code, bool recheck) const {
    // Buildings and most terrain may stand anywhere.
    if (PlaceableAnywhere(code.GetValue())) return Refusal::None;
    // The rules look at most four cells away from (x, y). Beyond a margin of
    // a few cells everything they read is open sea, so a far coordinate gets
    // the answer of the margin itself; clamping keeps the neighbour
    // arithmetic clear of integer overflow at the extremes.
    constexpr int kMargin = 8;
    // No coordinate on the map is moved and none from outside is brought onto it, so the room
    // checks in AllowExtra are unaffected.
    x = std::clamp(x, -kMargin, m_width + kMargin);
    y = std::clamp(y, -kMargin, m_height + kMargin);
    if (code.IsForeground()) {
        if (!recheck && code == GetForeground(x, y)) return Refusal::None;
        // Has to come before AllowUnit, which refuses any code over an extra, so a unit could not
        // be cleared there.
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
    // Land west and east passes, as across a strait; land west and north is a corner. Land on
    // three sides always contains a corner and is refused.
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

// Takes (x, y) as each corner of a 2 x 2 block in turn and tests the other three cells; the cell
// itself is not read.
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
    // A diagonal counts only when neither side next to it is land. With land to the west alone,
    // land at the north-east refuses the shoal, land at the north-west does not.
    if ((land(x - 1, y - 1) && !w && !n) || (land(x + 1, y - 1) && !n && !e) || (land(x + 1, y + 1) && !e && !s) ||
        (land(x - 1, y + 1) && !s && !w))
        return Refusal::ShoalCorner;
    return Refusal::None;
}

Refusal Map::AllowSeam(int x, int y) const {
    const unsigned char here = FlagsAt(x, y);
    // IsPipeForDrawing puts this question for cells holding a broken seam, so that kind is
    // accepted beside flagged pipe.
    if (!(here & tile::kPipe) && tile::Base(GetBackground(x, y).GetValue()) != kBrokenSeam)
        return Refusal::SeamNeedsPipe;
    auto pipe = [this](int i, int j) { return (FlagsAt(i, j) & tile::kPipe) != 0; };
    auto plain = [this](int i, int j) { return (FlagsAt(i, j) & tile::kPipeBase) != 0; };
    const bool n = pipe(x, y - 1), s = pipe(x, y + 1), w = pipe(x - 1, y), e = pipe(x + 1, y);
    // A lone pipe cell may become a seam. Otherwise an opposite pair is needed: west alone, or
    // west and north, is refused; west, east and north goes on.
    if (!n && !s && !w && !e) return Refusal::None;
    if (!(w && e) && !(n && s)) return Refusal::SeamNeedsStraight;
    // Both ends of one axis must carry kPipeBase; a plain west end with an east end that is not
    // plain does not satisfy this axis.
    if (plain(x - 1, y) && plain(x + 1, y)) return Refusal::None;
    return plain(x, y - 1) && plain(x, y + 1) ? Refusal::None : Refusal::SeamNeedsPlainPipe;
}

Refusal Map::AllowUnit(int x, int y, Element unit) const {
    const Element ground = GetBackground(x, y);
    // Must precede the rules below: the one for air units only excludes pipe and seam, and would
    // let aircraft onto extras.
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
        // A broken seam is left out, so the runner may not stand on it, though foot units and
        // vehicles may.
        allowed = t == kPipe || t == kPipeSeam || t == kBase;
    } else {
        return Refusal::NotPlaceable;  // kinds 13..19 are no units
    }
    return allowed ? Refusal::None : Refusal::UnitGround;
}

Refusal Map::AllowExtra(int x, int y, Element extra) const {
    const int b = tile::Base(extra.GetValue());
    // The bare base code stands for the whole object and has to fit on the map; other codes of the
    // kind skip the room test.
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
        // Leaves one cell on each side of (x, y), the space of a 3 x 3 object: on a map 30 wide, x
        // may be 1 to 28.
        case kRadarStation: return room(!icon || (x >= 1 && x <= m_width - 2 && y >= 1 && y <= m_height - 2));
        case kOilPlatform: {
            int dx = 1, dy = 1;
            extra.GetLargeOffset(dx, dy);
            // The footprint and a ring one cell wide around it must be water.
            const int left = x - dx - 1, top = y - dy - 1;
            // With offsets of 1 at (10, 10) the scan covers 8 to 13 both ways: the footprint 9 to
            // 12 and its ring.
            for (int i = left; i <= left + 5; ++i) {
                for (int j = top; j <= top + 5; ++j) {
                    if (FlagsAt(i, j) & tile::kLand) return Refusal::ExtraNeedsWater;
                }
            }
        }
            // Cells off the map passed the water scan as sea, so the platform icon still needs the
            // room test.
            [[fallthrough]];
        case kVolcano:
        case kStepPyramid:
        case kCastle:
        // Leaves one cell before and two after (x, y): at width 30 the last x is 27, where a 4 x 4
        // object covers 26 to 29.
        case kMonument: return room(!icon || (x >= 1 && x <= m_width - 3 && y >= 1 && y <= m_height - 3));
        default: return Refusal::NotPlaceable;
    }
}
