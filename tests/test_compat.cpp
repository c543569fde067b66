// Map types, per-code compatibility with the legacy types and the
// conversions on writing to and reading from a legacy file.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "MapFixture.h"

namespace {

constexpr int kBD1 = 2, kBD2 = 3, kBDDS = 4, kNative = 5;
constexpr int kLegacy[] = {kBD1, kBD2, kBDDS};

// Expected answer per legacy type: index 0 is type 2, 1 type 3, 2 type 4.
struct PerType {
    int code;
    bool compatible[3];
    int written[3];
};

void CheckPerType(const PerType& c) {
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " type " << kLegacy[i]);
        EXPECT_EQ(Element(c.code).IsCompatible(kLegacy[i]), c.compatible[i]);
        EXPECT_EQ(Element(c.code).ConvertTo(kLegacy[i]), c.written[i]);
    }
}

}  // namespace

TEST(MapType, HeaderToMaptype) {
    // clang-format off
    const std::pair<std::string, int> cases[] = {
        {"BDMap 001", 2}, {"BD2Map001", 3}, {"BDDMap001", 4}, {"BDSMap001", 5}, {"bdsmap001", 1},
        {"", 1},          {"BDSMap00", 1},  {"BDSMap0011", 1}, {" BDSMap001", 1}, {"BDMap001", 1},
        {std::string("BDSMap001\0", 10), 1},
    };
    // clang-format on
    for (const auto& [header, type] : cases) EXPECT_EQ(Element::HeaderToMaptype(header), type) << header;
}

TEST(Compatibility, UnrestrictedTypesAcceptAndKeepEveryCode) {
    for (int type : {INT_MIN, -1, 0, 1, kNative, 6, 100, INT_MAX}) {
        for (int code :
             {INT_MIN, -1, 0, 5, 32, 167, 350, 360, 499, 513, 899, 903, 1033, 1300, 65533, 65534, 65535, INT_MAX}) {
            SCOPED_TRACE(testing::Message() << "code " << code << " type " << type);
            EXPECT_TRUE(Element(code).IsCompatible(type));
            EXPECT_EQ(Element(code).ConvertTo(type), code);
            EXPECT_EQ(Element::ConvertFrom(code, type), code);
        }
    }
}

TEST(Compatibility, Terrain) {
    // clang-format off
    const PerType cases[] = {
        // The kinds every legacy type knows; variants are written as their base.
        {0, {true, true, true}, {0, 0, 0}},
        {1, {true, true, true}, {1, 1, 1}},
        {212, {true, true, true}, {1, 1, 1}},
        {2, {true, true, true}, {2, 2, 2}},
        {32, {true, true, true}, {2, 2, 2}},
        {3, {true, true, true}, {3, 3, 3}},
        {94, {true, true, true}, {3, 3, 3}},
        {30, {true, true, true}, {30, 30, 30}},
        {39, {true, true, true}, {39, 39, 39}},
        {222, {true, true, true}, {39, 39, 39}},
        {60, {true, true, true}, {60, 60, 60}},
        {127, {true, true, true}, {60, 60, 60}},
        {90, {true, true, true}, {90, 90, 90}},
        {195, {true, true, true}, {90, 90, 90}},
        {150, {true, true, true}, {150, 150, 150}},
        {210, {true, true, true}, {150, 150, 150}},
        // Pipe and seam: types 3 and 4 only; plains in type 2.
        {16, {false, true, true}, {0, 16, 16}},
        {166, {false, true, true}, {0, 16, 16}},
        {226, {false, true, true}, {0, 226, 226}},
        {196, {false, true, true}, {0, 226, 226}},
        // Broken seam: type 4 only; plains elsewhere.
        {167, {false, false, true}, {0, 0, 167}},
        {227, {false, false, true}, {0, 0, 167}},
        // Terrain without a kind of its own, and the no-terrain marker.
        {5, {false, false, false}, {0, 0, 0}},
        {299, {false, false, false}, {0, 0, 0}},
        {65533, {false, false, false}, {0, 0, 0}},
    };
    // clang-format on
    for (const PerType& c : cases) CheckPerType(c);
}

TEST(Compatibility, Buildings) {
    // clang-format off
    const PerType cases[] = {
        {301, {true, true, true}, {301, 301, 301}},
        {304, {true, true, true}, {304, 304, 304}},
        {300, {true, true, true}, {300, 300, 300}},
        // Neutral: row 4 in type 2, row 5 in types 3 and 4.
        {351, {true, true, true}, {341, 351, 351}},
        {354, {true, true, true}, {344, 354, 354}},
        // Missile silo: types 3 and 4; a neutral city in type 2.
        {350, {false, true, true}, {341, 350, 350}},
        // Tower and lab: type 4 only; a city of the same owner elsewhere.
        {315, {false, false, true}, {311, 311, 315}},
        {306, {false, false, true}, {301, 301, 306}},
        {355, {false, false, true}, {341, 351, 355}},
        {346, {false, false, true}, {341, 341, 346}},
        // Army 4 in type 2: the kind is known, the army is not. An HQ is
        // dropped; any other property is written as neutral.
        {340, {false, true, true}, {0, 340, 340}},
        {341, {false, true, true}, {341, 341, 341}},
        {343, {false, true, true}, {343, 343, 343}},
        // Armies beyond the neutral row.
        {360, {false, false, false}, {0, 0, 0}},
        {450, {false, false, false}, {0, 0, 0}},
        {361, {false, false, false}, {341, 351, 351}},
        {499, {false, false, false}, {341, 351, 351}},
        {365, {false, false, false}, {341, 351, 355}},
        // Columns 7..9 name no kind: a city of the same owner.
        {307, {false, false, false}, {301, 301, 301}},
        {329, {false, false, false}, {321, 321, 321}},
        {357, {false, false, false}, {341, 351, 351}},
    };
    // clang-format on
    for (const PerType& c : cases) CheckPerType(c);
}

// Whatever the case, a building is written as a building of a kind the type
// knows, or as plains for an HQ it cannot own; read back, the result is
// compatible with that type.
TEST(Compatibility, EveryBuildingIsWrittenAsAKnownBuildingOrPlains) {
    for (int type : kLegacy) {
        for (int code = 300; code <= 499; ++code) {
            SCOPED_TRACE(testing::Message() << "code " << code << " type " << type);
            const int written = Element(code).ConvertTo(type);
            if (written == 0) {
                EXPECT_EQ(Element(code).Simplify().GetValue(), 300);
                continue;
            }
            ASSERT_TRUE(Element(written).IsBuilding());
            const Element read(written, type);
            EXPECT_TRUE(read.IsCompatible(type));
            // A known kind keeps its kind.
            const int kind = Element(code).Simplify().GetValue();
            if (Element(kind).IsCompatible(type)) {
                EXPECT_EQ((read.GetValue() - 300) % 10, (code - 300) % 10);
            } else {
                EXPECT_EQ(read.Simplify().GetValue(), 301);
            }
        }
    }
}

TEST(Compatibility, Extras) {
    for (int code :
         {900, 901, 902, 904, 920, 921, 923, 924, 925, 926, 946, 966, 986, 1026, 1046, 940, 1033, 1058, 907, 1045}) {
        const PerType c = {code, {false, false, true}, {0, 16, code}};
        CheckPerType(c);
    }
    for (int code : {903, 905, 922, 1299, 1059}) {
        const PerType c = {code, {false, false, false}, {0, 16, 16}};
        CheckPerType(c);
    }
}

TEST(Compatibility, Units) {
    constexpr int kDrop = 65535;
    // clang-format off
    const PerType cases[] = {
        {65535, {true, true, true}, {65535, 65535, 65535}},
        {65534, {false, false, false}, {kDrop, kDrop, kDrop}},
        {500, {true, true, true}, {500, 500, 500}},
        {528, {true, true, true}, {528, 528, 528}},
        {548, {true, true, true}, {548, 548, 548}},
        {509, {false, true, true}, {kDrop, 509, 509}},
        {510, {false, false, true}, {kDrop, kDrop, 510}},
        {511, {false, false, true}, {kDrop, kDrop, 511}},
        {512, {false, false, true}, {kDrop, kDrop, 512}},
        {529, {false, false, true}, {kDrop, kDrop, 529}},
        {532, {false, false, true}, {kDrop, kDrop, 532}},
        {513, {false, false, false}, {kDrop, kDrop, kDrop}},
        {519, {false, false, false}, {kDrop, kDrop, kDrop}},
        {533, {false, false, false}, {kDrop, kDrop, kDrop}},
        // Army 4: not in type 2.
        {660, {false, true, true}, {kDrop, 660, 660}},
        {692, {false, false, true}, {kDrop, kDrop, 692}},
        // Armies 5 and above never.
        {700, {false, false, false}, {kDrop, kDrop, kDrop}},
        {899, {false, false, false}, {kDrop, kDrop, kDrop}},
    };
    // clang-format on
    for (const PerType& c : cases) CheckPerType(c);
}

TEST(Compatibility, CodesOutsideTheFamiliesAreIncompatibleAndWrittenUnchanged) {
    for (int code : {INT_MIN, -1, 1300, 65532, 65536, INT_MAX}) {
        const PerType c = {code, {false, false, false}, {code, code, code}};
        CheckPerType(c);
    }
}

TEST(ConvertFrom, Reading) {
    struct Case {
        int code, type, result;
    };
    // clang-format off
    const Case cases[] = {
        {341, kBD1, 351},   {341, kBD2, 341},    {341, kBDDS, 341},  {340, kBD1, 350},
        {346, kBD1, 356},   {331, kBD1, 331},    {351, kBD1, 351},   {499, kBD1, 499},
        {65534, kBD1, 0},   {65534, kBD2, 0},    {65534, kBDDS, 0},  {1300, kBD1, 0},
        {1300, kBDDS, 0},   {65533, kBD2, 0},    {-1, kBD1, 0},      {INT_MIN, kBD2, 0},
        {INT_MAX, kBDDS, 0}, {65536, kBD1, 0},   {0, kBD1, 0},       {299, kBD1, 299},
        {500, kBD1, 500},   {899, kBD2, 899},    {900, kBD1, 900},   {1299, kBDDS, 1299},
        {65535, kBD1, 65535}, {65534, kNative, 65534}, {1300, kNative, 1300}, {341, kNative, 341},
        {341, 1, 341},      {65534, 0, 65534},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " type " << c.type);
        EXPECT_EQ(Element::ConvertFrom(c.code, c.type), c.result);
        EXPECT_EQ(Element(c.code, c.type).GetValue(), c.result);
    }
}

TEST(ConvertFrom, LegacyRoundTripKeepsCompatibleCodes) {
    // Reading back what was written gives the code again (terrain as its base).
    for (int type : kLegacy) {
        for (int code = 0; code <= 1299; ++code) {
            const Element e(code);
            if (!e.IsCompatible(type)) continue;
            const int expected = e.IsTerrain() ? e.Simplify().GetValue() : code;
            EXPECT_EQ(Element::ConvertFrom(e.ConvertTo(type), type), expected) << "code " << code << " type " << type;
        }
    }
    // A type-2 neutral city stored as 341 reads as 351 and is written as 341.
    EXPECT_EQ(Element(341, kBD1).GetValue(), 351);
    EXPECT_EQ(Element(341, kBD1).ConvertTo(kBD1), 341);
}

class MapCompatibility : public ModelTest {};

TEST_F(MapCompatibility, Size) {
    struct Case {
        int w, h, type, result;
    };
    // clang-format off
    const Case cases[] = {
        {29, 40, 2, 0},  {30, 20, 2, 1}, {30, 21, 2, 2}, {100, 100, 2, 2}, {31, 20, 3, 2}, {30, 19, 4, 0},
        {30, 20, 4, 1},  {1, 1, 5, 1},   {1, 1, 1, 1},   {100, 100, 0, 1}, {1, 1, 6, 1},   {29, 19, 3, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Map map(c.w, c.h);
        EXPECT_EQ(map.IsCompatibleSize(c.type), c.result) << c.w << "x" << c.h << " type " << c.type;
    }
}

TEST_F(MapCompatibility, ElementsOfPlainsSeaAndNoUnitsFitEveryType) {
    Map map = fixture::MakeMap({"..##", "#..#", "##.."});
    for (int type : {1, 2, 3, 4, 5}) EXPECT_EQ(map.IsCompatibleElements(type), 1) << type;
}

TEST_F(MapCompatibility, ElementsReportTheFirstIncompatibleCell) {
    struct Case {
        int background, unit;
        int result[3];  // types 2, 3, 4
    };
    // clang-format off
    const Case cases[] = {
        {16, 65535, {2, 1, 1}},    {167, 65535, {2, 2, 1}},   {1033, 65535, {2, 2, 1}},
        {0, 509, {2, 1, 1}},       {0, 660, {2, 1, 1}},       {0, 532, {2, 2, 1}},
        {350, 65535, {2, 1, 1}},   {5, 65535, {2, 2, 2}},     {0, 513, {2, 2, 2}},
        {301, 500, {1, 1, 1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "background " << c.background << " unit " << c.unit);
        Map map(3, 3);
        Grid bg = map.GetBackground();
        Grid fg = map.GetForeground();
        bg.At(2, 1) = Element(c.background);
        fg.At(2, 2) = Element(c.unit);
        ASSERT_TRUE(map.SetBackground(bg));
        ASSERT_TRUE(map.SetForeground(fg));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(map.IsCompatibleElements(kLegacy[i]), c.result[i]);
        EXPECT_EQ(map.IsCompatibleElements(kNative), 1);
        EXPECT_EQ(map.IsCompatibleElements(1), 1);
    }
}
