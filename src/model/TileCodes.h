#pragma once
// The tile codes that rules, tools, files and tests use by value, by name,
// and the map types. The numbers are the vocabulary of the map files and
// the sprite sheets and never change; Element answers everything else that
// can be asked about a code.

namespace codes {

// Terrain kinds (base codes), 0..299.
constexpr int kPlains = 0;
constexpr int kRoad = 1;
constexpr int kBridge = 2;  // a bridge whose road runs west-east
constexpr int kBridgeWestEast = kBridge;
constexpr int kBridgeNorthSouth = 32;
constexpr int kRiver = 3;  // a river running west-east
constexpr int kRiverWestEast = kRiver;
constexpr int kRiverNorthSouth = 33;
constexpr int kPipe = 16;
constexpr int kReef = 30;
constexpr int kShoal = 39;
constexpr int kSea = 60;
constexpr int kWoods = 90;
constexpr int kMountain = 150;
constexpr int kBrokenSeam = 167;
constexpr int kPipeSeam = 226;

// Drawn terrain codes that the rules pick by name.
constexpr int kMountainDrawn = 210;         // the tall picture of a mountain
constexpr int kPipeSeamNorthSouth = 196;    // a seam in a pipe running north-south
constexpr int kBrokenSeamNorthSouth = 197;  // a broken seam in a pipe running north-south
constexpr int kBrokenSeamWestEast = 227;    // a broken seam in a pipe running west-east
// River mouths: open sea that a straight river runs into from one side.
constexpr int kMouthFromEast = 4;
constexpr int kMouthFromWest = 34;
constexpr int kMouthFromSouth = 64;
constexpr int kMouthFromNorth = 94;

// Buildings, 300..499: 300 + 10 * army + kind. Armies 0..4 own, row 5 is
// neutral; the neutral row has no HQ, its column 0 is the missile silo.
constexpr int kFirstBuilding = 300;
constexpr int kBuildingsEnd = 500;  // one past the last building code
constexpr int kHeadquarters = 300;
constexpr int kCity = 301;
constexpr int kBase = 302;
constexpr int kAirport = 303;
constexpr int kPort = 304;
constexpr int kTower = 305;
constexpr int kLab = 306;
constexpr int kNeutral = 5;  // the army of neutral buildings
constexpr int kMissileSilo = 350;
constexpr int kBuildingsPerArmy = 10;
constexpr int Building(int kindCode, int army) { return kindCode + kBuildingsPerArmy * army; }

// Units, 500..899: 500 + 40 * army + kind, armies 0..4. The army-0 codes of
// the 26 kinds, as the placement rules group them.
constexpr int kFirstUnit = 500;
constexpr int kUnitsEnd = 900;  // one past the last unit code
constexpr int kUnitsPerArmy = 40;
constexpr int Unit(int kindCode, int army) { return kindCode + kUnitsPerArmy * army; }
// On foot.
constexpr int kRifleman = 500;
constexpr int kSniper = 512;
constexpr int kRocketTrooper = 520;
// Ground vehicles.
constexpr int kReconCar = 501;
constexpr int kLightTank = 502;
constexpr int kArtillery = 503;
constexpr int kSupplyCarrier = 504;
constexpr int kRocketTruck = 509;
constexpr int kAntiAirTank = 510;
constexpr int kMediumTank = 521;
constexpr int kScoutBike = 522;
constexpr int kMissileCarrier = 523;
constexpr int kHeavyTank = 524;
// Aircraft.
constexpr int kFighter = 505;
constexpr int kBomber = 506;
constexpr int kAttackHelicopter = 525;
constexpr int kTransportHelicopter = 526;
constexpr int kStealthBomber = 531;
constexpr int kAirship = 532;
// Ships for deep water.
constexpr int kBattleship = 507;
constexpr int kCarrier = 527;
constexpr int kSubmarine = 528;
constexpr int kCruiser = 530;
// Ships for shallow water.
constexpr int kLandingCraft = 508;
constexpr int kGunboat = 529;
// Rides on pipes.
constexpr int kPipeRunner = 511;

// Extras, 900..1299: single-cell extras, and the icons of the large ones
// (their pieces fill a square footprint of side 3 or 4).
constexpr int kBoulders = 900;
constexpr int kCrater = 901;
constexpr int kWreckedTank = 902;
constexpr int kRuinedWall = 920;
constexpr int kCamp = 921;
constexpr int kWindmill = 923;
constexpr int kAncientRuins = 904;  // 3 x 3
constexpr int kFuelDepot = 924;     // 3 x 3
constexpr int kLaunchSite = 925;    // 3 x 3
constexpr int kRadarStation = 926;  // 3 x 3
constexpr int kVolcano = 946;       // 4 x 4
constexpr int kStepPyramid = 966;   // 4 x 4
constexpr int kCastle = 986;        // 4 x 4
constexpr int kMonument = 1026;     // 4 x 4
constexpr int kOilPlatform = 1046;  // 4 x 4, stands in the sea
constexpr int kSeaBoundExtra = kOilPlatform;
constexpr int kExtrasPerRow = 20;  // a piece one row lower is 20 codes on
constexpr int kExtrasEnd = 1300;   // one past the last extra code

// Special codes.
constexpr int kNoTile = 65532;     // what a grid cell keeps of a code outside 0..65535; no tile has it
constexpr int kNoTerrain = 65533;  // placeholder under pasted units, never drawn
constexpr int kEraser = 65534;     // the palette's picture for "no unit"
constexpr int kNoUnit = 65535;     // an empty unit cell

// Terrain that a whole map can be filled with (the Map menu and the
// preferred terrain of new maps), in the order of the Map menu's Fill.
inline constexpr int kFillTerrains[] = {kSea, kPlains, kWoods, kMountain, kRoad};
constexpr bool IsFillTerrain(int code) {
    for (int terrain : kFillTerrains)
        if (terrain == code) return true;
    return false;
}

}  // namespace codes

// The file format families. 2..4 are the legacy formats, which know fewer
// tiles and only 30 x 20 maps.
enum MapType : int {
    kMapTypeUnknown = 1,
    kMapTypeBD1 = 2,
    kMapTypeBD2 = 3,
    kMapTypeBDDS = 4,
    kMapTypeNative = 5,
};

constexpr bool IsLegacyMapType(int maptype) { return maptype >= kMapTypeBD1 && maptype <= kMapTypeBDDS; }

// The size of every map of a legacy format.
constexpr int kLegacyMapWidth = 30;
constexpr int kLegacyMapHeight = 20;
