#include "model/TileNames.h"

#include <cstddef>

#include "model/Translatable.h"

namespace tile {

namespace {

struct Named {
    int code;
    const char* name;
    const char* word;  // what the tile is, in lower case, without an army
};

// Terrain kinds and extras by base code; the kinds of buildings and units by
// their army-0 code, as the format of their name with the army's name in
// front in English (in lower case after it).
// clang-format off
constexpr Named kTerrain[] = {
    {codes::kPlains, BDS_TEXT("Plains"), BDS_TEXT("plains")},
    {codes::kRoad, BDS_TEXT("Road"), BDS_TEXT("road")},
    {codes::kBridge, BDS_TEXT("Bridge"), BDS_TEXT("bridge")},
    {codes::kRiver, BDS_TEXT("River"), BDS_TEXT("river")},
    {codes::kPipe, BDS_TEXT("Pipe"), BDS_TEXT("pipe")},
    {codes::kReef, BDS_TEXT("Reef"), BDS_TEXT("reef")},
    {codes::kShoal, BDS_TEXT("Shoal"), BDS_TEXT("shoal")},
    {codes::kSea, BDS_TEXT("Sea"), BDS_TEXT("sea")},
    {codes::kWoods, BDS_TEXT("Woods"), BDS_TEXT("woods")},
    {codes::kMountain, BDS_TEXT("Mountain"), BDS_TEXT("mountain")},
    {codes::kBrokenSeam, BDS_TEXT("Broken seam"), BDS_TEXT("broken seam")},
    {codes::kPipeSeam, BDS_TEXT("Pipe seam"), BDS_TEXT("pipe seam")},
};
// clang-format on

// clang-format off
constexpr Named kBuildingKinds[] = {
    {codes::kHeadquarters, BDS_TEXT("%s HQ"), BDS_TEXT("HQ")},
    {codes::kCity, BDS_TEXT("%s city"), BDS_TEXT("city")},
    {codes::kBase, BDS_TEXT("%s base"), BDS_TEXT("base")},
    {codes::kAirport, BDS_TEXT("%s airport"), BDS_TEXT("airport")},
    {codes::kPort, BDS_TEXT("%s port"), BDS_TEXT("port")},
    {codes::kTower, BDS_TEXT("%s tower"), BDS_TEXT("tower")},
    {codes::kLab, BDS_TEXT("%s lab"), BDS_TEXT("lab")},
};
// clang-format on

// clang-format off
constexpr Named kUnitKinds[] = {
    {codes::kRifleman, BDS_TEXT("%s rifleman"), BDS_TEXT("rifleman")},
    {codes::kSniper, BDS_TEXT("%s sniper"), BDS_TEXT("sniper")},
    {codes::kRocketTrooper, BDS_TEXT("%s rocket trooper"), BDS_TEXT("rocket trooper")},
    {codes::kReconCar, BDS_TEXT("%s recon car"), BDS_TEXT("recon car")},
    {codes::kLightTank, BDS_TEXT("%s tank"), BDS_TEXT("tank")},
    {codes::kArtillery, BDS_TEXT("%s artillery"), BDS_TEXT("artillery")},
    {codes::kSupplyCarrier, BDS_TEXT("%s supply carrier"), BDS_TEXT("supply carrier")},
    {codes::kRocketTruck, BDS_TEXT("%s rocket truck"), BDS_TEXT("rocket truck")},
    {codes::kAntiAirTank, BDS_TEXT("%s anti-air tank"), BDS_TEXT("anti-air tank")},
    {codes::kMediumTank, BDS_TEXT("%s medium tank"), BDS_TEXT("medium tank")},
    {codes::kScoutBike, BDS_TEXT("%s scout bike"), BDS_TEXT("scout bike")},
    {codes::kMissileCarrier, BDS_TEXT("%s missile carrier"), BDS_TEXT("missile carrier")},
    {codes::kHeavyTank, BDS_TEXT("%s heavy tank"), BDS_TEXT("heavy tank")},
    {codes::kFighter, BDS_TEXT("%s fighter"), BDS_TEXT("fighter")},
    {codes::kBomber, BDS_TEXT("%s bomber"), BDS_TEXT("bomber")},
    {codes::kAttackHelicopter, BDS_TEXT("%s attack helicopter"), BDS_TEXT("attack helicopter")},
    {codes::kTransportHelicopter, BDS_TEXT("%s transport helicopter"), BDS_TEXT("transport helicopter")},
    {codes::kStealthBomber, BDS_TEXT("%s stealth bomber"), BDS_TEXT("stealth bomber")},
    {codes::kAirship, BDS_TEXT("%s airship"), BDS_TEXT("airship")},
    {codes::kBattleship, BDS_TEXT("%s battleship"), BDS_TEXT("battleship")},
    {codes::kCarrier, BDS_TEXT("%s carrier"), BDS_TEXT("carrier")},
    {codes::kSubmarine, BDS_TEXT("%s submarine"), BDS_TEXT("submarine")},
    {codes::kCruiser, BDS_TEXT("%s cruiser"), BDS_TEXT("cruiser")},
    {codes::kLandingCraft, BDS_TEXT("%s landing craft"), BDS_TEXT("landing craft")},
    {codes::kGunboat, BDS_TEXT("%s gunboat"), BDS_TEXT("gunboat")},
    {codes::kPipeRunner, BDS_TEXT("%s pipe runner"), BDS_TEXT("pipe runner")},
};
// clang-format on

constexpr Named kMissileSilo = {codes::kMissileSilo, BDS_TEXT("Missile silo"), BDS_TEXT("missile silo")};

// clang-format off
constexpr Named kExtras[] = {
    {codes::kBoulders, BDS_TEXT("Boulders"), BDS_TEXT("boulders")},
    {codes::kCrater, BDS_TEXT("Crater"), BDS_TEXT("crater")},
    {codes::kWreckedTank, BDS_TEXT("Wrecked tank"), BDS_TEXT("wrecked tank")},
    {codes::kRuinedWall, BDS_TEXT("Ruined wall"), BDS_TEXT("ruined wall")},
    {codes::kCamp, BDS_TEXT("Camp"), BDS_TEXT("camp")},
    {codes::kWindmill, BDS_TEXT("Windmill"), BDS_TEXT("windmill")},
    {codes::kAncientRuins, BDS_TEXT("Ancient ruins"), BDS_TEXT("ancient ruins")},
    {codes::kFuelDepot, BDS_TEXT("Fuel depot"), BDS_TEXT("fuel depot")},
    {codes::kLaunchSite, BDS_TEXT("Launch site"), BDS_TEXT("launch site")},
    {codes::kRadarStation, BDS_TEXT("Radar station"), BDS_TEXT("radar station")},
    {codes::kVolcano, BDS_TEXT("Volcano"), BDS_TEXT("volcano")},
    {codes::kStepPyramid, BDS_TEXT("Step pyramid"), BDS_TEXT("step pyramid")},
    {codes::kCastle, BDS_TEXT("Castle"), BDS_TEXT("castle")},
    {codes::kMonument, BDS_TEXT("Monument"), BDS_TEXT("monument")},
    {codes::kOilPlatform, BDS_TEXT("Oil platform"), BDS_TEXT("oil platform")},
};
// clang-format on

template <std::size_t N>
const Named* Find(const Named (&table)[N], int code) {
    for (const Named& entry : table)
        if (entry.code == code) return &entry;
    return nullptr;
}

Phrase WithArmy(int army, const Named* kind) {
    const std::string armyName = ArmyName(army);
    if (kind == nullptr || armyName.empty()) return Phrase();
    return {kind->name, {Verbatim(armyName)}};
}

Phrase Constant(const Named* named) { return named ? Phrase(named->name) : Phrase(); }

// The entry naming a usable tile, or nullptr.
const Named* Entry(Element tile) {
    const int base = tile.Simplify().GetValue();
    if (tile.IsTerrain()) return Find(kTerrain, base);
    if (tile.IsBuilding()) {
        if (tile == codes::kMissileSilo) return &kMissileSilo;
        if ((tile.GetValue() - 300) % codes::kBuildingsPerArmy > 6) return nullptr;
        return ArmyName(tile.GetArmy()).empty() ? nullptr : Find(kBuildingKinds, base);
    }
    if (tile.IsUnitNonEmpty()) return ArmyName(tile.GetArmy()).empty() ? nullptr : Find(kUnitKinds, base);
    if (tile.IsExtra()) return Find(kExtras, base);
    return nullptr;
}

}  // namespace

std::string ArmyName(int army) {
    // Checked before the cast below, which would turn a negative army into a huge index.
    if (army < 0 || army >= kArmyNameCount) return "";
    return kArmyNames[static_cast<std::size_t>(army)];
}

Phrase NamePhrase(Element tile) {
    if (tile == codes::kEraser) return BDS_TEXT("Unit eraser");
    if (tile == codes::kNoUnit) return BDS_TEXT("No unit");
    const Named* entry = Entry(tile);
    if (entry == nullptr) return Phrase();
    if (tile.IsUnitNonEmpty() || (tile.IsBuilding() && tile != codes::kMissileSilo))
        return WithArmy(tile.GetArmy(), entry);
    return Constant(entry);
}

Phrase KindPhrase(Element tile) {
    if (tile == codes::kEraser) return BDS_TEXT("unit eraser");
    if (tile == codes::kNoUnit) return BDS_TEXT("no unit");
    const Named* entry = Entry(tile);
    return entry ? Phrase(entry->word) : Phrase();
}

std::string Name(Element tile) { return NamePhrase(tile).English(); }

}  // namespace tile
