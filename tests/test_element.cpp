// Tile codes: families, base codes, land and sea, variant cycling, armies,
// large-extra geometry and sprite positions.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "model/Element.h"

namespace {

// The terrain kinds and every code of each kind, in increasing order.
const std::map<int, std::vector<int>>& TerrainKinds() {
    // clang-format off
    static const std::map<int, std::vector<int>> kinds = {
        {0, {0}},
        {1, {1, 31, 61, 75, 105, 121, 122, 151, 152, 181, 182, 211, 212}},
        {2, {2, 32}},
        {3, {3, 4, 33, 34, 63, 64, 94, 123, 124, 153, 154, 183, 184, 213, 214}},
        {16, {16, 17, 46, 47, 76, 77, 106, 107, 136, 166}},
        {30, {30}},
        {39, {9,   10,  11,  12,  13,  14,  39,  40,  41,  42,  43,  44,  69,  70,  71,  72,  73,
              74,  99,  100, 101, 102, 103, 104, 129, 131, 132, 159, 161, 162, 189, 191, 192, 219,
              221, 222}},
        {60, {7, 37, 60, 67, 97, 127}},
        {90, {90, 195}},
        {150, {150, 210}},
        {167, {167, 197, 227}},
        {226, {196, 226}},
    };
    // clang-format on
    return kinds;
}

// One extra drawn over side x side tiles. The icon is the code that stands for the whole extra and
// lies outside its block of pieces. Pieces sit in rows 20 codes apart, so a piece is topLeft + dx
// + 20 * dy: for icon 946 the rows start at 907, 927, 947 and 967, with four codes in each.
struct LargeExtra {
    int icon;
    int side;
    int topLeft;
};
// clang-format off
const LargeExtra kLargeExtras[] = {
    {904, 3, 940},  {924, 3, 943},  {925, 3, 1000}, {926, 3, 1003}, {946, 4, 907},
    {966, 4, 987},  {986, 4, 991},  {1026, 4, 911}, {1046, 4, 995},
};
// clang-format on

int BaseOf(int code) { return Element(code).Simplify().GetValue(); }

}  // namespace

TEST(ElementBasics, DefaultIsPlainsAndValueRoundTrips) {
    Element e;
    EXPECT_EQ(e.GetValue(), 0);
    EXPECT_TRUE(e.SetValue(1046));
    EXPECT_EQ(e.GetValue(), 1046);
    // A value outside the tile families is stored and reported as success, so callers can't use
    // the result to validate a code.
    EXPECT_TRUE(e.SetValue(-7));
    EXPECT_EQ(e.GetValue(), -7);
}

// Codes 2 and 32 share a base yet compare unequal, and comparison with a plain int follows the
// same rule. Code that wants to match kinds has to call Simplify first.
TEST(ElementBasics, ComparisonIsExactWithoutBaseFolding) {
    EXPECT_TRUE(Element(2) == Element(2));
    EXPECT_FALSE(Element(2) == Element(32));
    EXPECT_TRUE(Element(2) != Element(32));
    EXPECT_TRUE(Element(31) == 31);
    EXPECT_FALSE(Element(31) == 1);
    EXPECT_TRUE(Element(31) != 1);
    EXPECT_FALSE(Element(31) != 31);
}

TEST(ElementBasics, NativeConstructionKeepsAnyCode) {
    for (int code : {INT_MIN, -1, 0, 299, 300, 1299, 1300, 65533, 65534, 65535, 65536, INT_MAX}) {
        EXPECT_EQ(Element(code).GetValue(), code);
        // The second argument must not shift a native code: 300 with 5 stays 300, even though
        // building codes do carry an army.
        EXPECT_EQ(Element(code, 5).GetValue(), code);
    }
}

// The cases sit on both sides of the family edges: terrain 0 to 299, buildings 300 to 499, units
// 500 to 899, extras 900 to 1299. Three high codes stand apart: 65533 counts as terrain, while
// 65534 and 65535 count as units but not as non-empty ones.
TEST(ElementFamilies, RangeBoundaries) {
    struct Case {
        int code;
        bool terrain, building, unit, unitNonEmpty, extra;
    };
    // clang-format off
    const Case cases[] = {
        {-1, false, false, false, false, false},     {0, true, false, false, false, false},
        {299, true, false, false, false, false},     {300, false, true, false, false, false},
        {499, false, true, false, false, false},     {500, false, false, true, true, false},
        {899, false, false, true, true, false},      {900, false, false, false, false, true},
        {1299, false, false, false, false, true},    {1300, false, false, false, false, false},
        {65532, false, false, false, false, false},  {65533, true, false, false, false, false},
        {65534, false, false, true, false, false},   {65535, false, false, true, false, false},
        {65536, false, false, false, false, false},  {INT_MIN, false, false, false, false, false},
        {INT_MAX, false, false, false, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Adds the code to failure messages from this pass of the loop, since the expectations
        // below don't print it themselves.
        SCOPED_TRACE(c.code);
        const Element e(c.code);
        EXPECT_EQ(e.IsTerrain(), c.terrain);
        EXPECT_EQ(e.IsBuilding(), c.building);
        EXPECT_EQ(e.IsUnit(), c.unit);
        EXPECT_EQ(e.IsForeground(), c.unit);
        EXPECT_EQ(e.IsUnitNonEmpty(), c.unitNonEmpty);
        EXPECT_EQ(e.IsExtra(), c.extra);
        // Background is the union of three families, so 1300 and -1 are neither background nor
        // foreground.
        EXPECT_EQ(e.IsBackground(), c.terrain || c.building || c.extra);
    }
}

// Covers the different folding rules side by side. 1033 is 991 + 2 + 20 * 2, a piece of the extra
// with icon 986. 345 keeps its last digit and becomes 305, and 899 is 399 past 500, where 399 % 40
// = 39 gives 539. Codes outside the families come back unchanged.
TEST(ElementSimplify, EdgeCases) {
    // clang-format off
    const std::pair<int, int> cases[] = {
        {32, 2},     {210, 150}, {196, 226}, {197, 167}, {1033, 986}, {1001, 925},
        {345, 305},  {350, 350}, {565, 525}, {65535, 65535}, {5, 5},
        {65533, 65533}, {65534, 65534}, {-3, -3}, {1300, 1300}, {899, 539},
        {499, 309},  {360, 300}, {450, 300}, {900, 900},
    };
    // clang-format on
    for (const auto& [code, base] : cases) EXPECT_EQ(BaseOf(code), base) << code;
}

TEST(ElementSimplify, EveryTerrainCodeOfTheTableFoldsToItsKind) {
    // Marks the codes found in the table, so the second loop can check that the remaining terrain
    // codes don't fold into some kind by mistake.
    std::vector<bool> listed(300, false);
    for (const auto& [base, codes] : TerrainKinds()) {
        for (int c : codes) {
            EXPECT_EQ(BaseOf(c), base) << c;
            listed[c] = true;
        }
    }
    // Unlisted terrain codes are their own base.
    for (int c = 0; c < 300; ++c)
        if (!listed[c]) {
            EXPECT_EQ(BaseOf(c), c) << c;
        }
}

TEST(ElementSimplify, LargeExtraPiecesGiveTheirIcon) {
    for (const LargeExtra& e : kLargeExtras) {
        EXPECT_EQ(BaseOf(e.icon), e.icon);
        for (int dy = 0; dy < e.side; ++dy)
            for (int dx = 0; dx < e.side; ++dx) EXPECT_EQ(BaseOf(e.topLeft + dx + 20 * dy), e.icon);
    }
    // Single extras and unused extra codes are their own base.
    for (int code : {900, 901, 902, 920, 921, 923, 903, 1299}) EXPECT_EQ(BaseOf(code), code);
}

TEST(ElementSimplify, BuildingsAndUnitsFoldToArmyZero) {
    // Buildings come ten to an army, so the offset modulo 10 is the army 0 code. 350 is the
    // exception: the plain rule would turn it into 300, but it must stay itself.
    for (int c = 300; c <= 499; ++c) EXPECT_EQ(BaseOf(c), c == 350 ? 350 : 300 + (c - 300) % 10) << c;
    // Units come 40 to an army: 565 is 65 past 500, and 65 % 40 = 25 gives 525.
    for (int c = 500; c <= 899; ++c) EXPECT_EQ(BaseOf(c), 500 + (c - 500) % 40) << c;
}

TEST(ElementSeaLand, EdgeCases) {
    struct Case {
        int code;
        bool sea, land;
    };
    // clang-format off
    const Case cases[] = {
        {39, true, false},   {2, true, false},     {32, true, false},   {30, true, false},
        {1016, true, false}, {1046, true, false},  {60, true, false},   {7, true, false},
        {129, true, false},  {3, false, true},     {4, false, true},    {16, false, true},
        {301, false, true},  {350, false, true},   {907, false, true},  {900, false, true},
        {0, false, true},    {5, false, true},     {65533, false, true}, {520, false, false},
        {65535, false, false}, {65534, false, false}, {-1, false, false}, {1300, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Element(c.code).IsSea(), c.sea);
        EXPECT_EQ(Element(c.code).IsLand(), c.land);
        // GetBase has two results here, 60 for sea and 0 otherwise. Units and codes outside the
        // families also give 0, although they are not land.
        EXPECT_EQ(Element(c.code).GetBase().GetValue(), c.sea ? 60 : 0);
    }
}

TEST(ElementSeaLand, SeaAndLandAreComplementaryOnBackground) {
    for (int c = 0; c < 1300; ++c) {
        const Element e(c);
        // Skips the unit codes 500 to 899, which are neither sea nor land and would fail the
        // comparison below.
        if (!e.IsBackground()) continue;
        EXPECT_NE(e.IsSea(), e.IsLand()) << c;
        const int b = BaseOf(c);
        // Sea is decided by the base code, so pieces count too: 1016 is 995 + 1 + 20, folds to
        // 1046 and is therefore sea.
        EXPECT_EQ(e.IsSea(), b == 2 || b == 30 || b == 39 || b == 60 || b == 1046) << c;
    }
}

// River and road are not exclusive: 2 and its variant 32 are both. Variants answer like their
// base, so 196 is a pipe through 226, while 167 and 197 are not pipes.
TEST(ElementKinds, RiverRoadPipe) {
    struct Case {
        int code;
        bool river, road, pipe;
    };
    // clang-format off
    const Case cases[] = {
        {2, true, true, false},     {32, true, true, false},   {3, true, false, false},
        {213, true, false, false},  {1, false, true, false},   {212, false, true, false},
        {16, false, false, true},   {166, false, false, true}, {226, false, false, true},
        {196, false, false, true},  {167, false, false, false}, {197, false, false, false},
        {60, false, false, false},  {301, false, false, false}, {503, false, false, false},
        {1046, false, false, false}, {65533, false, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Element(c.code).IsRiver(), c.river);
        EXPECT_EQ(Element(c.code).IsRoad(), c.road);
        EXPECT_EQ(Element(c.code).IsPipe(), c.pipe);
    }
}

// The cycle runs by code value, not from the base: in the kind with base 39, 14 is followed by 39
// and the last code 222 wraps to 9. Buildings, units, extras and codes outside the families have
// no variants and return themselves.
TEST(ElementNext, EdgeCases) {
    // clang-format off
    const std::pair<int, int> cases[] = {
        {1, 31},   {212, 1},   {0, 0},         {30, 30},       {226, 196}, {196, 226},
        {301, 301}, {65533, 65533}, {2, 32},   {32, 2},        {5, 5},     {-1, -1},
        {300, 300}, {520, 520}, {1033, 1033},  {65535, 65535}, {14, 39},   {222, 9},
    };
    // clang-format on
    for (const auto& [from, to] : cases) EXPECT_EQ(Element(from).GetNext().GetValue(), to) << from;
}

TEST(ElementNext, VisitsEveryVariantOfAKindInIncreasingOrder) {
    for (const auto& [base, codes] : TerrainKinds()) {
        for (std::size_t i = 0; i < codes.size(); ++i) {
            // The modulo wraps the last variant to the first, and makes a kind with one code, such
            // as 0 or 30, its own successor.
            const int expected = codes[(i + 1) % codes.size()];
            EXPECT_EQ(Element(codes[i]).GetNext().GetValue(), expected) << codes[i];
        }
    }
}

// The army is the offset within the family divided by its group size: 345 gives 45 / 10 = 4 and
// 660 gives 160 / 40 = 4. GetArmy doesn't cap the result, so 499 gives 19. Codes that carry no
// army give 0, which can't be told apart from a real army 0.
TEST(ElementArmy, GetArmy) {
    // clang-format off
    const std::pair<int, int> cases[] = {
        {300, 0}, {351, 5}, {350, 5}, {345, 4}, {499, 19}, {500, 0}, {539, 0}, {540, 1},
        {660, 4}, {899, 9}, {0, 0},   {1046, 0}, {65535, 0}, {65534, 0}, {-5, 0},
    };
    // clang-format on
    for (const auto& [code, army] : cases) EXPECT_EQ(Element(code).GetArmy(), army) << code;
}

// Changing army keeps the base and moves the group: 525 to army 2 is 525 + 2 * 40 = 605, and 346
// to army 2 is 306 + 20 = 326. Buildings accept army 5 but units stop at 4, so 525 to 5 is
// refused. A refused change returns false and leaves the code as it was.
TEST(ElementArmy, ChangeArmy) {
    struct Case {
        int code, army;
        bool ok;
        int result;
    };
    // clang-format off
    const Case cases[] = {
        {525, 5, false, 525},  {301, 5, true, 351},   {525, 2, true, 605},   {0, 0, false, 0},
        {525, 4, true, 685},   {685, 0, true, 525},   {525, -1, false, 525}, {301, -1, false, 301},
        {301, 6, false, 301},  {351, 0, true, 301},   {346, 2, true, 326},   {65535, 1, false, 65535},
        {65534, 1, false, 65534}, {904, 1, false, 904}, {60, 2, false, 60},  {-4, 1, false, -4},
        {301, INT_MAX, false, 301}, {525, INT_MIN, false, 525},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " -> army " << c.army);
        Element e(c.code);
        EXPECT_EQ(e.ChangeArmy(c.army), c.ok);
        EXPECT_EQ(e.GetValue(), c.result);
        const Element original(c.code);
        // The type of the second argument selects the form: an Element gives an Element back, an
        // int gives an int. Both work on a const source and return the old code when the change is
        // refused, so unlike the form above they don't report failure.
        EXPECT_EQ(original.ChangeArmy(c.army, Element()).GetValue(), c.result);
        EXPECT_EQ(original.ChangeArmy(c.army, 0), c.result);
        EXPECT_EQ(original.GetValue(), c.code);
    }
}

TEST(ElementLarge, SizeAndTopLeftOfEveryLargeExtra) {
    for (const LargeExtra& e : kLargeExtras) {
        EXPECT_EQ(Element(e.icon).GetSize(), e.side) << e.icon;
        EXPECT_EQ(Element(e.icon).GetTopLeft(), e.topLeft) << e.icon;
        for (int dy = 0; dy < e.side; ++dy) {
            for (int dx = 0; dx < e.side; ++dx) {
                const int piece = e.topLeft + dx + 20 * dy;
                SCOPED_TRACE(piece);
                EXPECT_EQ(Element(piece).GetSize(), e.side);
                EXPECT_EQ(Element(piece).GetTopLeft(), e.topLeft);
                // Starting from -1 proves that the offsets are written even for the top-left
                // piece, where both are 0.
                int ox = -1, oy = -1;
                EXPECT_TRUE(Element(piece).GetLargeOffset(ox, oy));
                EXPECT_EQ(ox, dx);
                EXPECT_EQ(oy, dy);
                // Rebuilding from the offsets of any piece gives back that piece.
                EXPECT_EQ(Element(e.topLeft).MakeFromLargeOffset(dx, dy).GetValue(), piece);
            }
        }
    }
}

TEST(ElementLarge, EdgeCases) {
    int dx = -9, dy = -9;
    EXPECT_TRUE(Element(1033).GetLargeOffset(dx, dy));
    EXPECT_EQ(dx, 2);
    EXPECT_EQ(dy, 2);

    // Two different start values show that a failed call leaves both outputs alone. An icon such
    // as 986 fails as well: it has a size and a top-left code but is not itself a piece, so it has
    // no offset.
    dx = -9, dy = -8;
    EXPECT_FALSE(Element(986).GetLargeOffset(dx, dy));
    EXPECT_EQ(dx, -9);
    EXPECT_EQ(dy, -8);
    EXPECT_FALSE(Element(900).GetLargeOffset(dx, dy));
    EXPECT_FALSE(Element(301).GetLargeOffset(dx, dy));
    EXPECT_FALSE(Element(65535).GetLargeOffset(dx, dy));
    EXPECT_EQ(dx, -9);
    EXPECT_EQ(dy, -8);

    // 940 + 1 + 20 * 2 = 981. The icon 904 of the same extra isn't a piece, so the call below
    // returns it unchanged.
    EXPECT_EQ(Element(940).MakeFromLargeOffset(1, 2).GetValue(), 981);
    EXPECT_EQ(Element(904).MakeFromLargeOffset(1, 2).GetValue(), 904);
    EXPECT_EQ(Element(900).MakeFromLargeOffset(1, 2).GetValue(), 900);
    EXPECT_EQ(Element(60).MakeFromLargeOffset(1, 2).GetValue(), 60);
    // Swapped offsets, as the rotate transform asks: piece (3, 1) of 1046 becomes (1, 3).
    EXPECT_EQ(Element(1018).MakeFromLargeOffset(1, 3).GetValue(), 1056);

    // Anything that isn't part of a large extra, even a code outside the families, is a 1 x 1 tile
    // and its own top-left, so callers need no special case.
    for (int code : {900, 901, 902, 920, 921, 923, 301, 0, 525, 65535, 65533, -1, 1300}) {
        EXPECT_EQ(Element(code).GetSize(), 1) << code;
        EXPECT_EQ(Element(code).GetTopLeft(), code) << code;
    }
}

// Sheets have their own row widths: 30 for terrain, 10 for buildings, 20 for units and extras. So
// 61 is column 1, row 2, and 545 is 45 past 500, column 5, row 2. Undrawable codes fall back to 0,
// 0, and 65534 takes its sprite from the terrain sheet although it counts as a unit.
TEST(ElementSprite, Positions) {
    struct Case {
        int code;
        // yAdjusted allows for double-height sprites. Building rows are two cells tall, so row 5
        // of 352 becomes 10. On the other sheets a tall sprite starts one cell higher, so 210 goes
        // from 7 to 6 and 1026 from 6 to 5.
        int x, y, yAdjusted, sheet;
    };
    // clang-format off
    const Case cases[] = {
        {65534, 0, 4, 4, 0},    {0, 0, 0, 0, 0},        {61, 1, 2, 2, 0},       {299, 29, 9, 9, 0},
        {150, 0, 5, 5, 0},      {210, 0, 7, 6, 0},      {302, 2, 0, 0, 1},      {352, 2, 5, 10, 1},
        {356, 6, 5, 10, 1},     {311, 1, 1, 2, 1},      {500, 0, 0, 0, 2},      {532, 12, 1, 1, 2},
        {545, 5, 2, 2, 2},      {899, 19, 19, 19, 2},   {900, 0, 0, 0, 3},      {923, 3, 1, 0, 3},
        {925, 5, 1, 0, 3},      {1026, 6, 6, 5, 3},     {1058, 18, 7, 7, 3},    {65535, 0, 0, 0, 2},
        {65533, 0, 0, 0, 0},    {-1, 0, 0, 0, 0},       {1300, 0, 0, 0, 0},     {INT_MAX, 0, 0, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Element e(c.code);
        EXPECT_EQ(e.GetX(false), c.x);
        EXPECT_EQ(e.GetX(true), c.x);
        EXPECT_EQ(e.GetY(false), c.y);
        EXPECT_EQ(e.GetY(true), c.yAdjusted);
        EXPECT_EQ(e.GetDrawX(), c.x);
        // The draw position uses the adjusted row, while the column is the same with or without
        // adjustment.
        EXPECT_EQ(e.GetDrawY(), c.yAdjusted);
        EXPECT_EQ(e.GetSpritesheet(), c.sheet);
    }
}

TEST(ElementSprite, DoubleHeightAndDrawable) {
    for (int c = 300; c <= 499; ++c) EXPECT_TRUE(Element(c).DoubleHeight()) << c;
    // Outside the buildings, double height belongs to single codes and not to families: 923 and
    // 925 have it, 924 between them does not. These are the codes whose adjusted row is one less
    // in the positions table.
    for (int c : {210, 923, 925, 1026}) EXPECT_TRUE(Element(c).DoubleHeight()) << c;
    for (int c : {150, 0, 60, 500, 900, 924, 1046, 65534, 65535, 65533, -1})
        EXPECT_FALSE(Element(c).DoubleHeight()) << c;

    for (int c : {0, 299, 300, 499, 500, 899, 900, 1299, 65534}) EXPECT_TRUE(Element(c).Drawable()) << c;
    // Drawable doesn't follow the family tests: 65533 counts as terrain and 65535 as a unit, yet
    // neither is drawn, while 65534 above is.
    for (int c : {65533, 65535, -1, 1300, 65532, 65536, INT_MIN, INT_MAX}) EXPECT_FALSE(Element(c).Drawable()) << c;
}
