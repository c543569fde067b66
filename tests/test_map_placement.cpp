// Placement rules: which code may stand on which cell of the current map.

#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

#include "MapFixture.h"

using fixture::MakeMap;

namespace {

using Rows = std::vector<std::string>;

struct Case {
    const char* what;
    Rows rows;
    int x, y;
    int code;
    bool allowed;
};

void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Map map = MakeMap(c.rows);
        EXPECT_EQ(map.AllowPlacement(c.x, c.y, Element(c.code), false), c.allowed);
        // Unless the cell already holds the code, recheck judges the same way.
        if (map.GetBackground(c.x, c.y) != c.code) {
            EXPECT_EQ(map.AllowPlacement(c.x, c.y, Element(c.code), true), c.allowed);
        }
    }
}

}  // namespace

class Placement : public ModelTest {};

TEST_F(Placement, SameCodeShortcutAndRecheck) {
    Map map(5, 5);
    map.SetBackground(2, 2, Element(codes::kShoal), false);  // a shoal in open sea
    EXPECT_TRUE(map.AllowPlacement(2, 2, Element(codes::kShoal), false));
    EXPECT_FALSE(map.AllowPlacement(2, 2, Element(codes::kShoal), true));
    // The shortcut compares codes exactly: another shoal variant is judged.
    EXPECT_FALSE(map.AllowPlacement(2, 2, Element(99), false));

    Grid units(5, 5, Element(codes::kNoUnit));
    units.At(1, 1) = Element(codes::kBattleship);  // a ship on sea...
    ASSERT_TRUE(map.SetForeground(units));
    map.SetBackground(1, 1, Element(codes::kPlains), false);  // ...whose sea became plains
    EXPECT_TRUE(map.AllowPlacement(1, 1, Element(codes::kBattleship), false));
    EXPECT_FALSE(map.AllowPlacement(1, 1, Element(codes::kBattleship), true));
    EXPECT_FALSE(map.AllowPlacement(1, 1, Element(547), false));  // the same kind of another army
}

TEST_F(Placement, NoUnitAndEraser) {
    const Map map = MakeMap({"#.X", "?~P"});
    for (int x = -1; x <= 3; ++x) {
        for (int y = -1; y <= 2; ++y) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_TRUE(map.AllowPlacement(x, y, Element(codes::kNoUnit), false));
            EXPECT_TRUE(map.AllowPlacement(x, y, Element(codes::kNoUnit), true));
            const bool marker = (x == 0 && y == 1);
            EXPECT_EQ(map.AllowPlacement(x, y, Element(codes::kEraser), false), marker);
            EXPECT_EQ(map.AllowPlacement(x, y, Element(codes::kEraser), true), marker);
        }
    }
}

TEST_F(Placement, CodesOutsideTheFamiliesAreRefused) {
    const Map map = MakeMap({"#.", "?~"});
    for (int code : {-1, 1300, 65532, 65536, INT_MIN, INT_MAX})
        for (int x = 0; x < 2; ++x)
            for (int y = 0; y < 2; ++y) EXPECT_FALSE(map.AllowPlacement(x, y, Element(code), false)) << code;
}

TEST_F(Placement, TerrainAllowedAnywhereAndTerrainNeverAllowed) {
    const Map map = MakeMap({"#.~", "P,X"});
    for (int code : {0, 1, 31, 212, 16, 166, 60, 7, 90, 195, 150, 210, 167, 227}) {
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 2; ++y) EXPECT_TRUE(map.AllowPlacement(x, y, Element(code), true)) << code;
    }
    // Terrain codes without a usable kind, and the no-terrain marker.
    for (int code : {5, 8, 15, 18, 29, 120, 180, 299, 65533}) {
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 2; ++y) EXPECT_FALSE(map.AllowPlacement(x, y, Element(code), true)) << code;
    }
}

TEST_F(Placement, BuildingsAnywhere) {
    const Map map = MakeMap({"...", "...", "..X"});
    for (int code : {300, 301, 350, 354, 356, 499})
        for (const auto& [x, y] : {std::pair{1, 1}, {2, 2}, {0, 0}})
            EXPECT_TRUE(map.AllowPlacement(x, y, Element(code), true)) << code;
}

TEST_F(Placement, Reef) {
    Check({
        {"on sea", {"#.#"}, 1, 0, codes::kReef, true},
        {"on shoal", {"#,#"}, 1, 0, codes::kReef, true},
        {"on bridge 2", {"#=#"}, 1, 0, codes::kReef, true},
        {"on bridge 32", {"#|#"}, 1, 0, codes::kReef, true},
        {"on a piece of the sea-bound extra", {"#Z#"}, 1, 0, codes::kReef, true},
        {"on river", {".~."}, 1, 0, codes::kReef, false},
        {"on plains", {".#."}, 1, 0, codes::kReef, false},
        {"on a city", {".C."}, 1, 0, codes::kReef, false},
        {"on the no-terrain marker", {".?."}, 1, 0, codes::kReef, false},
    });
}

TEST_F(Placement, Bridges) {
    // clang-format off
    std::vector<Case> cases = {
        {"on a river with land in a corner", {"###", "#~#", "###"}, 1, 1, codes::kBridge, true},
        {"on a river in open sea", {"...", ".~.", "..."}, 1, 1, codes::kBridge, true},
        {"on plains", {"...", ".#.", "..."}, 1, 1, codes::kBridge, false},
        {"on a road", {"#R#"}, 1, 0, codes::kBridge, false},
        {"land only to the north", {".#.", "...", "..."}, 1, 1, codes::kBridge, true},
        {"land only to the west", {"...", "#..", "..."}, 1, 1, codes::kBridge, true},
        {"land only to the east", {"...", "..#", "..."}, 1, 1, codes::kBridge, true},
        {"land only to the south", {"...", "...", ".#."}, 1, 1, codes::kBridge, true},
        {"land north and east", {".#.", "..#", "..."}, 1, 1, codes::kBridge, false},
        {"land north and west", {".#.", "#..", "..."}, 1, 1, codes::kBridge, false},
        {"land south and east", {"...", "..#", ".#."}, 1, 1, codes::kBridge, false},
        {"land south and west", {"...", "#..", ".#."}, 1, 1, codes::kBridge, false},
        {"land west and east", {"...", "#.#", "..."}, 1, 1, codes::kBridge, true},
        {"land north and south", {".#.", "...", ".#."}, 1, 1, codes::kBridge, true},
        {"land on three sides", {".#.", "#.#", "..."}, 1, 1, codes::kBridge, false},
        {"only diagonal land", {"#.#", "...", "#.#"}, 1, 1, codes::kBridge, false},
        {"open sea", {"...", "...", "..."}, 1, 1, codes::kBridge, false},
        {"a river counts as land", {"...", "~..", "..."}, 1, 1, codes::kBridge, true},
        {"a city counts as land", {"...", "...", ".C."}, 1, 1, codes::kBridge, true},
        {"a 32 to the south continues", {"...", "...", ".|."}, 1, 1, codes::kBridge, true},
        {"a 32 to the north continues", {".|.", "...", "..."}, 1, 1, codes::kBridge, true},
        {"a 2 to the south does not", {"...", "...", ".=."}, 1, 1, codes::kBridge, false},
        {"a 2 to the west continues", {"...", "=..", "..."}, 1, 1, codes::kBridge, true},
        {"a 2 to the east continues", {"...", "..=", "..."}, 1, 1, codes::kBridge, true},
        {"a 32 to the west does not", {"...", "|..", "..."}, 1, 1, codes::kBridge, false},
        {"on a shoal by land", {"#,."}, 1, 0, codes::kBridge, true},
        {"on a reef by land", {"#*."}, 1, 0, codes::kBridge, true},
        {"at the map edge with land inside", {"..", "#."}, 0, 0, codes::kBridge, true},
        {"corner of the map", {".#", ".."}, 0, 0, codes::kBridge, true},
    };
    // clang-format on
    Check(cases);
    // The north-south bridge 32 follows the same rules.
    for (Case& c : cases) c.code = 32;
    Check(cases);
}

TEST_F(Placement, River) {
    Check({
        {"completes a 2x2 block to the north-west", {"~~.", "~..", "..."}, 1, 1, codes::kRiver, false},
        {"completes a 2x2 block to the north-east", {".~~", "..~", "..."}, 1, 1, codes::kRiver, false},
        {"completes a 2x2 block to the south-east", {"...", "..~", ".~~"}, 1, 1, codes::kRiver, false},
        {"completes a 2x2 block to the south-west", {"...", "~..", "~~."}, 1, 1, codes::kRiver, false},
        {"a plain breaks the block", {"#~.", "~..", "..."}, 1, 1, codes::kRiver, true},
        {"a bridge counts as river", {"~~.", "=..", "..."}, 1, 1, codes::kRiver, false},
        {"a bridge 32 counts as river", {"|~.", "~..", "..."}, 1, 1, codes::kRiver, false},
        {"straight line of rivers", {".~.", ".~.", ".~."}, 1, 1, codes::kRiver, true},
        {"crossing without blocks", {".~.", "~.~", ".~."}, 1, 1, codes::kRiver, true},
        {"open sea", {"...", "...", "..."}, 1, 1, codes::kRiver, true},
        {"on land", {"###", "###", "###"}, 1, 1, codes::kRiver, true},
        {"diagonals alone do not make a block", {"~.~", "...", "~.~"}, 1, 1, codes::kRiver, true},
        {"two sides and the wrong diagonal", {"..~", "~..", ".~."}, 1, 1, codes::kRiver, true},
    });
    // Variants of river codes in the neighbourhood count too.
    Map map(3, 3);
    map.SetBackground(0, 0, Element(213), false);
    map.SetBackground(1, 0, Element(33), false);
    map.SetBackground(0, 1, Element(124), false);
    EXPECT_FALSE(map.AllowPlacement(1, 1, Element(codes::kRiver), false));
    EXPECT_FALSE(map.AllowPlacement(1, 1, Element(63), false));  // a variant is judged as a river
}

TEST_F(Placement, Shoal) {
    Check({
        {"open sea", {"...", "...", "..."}, 1, 1, codes::kShoal, false},
        {"land all round", {"###", "#.#", "###"}, 1, 1, codes::kShoal, false},
        {"land west and east only", {"...", "#.#", "..."}, 1, 1, codes::kShoal, false},
        {"land north and south only", {".#.", "...", ".#."}, 1, 1, codes::kShoal, false},
        {"land north-west with sea west and north", {"#..", "...", "..."}, 1, 1, codes::kShoal, false},
        {"land north-east with sea north and east", {"..#", "...", "..."}, 1, 1, codes::kShoal, false},
        {"land south-east with sea east and south", {"...", "...", "..#"}, 1, 1, codes::kShoal, false},
        {"land south-west with sea south and west", {"...", "...", "#.."}, 1, 1, codes::kShoal, false},
        {"land north", {".#.", "...", "..."}, 1, 1, codes::kShoal, true},
        {"land south", {"...", "...", ".#."}, 1, 1, codes::kShoal, true},
        {"land west", {"...", "#..", "..."}, 1, 1, codes::kShoal, true},
        {"land east", {"...", "..#", "..."}, 1, 1, codes::kShoal, true},
        {"land north and west", {".#.", "#..", "..."}, 1, 1, codes::kShoal, true},
        {"land north, west and east", {".#.", "#.#", "..."}, 1, 1, codes::kShoal, true},
        {"land south, west and east", {"...", "#.#", ".#."}, 1, 1, codes::kShoal, true},
        {"land north with land north-west", {"##.", "...", "..."}, 1, 1, codes::kShoal, true},
        {"land north with land north-east and south-east", {".##", "...", "..#"}, 1, 1, codes::kShoal, false},
        {"land north with land south-west", {".#.", "...", "#.."}, 1, 1, codes::kShoal, false},
        {"land west with land north-east", {"..#", "#..", "..."}, 1, 1, codes::kShoal, false},
        {"land west with land north-west and south-west", {"#..", "#..", "#.."}, 1, 1, codes::kShoal, true},
        {"own background does not matter", {".#.", ".#.", "..."}, 1, 1, codes::kShoal, true},
        {"own land background with land all round", {"###", "###", "###"}, 1, 1, codes::kShoal, false},
        {"shoals, reefs and bridges are sea", {",*,", "=.|", ".#."}, 1, 1, codes::kShoal, true},
        {"a river is land", {".~.", "...", "..."}, 1, 1, codes::kShoal, true},
        {"sea-bound extra is sea", {"ZZZ", "Z.Z", "ZZZ"}, 1, 1, codes::kShoal, false},
        {"corner of the map by land", {".#", "##"}, 0, 0, codes::kShoal, true},
        {"map edge: the outside is sea", {"#"}, 0, 0, codes::kShoal, false},
    });
}

TEST_F(Placement, PipeSeam) {
    Check({
        {"on plains", {"...", "P#P", "..."}, 1, 1, codes::kPipeSeam, false},
        {"on sea", {"...", "P.P", "..."}, 1, 1, codes::kPipeSeam, false},
        {"on a pipe between plain pipes west and east", {"...", "PPP", "..."}, 1, 1, codes::kPipeSeam, true},
        {"on a pipe between plain pipes north and south", {".P.", ".P.", ".P."}, 1, 1, codes::kPipeSeam, true},
        {"on a pipe with a seam west, plain pipes north and south",
         {".P.", "SPP", ".P."},
         1,
         1,
         codes::kPipeSeam,
         true},
        {"on a pipe with a seam north, plain pipes west and east", {".S.", "PPP", ".P."}, 1, 1, codes::kPipeSeam, true},
        {"on a lone pipe", {"...", ".P.", "..."}, 1, 1, codes::kPipeSeam, true},
        {"on a lone pipe seam", {"...", ".S.", "..."}, 1, 1, codes::kPipeSeam, true},
        {"on a lone broken seam", {"...", ".K.", "..."}, 1, 1, codes::kPipeSeam, true},
        {"on a broken seam between pipes", {"...", "PKP", "..."}, 1, 1, codes::kPipeSeam, true},
        {"pipe on one side only", {"...", "PP.", "..."}, 1, 1, codes::kPipeSeam, false},
        {"corner of pipes", {".P.", "PP.", "..."}, 1, 1, codes::kPipeSeam, false},
        {"next to a seam in its run", {"...", "SPP", "..."}, 1, 1, codes::kPipeSeam, false},
        {"seams on both sides", {"...", "SPS", "..."}, 1, 1, codes::kPipeSeam, false},
        {"seams west and north-south, plain north and south", {".P.", "SPS", ".P."}, 1, 1, codes::kPipeSeam, true},
        {"seam north, plain south, seam west, plain east", {".S.", "SPP", ".P."}, 1, 1, codes::kPipeSeam, false},
        {"broken seams do not count as pipe", {"...", "KPK", "..."}, 1, 1, codes::kPipeSeam, true},
        {"broken seam on one side, pipe on the other", {"...", "KPP", "..."}, 1, 1, codes::kPipeSeam, false},
        {"pipe on all four sides", {".P.", "PPP", ".P."}, 1, 1, codes::kPipeSeam, true},
    });
    // Drawn pipe and seam variants count by their kind.
    Map map = MakeMap({"...", "...", "..."});
    map.SetBackground(0, 1, Element(166), false);
    map.SetBackground(1, 1, Element(46), false);
    map.SetBackground(2, 1, Element(77), false);
    EXPECT_TRUE(map.AllowPlacement(1, 1, Element(codes::kPipeSeam), false));
    EXPECT_TRUE(map.AllowPlacement(1, 1, Element(196), false));  // a seam variant follows the seam rules
    map.SetBackground(2, 1, Element(196), false);
    EXPECT_FALSE(map.AllowPlacement(1, 1, Element(codes::kPipeSeam), false));
}

namespace {

// Background codes the unit table is checked against.
const int kGrounds[] = {0,   31,  2,   32,  3,   213, 16,  226, 196, 30,  39,  99,   60,    7, 90,
                        150, 210, 167, 301, 304, 354, 302, 332, 350, 900, 907, 1046, 65533, 5};

struct UnitClass {
    const char* name;
    std::vector<int> bases;
    const char* allowed;  // one letter per ground of kGrounds: y allowed, n refused
};

// clang-format off
const UnitClass kUnitClasses[] = {
    //                                                  0 31 2 32 3 213 16 226 196 30 39 99 60 7 90 150 210 167 301 304 354 302 332 350 900 907 1046 ? 5
    {"foot unit", {500, 512, 520}, "yyyyyynnnnyynnyyyyyyyyyynnnyn"},
    {"ground vehicle", {501, 502, 503, 504, 509, 510, 521, 522, 523, 524}, "yyyynnnnnnyynnynnyyyyyyynnnyn"},
    {"air unit", {505, 506, 525, 526, 531, 532}, "yyyyyynnnyyyyyyyyyyyyyyynnnyy"},
    {"deep-water vessel", {507, 527, 528, 530}, "nnnnnnnnnynnyynnnnnyynnnnnnyn"},
    {"shallow-water vessel", {508, 529}, "nnnnnnnnnyyyyynnnnnyynnnnnnyn"},
    {"pipe unit", {511}, "nnnnnnyyynnnnnnnnnnnnyynnnnyn"},
    {"no unit kinds", {513, 514, 515, 516, 517, 518, 519, 533, 539}, "nnnnnnnnnnnnnnnnnnnnnnnnnnnyn"},
};
// clang-format on

}  // namespace

TEST_F(Placement, UnitsByClassAndGround) {
    constexpr int kGroundCount = sizeof(kGrounds) / sizeof(kGrounds[0]);
    for (const UnitClass& cls : kUnitClasses) {
        ASSERT_EQ(std::string(cls.allowed).size(), static_cast<std::size_t>(kGroundCount)) << cls.name;
        for (int i = 0; i < kGroundCount; ++i) {
            Map map(3, 3);
            map.SetBackground(1, 1, Element(kGrounds[i]), false);
            for (int base : cls.bases) {
                for (int army = 0; army < 5; ++army) {
                    const int unit = base + 40 * army;
                    SCOPED_TRACE(testing::Message() << cls.name << " " << unit << " on " << kGrounds[i]);
                    const bool expected = cls.allowed[i] == 'y';
                    EXPECT_EQ(map.AllowPlacement(1, 1, Element(unit), false), expected);
                    EXPECT_EQ(map.AllowPlacement(1, 1, Element(unit), true), expected);
                }
            }
        }
    }
}

TEST_F(Placement, UnitsIgnoreTheirNeighbours) {
    // A ship on a sea cell surrounded by land is fine; a tank on plains in the sea too.
    const Map map = MakeMap({"###", "#.#", "###"});
    EXPECT_TRUE(map.AllowPlacement(1, 1, Element(codes::kBattleship), false));
    const Map island = MakeMap({"...", ".#.", "..."});
    EXPECT_TRUE(island.AllowPlacement(1, 1, Element(codes::kReconCar), false));
    // Outside the map everything reads as sea.
    EXPECT_TRUE(island.AllowPlacement(-1, 5, Element(codes::kBattleship), false));
    EXPECT_FALSE(island.AllowPlacement(-1, 5, Element(codes::kReconCar), false));
}

TEST_F(Placement, SingleExtrasAnywhere) {
    const Map map = MakeMap({"#.~", "P,X"});
    for (int code : {900, 901, 902, 920, 921, 923})
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 2; ++y) EXPECT_TRUE(map.AllowPlacement(x, y, Element(code), true)) << code;
    for (int code : {903, 905, 906, 922, 1299, 1059})
        EXPECT_FALSE(map.AllowPlacement(1, 1, Element(code), true)) << code;
}

TEST_F(Placement, LargeExtraIconsNeedTheirFootprintInsideTheMap) {
    const Map map(7, 6);
    struct Icon {
        int code;
        int x0, x1, y0, y1;
    };
    // clang-format off
    const Icon icons[] = {
        {904, 1, 5, 1, 4}, {924, 1, 5, 1, 4}, {925, 1, 5, 1, 4}, {926, 1, 5, 1, 4},
        {946, 1, 4, 1, 3}, {966, 1, 4, 1, 3}, {986, 1, 4, 1, 3}, {1026, 1, 4, 1, 3},
    };
    // clang-format on
    for (const Icon& icon : icons) {
        for (int x = -1; x <= 7; ++x) {
            for (int y = -1; y <= 6; ++y) {
                const bool inside = x >= icon.x0 && x <= icon.x1 && y >= icon.y0 && y <= icon.y1;
                EXPECT_EQ(map.AllowPlacement(x, y, Element(icon.code), true), inside)
                    << icon.code << " at " << x << "," << y;
            }
        }
    }
    for (int piece : {940, 907, 982, 1045, 974, 1054})
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 6; ++y) EXPECT_TRUE(map.AllowPlacement(x, y, Element(piece), true)) << piece;
}

TEST_F(Placement, SeaBoundExtra) {
    const Map sea(9, 9);
    for (int x = -1; x <= 9; ++x) {
        for (int y = -1; y <= 9; ++y) {
            const bool inside = x >= 1 && x <= 6 && y >= 1 && y <= 6;
            EXPECT_EQ(sea.AllowPlacement(x, y, Element(codes::kOilPlatform), true), inside) << x << "," << y;
            // Pieces pass the sea test on open sea and may stand anywhere.
            EXPECT_TRUE(sea.AllowPlacement(x, y, Element(995), true));
        }
    }

    struct Case {
        int landX, landY;
        int code, x, y;
        bool allowed;
    };
    // clang-format off
    const Case cases[] = {
        {2, 2, codes::kOilPlatform, 4, 4, false},  // land in the ring
        {1, 1, codes::kOilPlatform, 4, 4, true},   // just outside the ring
        {4, 4, codes::kOilPlatform, 4, 4, false},  // land under the footprint
        {7, 7, codes::kOilPlatform, 4, 4, false},  // far corner of the ring
        {8, 8, codes::kOilPlatform, 4, 4, true},
        {8, 4, codes::kOilPlatform, 4, 4, true},
        // Piece 1016 sits at offset (1, 1): the same footprint as the icon.
        {2, 2, 1016, 4, 4, false},
        {1, 1, 1016, 4, 4, true},
        // Piece 995 at offset (0, 0): footprint 4..7, ring 3..8.
        {2, 2, 995, 4, 4, true},
        {3, 3, 995, 4, 4, false},
        {8, 8, 995, 4, 4, false},
        // Piece 1058 at offset (3, 3): footprint 1..4, ring 0..5.
        {0, 0, 1058, 4, 4, false},
        {6, 6, 1058, 4, 4, true},
        {5, 5, 1058, 4, 4, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        Map map(9, 9);
        map.SetBackground(c.landX, c.landY, Element(codes::kPlains), false);
        EXPECT_EQ(map.AllowPlacement(c.x, c.y, Element(c.code), true), c.allowed)
            << c.code << " at " << c.x << "," << c.y << " with land at " << c.landX << "," << c.landY;
    }

    // Shoals, reefs, bridges and the extra's own pieces are sea; rivers are land.
    Map water(9, 9);
    water.SetBackground(2, 2, Element(codes::kShoal), false);
    water.SetBackground(6, 6, Element(codes::kReef), false);
    water.SetBackground(2, 6, Element(codes::kBridgeNorthSouth), false);
    water.SetBackground(6, 2, Element(1058), false);
    EXPECT_TRUE(water.AllowPlacement(4, 4, Element(codes::kOilPlatform), true));
    water.SetBackground(3, 3, Element(codes::kRiver), false);
    EXPECT_FALSE(water.AllowPlacement(4, 4, Element(codes::kOilPlatform), true));
}

TEST_F(Placement, RecheckOfExistingCells) {
    // A river already in a 2 x 2 block is valid only by the shortcut.
    Map map = MakeMap({"~~", "~~"});
    EXPECT_TRUE(map.AllowPlacement(1, 1, Element(codes::kRiver), false));
    EXPECT_FALSE(map.AllowPlacement(1, 1, Element(codes::kRiver), true));
    // A bridge whose land went away.
    Map bridge = MakeMap({".#.", ".=.", "..."});
    EXPECT_TRUE(bridge.AllowPlacement(1, 1, Element(codes::kBridge), true));
    bridge.SetBackground(1, 0, Element(codes::kSea), false);
    EXPECT_TRUE(bridge.AllowPlacement(1, 1, Element(codes::kBridge), false));
    EXPECT_FALSE(bridge.AllowPlacement(1, 1, Element(codes::kBridge), true));
    // An icon left at the edge after a shrink.
    Map edge(3, 3);
    edge.SetBackground(1, 1, Element(codes::kAncientRuins), false);
    edge.SetWidth(2);
    EXPECT_TRUE(edge.AllowPlacement(1, 1, Element(codes::kAncientRuins), false));
    EXPECT_FALSE(edge.AllowPlacement(1, 1, Element(codes::kAncientRuins), true));
}
