#include "model/TileNames.h"

#include <cstddef>

#include "model/Translatable.h"

namespace tile {

namespace {

struct Named {
    int code;
    const char* name;
};

// Terrain kinds and extras by base code; the kinds of buildings and units by
// their army-0 code, as the format of their name with the army's name in
// front in English (in lower case after it).
// clang-format off
constexpr Named kTerrain[] = {
    {codes::kPlains, BDS_TEXT("Plains")},     {codes::kRoad, BDS_TEXT("Road")},          {codes::kBridge, BDS_TEXT("Bridge")},
    {codes::kRiver, BDS_TEXT("River")},       {codes::kPipe, BDS_TEXT("Pipe")},          {codes::kReef, BDS_TEXT("Reef")},
    {codes::kShoal, BDS_TEXT("Shoal")},       {codes::kSea, BDS_TEXT("Sea")},            {codes::kWoods, BDS_TEXT("Woods")},
    {codes::kMountain, BDS_TEXT("Mountain")}, {codes::kBrokenSeam, BDS_TEXT("Broken seam")}, {codes::kPipeSeam, BDS_TEXT("Pipe seam")},
};
// clang-format on

// clang-format off
constexpr Named kBuildingKinds[] = {
    {codes::kHeadquarters, BDS_TEXT("%s HQ")}, {codes::kCity, BDS_TEXT("%s city")},   {codes::kBase, BDS_TEXT("%s base")},
    {codes::kAirport, BDS_TEXT("%s airport")}, {codes::kPort, BDS_TEXT("%s port")},   {codes::kTower, BDS_TEXT("%s tower")},
    {codes::kLab, BDS_TEXT("%s lab")},
};
// clang-format on

// clang-format off
constexpr Named kUnitKinds[] = {
    {codes::kRifleman, BDS_TEXT("%s rifleman")},
    {codes::kSniper, BDS_TEXT("%s sniper")},
    {codes::kRocketTrooper, BDS_TEXT("%s rocket trooper")},
    {codes::kReconCar, BDS_TEXT("%s recon car")},
    {codes::kLightTank, BDS_TEXT("%s tank")},
    {codes::kArtillery, BDS_TEXT("%s artillery")},
    {codes::kSupplyCarrier, BDS_TEXT("%s supply carrier")},
    {codes::kRocketTruck, BDS_TEXT("%s rocket truck")},
    {codes::kAntiAirTank, BDS_TEXT("%s anti-air tank")},
    {codes::kMediumTank, BDS_TEXT("%s medium tank")},
    {codes::kScoutBike, BDS_TEXT("%s scout bike")},
    {codes::kMissileCarrier, BDS_TEXT("%s missile carrier")},
    {codes::kHeavyTank, BDS_TEXT("%s heavy tank")},
    {codes::kFighter, BDS_TEXT("%s fighter")},
    {codes::kBomber, BDS_TEXT("%s bomber")},
    {codes::kAttackHelicopter, BDS_TEXT("%s attack helicopter")},
    {codes::kTransportHelicopter, BDS_TEXT("%s transport helicopter")},
    {codes::kStealthBomber, BDS_TEXT("%s stealth bomber")},
    {codes::kAirship, BDS_TEXT("%s airship")},
    {codes::kBattleship, BDS_TEXT("%s battleship")},
    {codes::kCarrier, BDS_TEXT("%s carrier")},
    {codes::kSubmarine, BDS_TEXT("%s submarine")},
    {codes::kCruiser, BDS_TEXT("%s cruiser")},
    {codes::kLandingCraft, BDS_TEXT("%s landing craft")},
    {codes::kGunboat, BDS_TEXT("%s gunboat")},
    {codes::kPipeRunner, BDS_TEXT("%s pipe runner")},
};
// clang-format on

// clang-format off
constexpr Named kExtras[] = {
    {codes::kBoulders, BDS_TEXT("Boulders")},
    {codes::kCrater, BDS_TEXT("Crater")},
    {codes::kWreckedTank, BDS_TEXT("Wrecked tank")},
    {codes::kRuinedWall, BDS_TEXT("Ruined wall")},
    {codes::kCamp, BDS_TEXT("Camp")},
    {codes::kWindmill, BDS_TEXT("Windmill")},
    {codes::kAncientRuins, BDS_TEXT("Ancient ruins")},
    {codes::kFuelDepot, BDS_TEXT("Fuel depot")},
    {codes::kLaunchSite, BDS_TEXT("Launch site")},
    {codes::kRadarStation, BDS_TEXT("Radar station")},
    {codes::kVolcano, BDS_TEXT("Volcano")},
    {codes::kStepPyramid, BDS_TEXT("Step pyramid")},
    {codes::kCastle, BDS_TEXT("Castle")},
    {codes::kMonument, BDS_TEXT("Monument")},
    {codes::kOilPlatform, BDS_TEXT("Oil platform")},
};
// clang-format on

template <std::size_t N>
const char* Find(const Named (&table)[N], int code) {
    for (const Named& entry : table)
        if (entry.code == code) return entry.name;
    return nullptr;
}

Phrase WithArmy(int army, const char* kind) {
    const std::string armyName = ArmyName(army);
    if (kind == nullptr || armyName.empty()) return Phrase();
    return {kind, {Verbatim(armyName)}};
}

Phrase Constant(const char* name) { return name ? Phrase(name) : Phrase(); }

}  // namespace

std::string ArmyName(int army) {
    if (army < 0 || army >= kArmyNameCount) return "";
    return kArmyNames[static_cast<std::size_t>(army)];
}

Phrase NamePhrase(Element tile) {
    if (tile == codes::kEraser) return BDS_TEXT("Unit eraser");
    if (tile == codes::kNoUnit) return BDS_TEXT("No unit");
    const int base = tile.Simplify().GetValue();
    if (tile.IsTerrain()) return Constant(Find(kTerrain, base));
    if (tile.IsBuilding()) {
        if (tile == codes::kMissileSilo) return BDS_TEXT("Missile silo");
        if ((tile.GetValue() - 300) % codes::kBuildingsPerArmy > 6) return Phrase();
        return WithArmy(tile.GetArmy(), Find(kBuildingKinds, base));
    }
    if (tile.IsUnitNonEmpty()) return WithArmy(tile.GetArmy(), Find(kUnitKinds, base));
    if (tile.IsExtra()) return Constant(Find(kExtras, base));
    return Phrase();
}

std::string Name(Element tile) { return NamePhrase(tile).English(); }

}  // namespace tile
