// Every tile a map maker can choose has a short name of its own.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/Element.h"
#include "model/TileCodes.h"
#include "model/TileNames.h"

namespace {

using namespace codes;

// Every code the palette can show: the terrain kinds, the buildings of the
// five armies and Neutral, the units of every army (the unit page switches
// armies), the unit eraser and the extras by their icons.
std::vector<int> PaletteCodes() {
    std::vector<int> all = {kPlains, kBrokenSeam, kWoods, kMountain, kRoad, kBridge,
                            kSea,    kReef,       kShoal, kRiver,    kPipe, kPipeSeam};
    for (int army = 0; army <= kNeutral; ++army)
        for (int kind = 0; kind < 7; ++kind) all.push_back(Building(kHeadquarters + kind, army));
    for (int army = 0; army < kNeutral; ++army)
        for (int kind = 0; kind <= 32; ++kind)
            if (kind <= 12 || kind >= 20) all.push_back(Unit(kRifleman + kind, army));
    all.push_back(kEraser);
    for (int extra : {kCrater, kBoulders, kRuinedWall, kCamp, kWreckedTank, kFuelDepot, kAncientRuins, kLaunchSite,
                      kWindmill, kRadarStation, kVolcano, kCastle, kOilPlatform, kStepPyramid, kMonument})
        all.push_back(extra);
    return all;
}

TEST(TileNames, EveryPaletteTileHasANameOfItsOwn) {
    std::map<std::string, int> seen;
    for (int code : PaletteCodes()) {
        const std::string name = tile::Name(Element(code));
        EXPECT_FALSE(name.empty()) << code;
        EXPECT_LE(name.size(), 30u) << code << " " << name;
        const auto [it, fresh] = seen.emplace(name, code);
        EXPECT_TRUE(fresh) << name << " names both " << it->second << " and " << code;
    }
}

TEST(TileNames, SampleNames) {
    const struct {
        int code;
        const char* name;
        // clang-format off
    } cases[] = {
        {kRoad, "Road"},
        {kWoods, "Woods"},
        {kPipeSeam, "Pipe seam"},
        {Building(kCity, 0), "Vantor city"},
        {Building(kHeadquarters, 4), "Murkesh HQ"},
        {Building(kLab, kNeutral), "Neutral lab"},
        {kMissileSilo, "Missile silo"},
        {Unit(kLightTank, 1), "Caldrus tank"},
        {Unit(kAirship, 3), "Quillon airship"},
        {Unit(kPipeRunner, 2), "Ferrane pipe runner"},
        {kEraser, "Unit eraser"},
        {kNoUnit, "No unit"},
        {kOilPlatform, "Oil platform"},
        // Drawn variants and pieces are named by their kind.
        {212, "Road"},
        {kBridgeNorthSouth, "Bridge"},
        {kMountainDrawn, "Mountain"},
        {1033, "Castle"},
        // Codes that are no tile have no name.
        {5, ""},
        {307, ""},
        {360, ""},
        {513, ""},
        {kNoTerrain, ""},
        {-1, ""},
        {70000, ""},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(tile::Name(Element(c.code)), c.name) << c.code;
}

TEST(TileNames, ArmyNames) {
    EXPECT_EQ(tile::ArmyName(0), "Vantor");
    EXPECT_EQ(tile::ArmyName(5), "Neutral");
    EXPECT_EQ(tile::ArmyName(6), "");
    EXPECT_EQ(tile::ArmyName(-1), "");
}

}  // namespace

TEST(TileNames, AnArmysTileKeepsItsArmyApartFromItsKindForTheWindows) {
    const struct {
        int code;
        Phrase want;
        // clang-format off
    } cases[] = {
        {codes::Building(codes::kCity, 0), {"%s city", {Verbatim("Vantor")}}},
        {codes::Building(codes::kHeadquarters, 4), {"%s HQ", {Verbatim("Murkesh")}}},
        {codes::Unit(codes::kLightTank, 1), {"%s tank", {Verbatim("Caldrus")}}},
        {codes::kRoad, Phrase("Road")},
        {codes::kMissileSilo, Phrase("Missile silo")},
        {codes::kEraser, Phrase("Unit eraser")},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(c.want, tile::NamePhrase(Element(c.code))) << c.code;
        EXPECT_EQ(tile::Name(Element(c.code)), tile::NamePhrase(Element(c.code)).English()) << c.code;
    }
    for (const int code : {5, 307, 513}) EXPECT_TRUE(tile::NamePhrase(Element(code)).empty()) << code;
}

TEST(TileNames, KindsAreLowerCaseWithoutTheArmy) {
    const struct {
        int code;
        const char* kind;
        // clang-format off
    } cases[] = {
        {codes::Unit(codes::kLightTank, 3), "tank"}, {codes::Unit(codes::kAttackHelicopter, 0), "attack helicopter"},
        {codes::Building(codes::kCity, 5), "city"},  {codes::kMissileSilo, "missile silo"},
        {codes::kSea, "sea"},                        {codes::kBrokenSeam, "broken seam"},
        {codes::kOilPlatform, "oil platform"},       {codes::kEraser, "unit eraser"},
        {5, ""},                                     {307, ""},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(c.kind, tile::KindPhrase(Element(c.code)).English()) << c.code;
}
