/*
 * A tile's name is found by searching a constant table chosen by the sort of tile, with the army's
 * name put in front for buildings and units. Name settles the special codes first and then
 * searches by the base code from Simplify, so the tables need no entry for each variant, army or
 * piece. Find reports a missing entry as null, which ends as an empty string.
 */
#include "model/TileNames.h"

#include <cstddef>

namespace tile {

namespace {

// The name points to a string literal, which lives as long as the program, so entries own nothing.
struct Named {
    int code;
    const char* name;
};

// Terrain kinds and extras by base code; the kinds of buildings and units by
// their army-0 code, in lower case after the army's name.
constexpr Named kTerrain[] = {
    {codes::kPlains, "Plains"},     {codes::kRoad, "Road"},          {codes::kBridge, "Bridge"},
    {codes::kRiver, "River"},       {codes::kPipe, "Pipe"},          {codes::kReef, "Reef"},
    {codes::kShoal, "Shoal"},       {codes::kSea, "Sea"},            {codes::kWoods, "Woods"},
    {codes::kMountain, "Mountain"}, {codes::kBrokenSeam, "Broken seam"}, {codes::kPipeSeam, "Pipe seam"},
};

// These names follow an army's name, hence the lower case. The missile silo has no entry because
// Name answers it before searching here.
constexpr Named kBuildingKinds[] = {
    {codes::kHeadquarters, "HQ"}, {codes::kCity, "city"},   {codes::kBase, "base"}, {codes::kAirport, "airport"},
    {codes::kPort, "port"},       {codes::kTower, "tower"}, {codes::kLab, "lab"},
};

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

// Nothing is put in front of these names, so they start with a capital, as the terrain names do.
constexpr Named kExtras[] = {
    {codes::kBoulders, "Boulders"},
    {codes::kCrater, "Crater"},
    {codes::kWreckedTank, "Wrecked tank"},
    {codes::kRuinedWall, "Ruined wall"},
    {codes::kCamp, "Camp"},
    {codes::kWindmill, "Windmill"},
    {codes::kAncientRuins, "Ancient ruins"},
    {codes::kFuelDepot, "Fuel depot"},
    {codes::kLaunchSite, "Launch site"},
    {codes::kRadarStation, "Radar station"},
    {codes::kVolcano, "Volcano"},
    {codes::kStepPyramid, "Step pyramid"},
    {codes::kCastle, "Castle"},
    {codes::kMonument, "Monument"},
    {codes::kOilPlatform, "Oil platform"},
};

// Taking the array by reference lets N be deduced from the table, so an added entry is searched
// without a count to update.
template <std::size_t N>
const char* Find(const Named (&table)[N], int code) {
    for (const Named& entry : table)
        if (entry.code == code) return entry.name;
    return nullptr;
}

std::string WithArmy(int army, const char* kind) {
    const std::string armyName = ArmyName(army);
    // The null test must come before the joining below, since appending a null pointer to a string
    // is undefined. An unknown kind or an unknown army leaves the whole name empty.
    if (kind == nullptr || armyName.empty()) return "";
    return armyName + ' ' + kind;
}

}  // namespace

std::string ArmyName(int army) {
    // Checked before the cast below, which would turn a negative army into a huge index.
    if (army < 0 || army >= kArmyNameCount) return "";
    return kArmyNames[static_cast<std::size_t>(army)];
}

std::string Name(Element tile) {
    // Both special codes lie far above the terrain, building, unit and extra ranges, so they are
    // compared directly.
    if (tile == codes::kEraser) return "Unit eraser";
    if (tile == codes::kNoUnit) return "No unit";
    const int base = tile.Simplify().GetValue();
    if (tile.IsTerrain()) {
        const char* name = Find(kTerrain, base);
        // The null from Find must be replaced here, because a std::string cannot be built from a
        // null pointer.
        return name ? name : "";
    }
    if (tile.IsBuilding()) {
        // Code 350 sits in column 0 of the neutral row, the column that means HQ for the other
        // armies, so it is answered before the kinds are searched.
        if (tile == codes::kMissileSilo) return "Missile silo";
        // Columns 7 to 9 of a building row hold no building: 316 gives 16 % 10 = 6, a lab, while
        // 317 gives 7 and has no name.
        if ((tile.GetValue() - 300) % codes::kBuildingsPerArmy > 6) return "";
        return WithArmy(tile.GetArmy(), Find(kBuildingKinds, base));
    }
    // Code 542 is 502 + 40 * 1, the tank of army 1, and so reads "Caldrus tank".
    if (tile.IsUnitNonEmpty()) return WithArmy(tile.GetArmy(), Find(kUnitKinds, base));
    if (tile.IsExtra()) {
        const char* name = Find(kExtras, base);
        return name ? name : "";
    }
    return "";
}

}  // namespace tile
