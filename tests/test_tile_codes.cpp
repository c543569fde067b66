// The named tile codes agree with what Element says about them.

#include <gtest/gtest.h>

#include <set>

#include "model/Element.h"
#include "model/TileCodes.h"

namespace {

using namespace codes;

// Simplify has to leave a base code unchanged and turn a drawn variant into its base, so applying
// it twice gives the same result as applying it once.
TEST(TileCodes, TerrainKindsAreTheirOwnBase) {
    for (int code :
         {kPlains, kRoad, kBridge, kRiver, kPipe, kReef, kShoal, kSea, kWoods, kMountain, kBrokenSeam, kPipeSeam}) {
        const Element e(code);
        EXPECT_TRUE(e.IsTerrain()) << code;
        EXPECT_EQ(e.Simplify(), e) << code;
    }
    EXPECT_EQ(Element(kBridgeNorthSouth).Simplify(), kBridge);
    EXPECT_EQ(Element(kMountainDrawn).Simplify(), kMountain);
    EXPECT_EQ(Element(kPipeSeamNorthSouth).Simplify(), kPipeSeam);
    EXPECT_EQ(Element(kBrokenSeamNorthSouth).Simplify(), kBrokenSeam);
    EXPECT_EQ(Element(kBrokenSeamWestEast).Simplify(), kBrokenSeam);
    // IsSea cuts across the other groupings: bridge, reef and shoal also pass as terrain above,
    // and the oil platform is an extra of size 4.
    for (int code : {kBridge, kReef, kShoal, kSea, kOilPlatform}) EXPECT_TRUE(Element(code).IsSea()) << code;
}

TEST(TileCodes, BuildingsByKindAndArmy) {
    const int kinds[] = {kHeadquarters, kCity, kBase, kAirport, kPort, kTower, kLab};
    for (int kind = 0; kind < 7; ++kind) {
        // The array order matters here: the index is the offset from 300, so headquarters is 300
        // and lab, at index 6, is 306.
        EXPECT_EQ(kinds[kind], 300 + kind);
        // Neutral is included, so the headquarters row also checks the missile silo's code, which
        // must report kNeutral as its army.
        for (int army = 0; army <= kNeutral; ++army) {
            const Element b(Building(kinds[kind], army));
            EXPECT_TRUE(b.IsBuilding());
            EXPECT_EQ(b.GetArmy(), army);
        }
    }
    // Neutral has no headquarters; the silo takes that slot, and Simplify keeps it as a silo
    // instead of reducing it to kHeadquarters.
    EXPECT_EQ(Building(kHeadquarters, kNeutral), kMissileSilo);
    EXPECT_EQ(Element(kMissileSilo).Simplify(), kMissileSilo);
}

TEST(TileCodes, UnitsAreTheTwentySixKindsOfArmyZero) {
    const std::set<int> units = {kRifleman,
                                 kSniper,
                                 kRocketTrooper,
                                 kReconCar,
                                 kLightTank,
                                 kArtillery,
                                 kSupplyCarrier,
                                 kRocketTruck,
                                 kAntiAirTank,
                                 kMediumTank,
                                 kScoutBike,
                                 kMissileCarrier,
                                 kHeavyTank,
                                 kFighter,
                                 kBomber,
                                 kAttackHelicopter,
                                 kTransportHelicopter,
                                 kStealthBomber,
                                 kAirship,
                                 kBattleship,
                                 kCarrier,
                                 kSubmarine,
                                 kCruiser,
                                 kLandingCraft,
                                 kGunboat,
                                 kPipeRunner};
    // A set drops duplicates, so a size of 26 proves the codes distinct. The two ranges checked
    // below hold 13 offsets each, so together these checks show that every offset in them is used
    // and 13 to 19 stay free.
    EXPECT_EQ(units.size(), 26u);
    for (int code : units) {
        const int kind = code - 500;
        EXPECT_TRUE((kind >= 0 && kind <= 12) || (kind >= 20 && kind <= 32)) << code;
        // Army 4 is the last one before Neutral; Simplify must strip it and give back the army
        // zero code.
        EXPECT_EQ(Element(Unit(code, 4)).GetArmy(), 4);
        EXPECT_EQ(Element(Unit(code, 4)).Simplify(), code);
    }
}

TEST(TileCodes, ExtrasAndTheirSizes) {
    for (int code : {kBoulders, kCrater, kWreckedTank, kRuinedWall, kCamp, kWindmill}) {
        EXPECT_TRUE(Element(code).IsExtra()) << code;
        EXPECT_EQ(Element(code).GetSize(), 1) << code;
    }
    for (int code : {kAncientRuins, kFuelDepot, kLaunchSite, kRadarStation}) EXPECT_EQ(Element(code).GetSize(), 3);
    for (int code : {kVolcano, kStepPyramid, kCastle, kMonument, kOilPlatform}) EXPECT_EQ(Element(code).GetSize(), 4);
    // The piece one row below the top-left one.
    const int topLeft = Element(kVolcano).GetTopLeft();
    // Starting at -1 keeps an output that was never written from passing as the expected 0 or 1.
    int dx = -1, dy = -1;
    EXPECT_TRUE(Element(topLeft + kExtrasPerRow).GetLargeOffset(dx, dy));
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 1);
}

TEST(TileCodes, SpecialCodesAndFills) {
    EXPECT_TRUE(Element(kNoTerrain).IsTerrain());
    // An absent terrain still counts as terrain, so IsTerrain alone does not tell whether a code
    // can be drawn.
    EXPECT_FALSE(Element(kNoTerrain).Drawable());
    EXPECT_TRUE(Element(kEraser).IsUnit());
    EXPECT_TRUE(Element(kNoUnit).IsUnit());
    // IsUnit accepts the empty unit too; IsUnitNonEmpty is the test that tells it apart.
    EXPECT_FALSE(Element(kNoUnit).IsUnitNonEmpty());
    // The sweep starts below zero and runs past the extras' pieces such as 1033, so other base
    // terrains like river or reef, and drawn variants, must all be rejected as fills.
    for (int code = -1; code < 1300; ++code) {
        const bool fill = code == kSea || code == kPlains || code == kWoods || code == kMountain || code == kRoad;
        EXPECT_EQ(IsFillTerrain(code), fill) << code;
    }
    EXPECT_TRUE(IsLegacyMapType(kMapTypeBD1));
    EXPECT_TRUE(IsLegacyMapType(kMapTypeBDDS));
    EXPECT_FALSE(IsLegacyMapType(kMapTypeNative));
    // An unknown type must not fall into the legacy group by default.
    EXPECT_FALSE(IsLegacyMapType(kMapTypeUnknown));
}

}  // namespace
