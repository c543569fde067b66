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
// their army-0 code, in lower case after the army's name.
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
    {codes::kHeadquarters, "HQ"}, {codes::kCity, "city"},   {codes::kBase, "base"}, {codes::kAirport, "airport"},
    {codes::kPort, "port"},       {codes::kTower, "tower"}, {codes::kLab, "lab"},
};
// clang-format on

// clang-format off
constexpr Named kUnitKinds[] = {
    {codes::kRifleman, "rifleman"},
    {codes::kSniper, "sniper"},
    {codes::kRocketTrooper, "rocket trooper"},
    {codes::kReconCar, "recon car"},
    {codes::kLightTank, "tank"},
    {codes::kArtillery, "artillery"},
    {codes::kSupplyCarrier, "supply carrier"},
    {codes::kRocketTruck, "rocket truck"},
    {codes::kAntiAirTank, "anti-air tank"},
    {codes::kMediumTank, "medium tank"},
    {codes::kScoutBike, "scout bike"},
    {codes::kMissileCarrier, "missile carrier"},
    {codes::kHeavyTank, "heavy tank"},
    {codes::kFighter, "fighter"},
    {codes::kBomber, "bomber"},
    {codes::kAttackHelicopter, "attack helicopter"},
    {codes::kTransportHelicopter, "transport helicopter"},
    {codes::kStealthBomber, "stealth bomber"},
    {codes::kAirship, "airship"},
    {codes::kBattleship, "battleship"},
    {codes::kCarrier, "carrier"},
    {codes::kSubmarine, "submarine"},
    {codes::kCruiser, "cruiser"},
    {codes::kLandingCraft, "landing craft"},
    {codes::kGunboat, "gunboat"},
    {codes::kPipeRunner, "pipe runner"},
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

std::string WithArmy(int army, const char* kind) {
    const std::string armyName = ArmyName(army);
    if (kind == nullptr || armyName.empty()) return "";
    return armyName + ' ' + kind;
}

}  // namespace

std::string ArmyName(int army) {
    if (army < 0 || army >= kArmyNameCount) return "";
    return kArmyNames[static_cast<std::size_t>(army)];
}

std::string Name(Element tile) {
    if (tile == codes::kEraser) return BDS_TEXT("Unit eraser");
    if (tile == codes::kNoUnit) return BDS_TEXT("No unit");
    const int base = tile.Simplify().GetValue();
    if (tile.IsTerrain()) {
        const char* name = Find(kTerrain, base);
        return name ? name : "";
    }
    if (tile.IsBuilding()) {
        if (tile == codes::kMissileSilo) return BDS_TEXT("Missile silo");
        if ((tile.GetValue() - 300) % codes::kBuildingsPerArmy > 6) return "";
        return WithArmy(tile.GetArmy(), Find(kBuildingKinds, base));
    }
    if (tile.IsUnitNonEmpty()) return WithArmy(tile.GetArmy(), Find(kUnitKinds, base));
    if (tile.IsExtra()) {
        const char* name = Find(kExtras, base);
        return name ? name : "";
    }
    return "";
}

}  // namespace tile
