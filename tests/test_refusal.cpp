// Why the placement rules refuse a tile, from the rules themselves, and the
// sentence the status bar shows.

#include <gtest/gtest.h>

#include <cctype>

#include "MapFixture.h"
#include "model/Refusal.h"

// Each case is a small map (MapFixture.h's legend: '.' sea, '#' plains,
// '~' river, 'P' pipe, ...) and a tile placed on its middle cell.
TEST(Refusal, EachRuleSaysWhyAndAllowsWhereItSaysNothing) {
    // Neighbouring rows often differ by one cell, so that cell decides the answer. A west-east
    // bridge at (1, 1) is accepted with land only to the west, but land to the north as well makes
    // it BridgeInCorner. A river there is refused when the three cells up and left of it are
    // already river, since it would complete a 2 x 2 square; with only the two on the left it
    // passes. The castle fails although (1, 1) is inside the map, because its other cells do not
    // fit in 3 x 3.
    const struct {
        std::vector<std::string> rows;
        int code;
        Refusal expected;
    } cases[] = {
        {{"...", "...", "..."}, codes::kLightTank, Refusal::UnitGround},
        {{"...", ".#.", "..."}, codes::kLightTank, Refusal::None},
        {{"...", ".#.", "..."}, codes::kGunboat, Refusal::UnitGround},
        {{"...", "...", "..."}, codes::kFighter, Refusal::None},
        {{"...", "PPP", "..."}, codes::kFighter, Refusal::UnitGround},
        {{"...", ".#.", "..."}, 515, Refusal::NotPlaceable},  // between the unit kinds
        {{"...", ".#.", "..."}, codes::kReef, Refusal::ReefNeedsSea},
        {{"...", "...", "..."}, codes::kReef, Refusal::None},
        {{"...", ".#.", "..."}, codes::kBridgeWestEast, Refusal::BridgeNeedsWater},
        {{"...", "...", "..."}, codes::kBridgeWestEast, Refusal::BridgeNeedsLand},
        {{"...", "#..", "..."}, codes::kBridgeWestEast, Refusal::None},
        {{".#.", "#..", "..."}, codes::kBridgeWestEast, Refusal::BridgeInCorner},
        {{"~~.", "~..", "..."}, codes::kRiver, Refusal::RiverSquare},
        {{"~..", "~..", "..."}, codes::kRiver, Refusal::None},
        {{"...", "...", "..."}, codes::kShoal, Refusal::ShoalNeedsLand},
        {{".#.", "#.#", ".#."}, codes::kShoal, Refusal::ShoalEnclosed},
        {{"...", "#.#", "..."}, codes::kShoal, Refusal::ShoalBetweenLand},
        {{"..#", "#..", "..."}, codes::kShoal, Refusal::ShoalCorner},
        {{"...", "#..", "..."}, codes::kShoal, Refusal::None},
        {{"...", ".#.", "..."}, codes::kPipeSeam, Refusal::SeamNeedsPipe},
        {{".P.", "PP.", "..."}, codes::kPipeSeam, Refusal::SeamNeedsStraight},
        {{"...", "PPP", "..."}, codes::kPipeSeam, Refusal::None},
        {{"...", "...", "..."}, codes::kCastle, Refusal::ExtraNeedsRoom},
        {{"...", ".#.", "..."}, codes::kCrater, Refusal::None},
    };
    for (const auto& c : cases) {
        const Map map = fixture::MakeMap(c.rows);
        const Element tile(c.code);
        // The middle row is printed with the code because several cases share a code and differ
        // only in their map.
        EXPECT_EQ(c.expected, map.WhyRefused(1, 1, tile, false)) << c.code << " on " << c.rows[1];
        // The yes/no answer must be true exactly when the reason is None, so the two queries
        // cannot drift apart.
        EXPECT_EQ(c.expected == Refusal::None, map.AllowPlacement(1, 1, tile, false)) << c.code;
    }
    // The oil platform's footprint and a ring around it must be water.
    const Map harbour =
        fixture::MakeMap({"#.......", "........", "........", "........", "........", "........", "........"});
    // The checked area reaches two cells up and left of the given cell: from (2, 2) it takes in
    // the land at (0, 0), from (3, 3) it starts at (1, 1) and misses it.
    EXPECT_EQ(Refusal::ExtraNeedsWater, harbour.WhyRefused(2, 2, Element(codes::kOilPlatform), false));
    EXPECT_EQ(Refusal::None, harbour.WhyRefused(3, 3, Element(codes::kOilPlatform), false));
}

TEST(Refusal, Sentences) {
    const Element sea(codes::kSea), mountain(codes::kMountain);
    // Sea is named without an article, unlike the pipe, mountain and crater below.
    EXPECT_EQ("A tank cannot stand on sea", RefusalText(Refusal::UnitGround, Element(codes::kLightTank), sea));
    // The article follows the sound of the name, so airship and oil platform take "An".
    EXPECT_EQ("An airship cannot stand on a pipe",
              RefusalText(Refusal::UnitGround, Element(codes::kAirship), Element(codes::kPipe)));
    EXPECT_EQ("A gunboat cannot stand on a mountain",
              RefusalText(Refusal::UnitGround, Element(codes::kGunboat), mountain));
    // A building's name carries its owner, here the one numbered 1.
    EXPECT_EQ("A gunboat cannot stand on a Caldrus city",
              RefusalText(Refusal::UnitGround, Element(codes::kGunboat), Element(codes::Building(codes::kCity, 1))));
    // A unit built with Unit(..., 3) still reads as plain "A tank", so its second argument leaves
    // the sentence unchanged.
    EXPECT_EQ("A tank cannot stand on a crater",
              RefusalText(Refusal::UnitGround, Element(codes::Unit(codes::kLightTank, 3)), Element(codes::kCrater)));
    // The ground is passed here too, but this reason concerns the tile alone and the sentence
    // leaves sea out.
    EXPECT_EQ("A castle needs room for all its cells inside the map",
              RefusalText(Refusal::ExtraNeedsRoom, Element(codes::kCastle), sea));
    EXPECT_EQ("An oil platform needs open water around it",
              RefusalText(Refusal::ExtraNeedsWater, Element(codes::kOilPlatform), sea));
    EXPECT_EQ("", RefusalText(Refusal::None, Element(codes::kLightTank), sea));
}

// The same sentence going on after a colon ("4 refused: a tank cannot ...")
// begins in lower case and says the rest the same.
TEST(Refusal, SentencesInsideAnotherBeginInLowerCase) {
    const Element sea(codes::kSea), plains(codes::kPlains);
    const struct {
        Refusal refusal;
        Element tile, ground;
    } cases[] = {
        {Refusal::UnitGround, Element(codes::kAirship), Element(codes::kPipe)},
        {Refusal::UnitGround, Element(codes::kLightTank), sea},
        {Refusal::NotPlaceable, Element(515), plains},
        {Refusal::ReefNeedsSea, Element(codes::kReef), plains},
        {Refusal::ShoalCorner, Element(codes::kShoal), sea},
        {Refusal::SeamNeedsPlainPipe, Element(codes::kPipeSeam), Element(codes::kPipe)},
        {Refusal::ExtraNeedsRoom, Element(codes::kCastle), sea},
        {Refusal::ExtraNeedsWater, Element(codes::kOilPlatform), sea},
    };
    for (const auto& c : cases) {
        std::string want = RefusalText(c.refusal, c.tile, c.ground);
        ASSERT_FALSE(want.empty());
        want[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(want[0])));
        EXPECT_EQ(want, RefusalPhrase(c.refusal, c.tile, c.ground, true).English());
    }
    EXPECT_TRUE(RefusalPhrase(Refusal::None, Element(codes::kLightTank), sea, true).empty());
}
