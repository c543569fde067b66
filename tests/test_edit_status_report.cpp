// The map status report: counts per army and column, the marks of armies
// without an HQ or a Lab, seams, silos, the property total and the
// compatibility lines, on small text-drawn maps.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "StatusCount.h"
#include "edit/StatusReport.h"

namespace {

using fixture::MakeMap;

// Buildings of the status maps, besides the fixture's legend ('S' seam 226,
// 'C' city of army 0):
//   h HQ 300    H HQ 310 (army 1)   c city 301    d city 311 (army 1)
//   b base 302  a airport 303       p port 304    t tower 305
//   l lab 326 (army 2)              n neutral city 351   L neutral lab 356
//   m missile silo 350              s drawn seam 196     q city 371 (army 7)
// clang-format off
const std::map<char, int> kBuildings = {
    {'h', 300}, {'H', 310}, {'c', 301}, {'d', 311}, {'b', 302}, {'a', 303}, {'p', 304}, {'t', 305},
    {'l', 326}, {'n', 351}, {'L', 356}, {'m', 350}, {'s', 196}, {'q', 371},
};
// clang-format on

Map StatusMap(const std::vector<std::string>& rows) { return MakeMap(rows, kBuildings); }

// Puts unit codes on the map, one per listed cell.
void PutUnits(Map& map, const std::vector<std::pair<std::pair<int, int>, int>>& units) {
    Grid grid = map.GetForeground();
    for (const auto& u : units) grid.At(u.first.first, u.first.second) = Element(u.second);
    map.SetForeground(grid);
}

// A rows x 1 strip of plains with `buildings` city cells at its start.
Map Strip(int width, int buildings, char building = 'c') {
    std::string row(static_cast<std::size_t>(width), '#');
    for (int i = 0; i < buildings; ++i) row[static_cast<std::size_t>(i)] = building;
    return StatusMap({row});
}

class StatusReport : public ::testing::Test {};

TEST_F(StatusReport, PlainMapIsAllGreyAndEmpty) {
    const Map map = StatusMap(std::vector<std::string>(20, std::string(30, '#')));
    const status::Report r = status::Compute(map);
    for (int row = 0; row < status::kArmies; ++row) {
        const status::ArmyRow& a = r.rows[static_cast<std::size_t>(row)];
        EXPECT_TRUE(a.grey) << row;
        EXPECT_FALSE(a.marked) << row;
        for (int c = 0; c < status::kColumns; ++c) EXPECT_EQ(0, a.counts[static_cast<std::size_t>(c)]);
        EXPECT_EQ(status::kArmyNames[static_cast<std::size_t>(row)], a.Label(row));
    }
    for (bool grey : r.headerGrey) EXPECT_TRUE(grey);
    EXPECT_FALSE(r.footnote);
    EXPECT_EQ(0, r.pipeSeams);
    EXPECT_EQ(0, r.missileSilos);
    EXPECT_EQ("Total: 0 properties.", r.totalLine);
    EXPECT_FALSE(r.fiveArmies);
    EXPECT_TRUE(r.compatibility.empty()) << "a 30 x 20 map of plains works everywhere";
}

TEST_F(StatusReport, CountsLandInTheirColumnsPortsBeforeAirports) {
    Map map = StatusMap({
        "cbaptH",
        "ddnnLl",
    });
    PutUnits(map, {{{0, 0}, 500}, {{1, 0}, 541}, {{2, 0}, 541}, {{3, 0}, 660}});
    const status::Report r = status::Compute(map);
    const std::array<int, 6> vantor = {1, 1, 1, 1, 1, 1};  // cities, bases, ports, airports, towers, units
    const std::array<int, 6> caldrus = {2, 0, 0, 0, 0, 2};
    const std::array<int, 6> murkesh = {0, 0, 0, 0, 0, 1};
    const std::array<int, 6> neutral = {2, 0, 0, 0, 0, 0};
    EXPECT_EQ(vantor, r.rows[0].counts);
    EXPECT_EQ(caldrus, r.rows[1].counts);
    EXPECT_EQ(murkesh, r.rows[4].counts);
    EXPECT_EQ(neutral, r.rows[5].counts);
    EXPECT_TRUE(r.rows[1].hasHq);
    EXPECT_TRUE(r.rows[2].hasLab);
    EXPECT_TRUE(r.rows[5].hasLab);
    EXPECT_FALSE(r.rows[2].grey) << "a Lab alone makes an army present";
    EXPECT_EQ(12, r.properties) << "every building, the HQ and the labs included";
    for (bool grey : r.headerGrey) EXPECT_FALSE(grey);
}

TEST_F(StatusReport, TotalLineSingularPluralAndLimit) {
    struct Case {
        int width;
        int buildings;
        char building;
        const char* line;
    };
    // clang-format off
    const Case cases[] = {
        {5, 1, 'c', "Total: 1 property."},
        {5, 1, 'h', "Total: 1 property."},
        {5, 1, 'm', "Total: 1 property."},
        {5, 1, 'S', "Total: 1 property."},
        {5, 2, 'c', "Total: 2 properties."},
        {70, 60, 'c', "Total: 60 properties."},
        {70, 61, 'c', "Total: 61 properties (shouldn't exceed 60)."},
    };
    // clang-format on
    for (const Case& c : cases) {
        const status::Report r = status::Compute(Strip(c.width, c.buildings, c.building));
        EXPECT_EQ(c.line, r.totalLine) << c.buildings << " x " << c.building;
        EXPECT_EQ(c.buildings, r.properties);
    }
    EXPECT_EQ("Total: 0 properties.", status::TotalLine(0));
}

TEST_F(StatusReport, ArmyWithPropertyButNoHqOrLabIsMarkedOnce) {
    // Army 0 has cities only, army 1 a city and an HQ, Neutral cities without
    // a Neutral Lab.
    Map map = StatusMap({"ccdHnn#"});
    PutUnits(map, {{{6, 0}, 500}});  // a second non-zero cell in army 0's row
    const status::Report r = status::Compute(map);
    EXPECT_TRUE(r.rows[0].marked);
    EXPECT_FALSE(r.rows[0].grey);
    EXPECT_EQ("Vantor*", r.rows[0].Label(0)) << "no second mark";
    EXPECT_FALSE(r.rows[1].marked);
    EXPECT_EQ("Caldrus", r.rows[1].Label(1));
    EXPECT_FALSE(r.rows[5].marked) << "Neutral is never marked";
    EXPECT_FALSE(r.rows[5].grey) << "Neutral cities turn its label normal";
    EXPECT_TRUE(r.rows[2].grey);
    EXPECT_TRUE(r.footnote);

    // Two marked armies still give one footnote.
    const status::Report two = status::Compute(StatusMap({"cd"}));
    EXPECT_TRUE(two.rows[0].marked);
    EXPECT_TRUE(two.rows[1].marked);
    EXPECT_TRUE(two.footnote);
}

TEST_F(StatusReport, UnitsOfArmyFiveOrMoreAreCountedNowhere) {
    Map map = StatusMap({"####"});
    PutUnits(map, {{{0, 0}, 700}, {{1, 0}, 899}, {{2, 0}, 660}, {{3, 0}, 65534}});
    const status::Report r = status::Compute(map);
    int units = 0;
    for (const status::ArmyRow& a : r.rows) units += a.counts[status::kUnitsColumn];
    EXPECT_EQ(1, units);
    EXPECT_EQ(1, r.rows[4].counts[status::kUnitsColumn]);
    EXPECT_EQ(0, r.rows[5].counts[status::kUnitsColumn]);
    EXPECT_EQ(0, status::Count(map, Element(500), 5)) << "the Neutral row never counts units";
}

TEST_F(StatusReport, SeamsCountBothFormsButOnlyThePlainOneIsAProperty) {
    const status::Report r = status::Compute(StatusMap({"Ss##m"}));
    EXPECT_EQ(2, r.pipeSeams);
    EXPECT_EQ(1, r.missileSilos);
    EXPECT_EQ(2, r.properties) << "226 and the silo";
    EXPECT_TRUE(r.rows[5].grey) << "the silo is no Neutral city";
}

TEST_F(StatusReport, BuildingsOfArmiesBeyondNeutralCountOnlyInTheTotal) {
    const status::Report r = status::Compute(StatusMap({"q#"}));
    EXPECT_EQ(1, r.properties);
    for (const status::ArmyRow& a : r.rows) EXPECT_TRUE(a.grey);
}

TEST_F(StatusReport, FiveArmies) {
    // Every army 0..4 present: by HQ, by Lab, or by a counted cell.
    Map map = StatusMap(std::vector<std::string>(20, std::string(30, '#')));
    Grid bg = map.GetBackground();
    bg.At(0, 0) = Element(300);
    bg.At(1, 0) = Element(310);
    bg.At(2, 0) = Element(326);
    bg.At(3, 0) = Element(331);  // army 3: a city, so marked
    map.SetBackground(bg);
    PutUnits(map, {{{5, 5}, 660}});  // army 4: a unit only
    status::Report r = status::Compute(map);
    EXPECT_TRUE(r.fiveArmies);
    ASSERT_FALSE(r.compatibility.empty());
    EXPECT_EQ(status::kFiveArmiesLine, r.compatibility.back());

    PutUnits(map, {{{5, 5}, 65535}});
    r = status::Compute(map);
    EXPECT_FALSE(r.fiveArmies) << "army 4 is grey again";
    EXPECT_EQ(std::vector<std::string>{status::kTilesBD2Line}, r.compatibility) << "the Lab is BDDS-only";
}

TEST_F(StatusReport, CompatibilityLines) {
    struct Case {
        int width, height;
        int tile;  // put at (0, 0)
        std::vector<std::string> lines;
    };
    const std::string size = status::kSizeLine;
    // clang-format off
    const Case cases[] = {
        {30, 20, 0, {}},
        {31, 20, 0, {size}},
        {30, 19, 0, {size}},
        {30, 21, 0, {size}},
        {30, 20, 16, {status::kTilesBD1Line}},     // pipe: BD2 and BDDS hold it
        {30, 20, 305, {status::kTilesBD2Line}},    // tower: BDDS only
        {30, 20, 167, {status::kTilesBD2Line}},    // broken seam: BDDS only
        {30, 20, 360, {status::kTilesBDDSLine}},   // an HQ of army 6: no legacy type
        {31, 20, 360, {size, status::kTilesBDDSLine}},
    };
    // clang-format on
    for (const Case& c : cases) {
        Map map = StatusMap(std::vector<std::string>(static_cast<std::size_t>(c.height),
                                                     std::string(static_cast<std::size_t>(c.width), '#')));
        Grid bg = map.GetBackground();
        bg.At(0, 0) = Element(c.tile);
        map.SetBackground(bg);
        const status::Report r = status::Compute(map);
        EXPECT_EQ(c.lines, r.compatibility) << c.width << " x " << c.height << " tile " << c.tile;
        EXPECT_EQ(map.IsCompatibleElements(2), r.elementsCompatible[0]) << c.tile;
        EXPECT_EQ(map.IsCompatibleElements(3), r.elementsCompatible[1]) << c.tile;
        EXPECT_EQ(map.IsCompatibleElements(4), r.elementsCompatible[2]) << c.tile;
    }
    // A unit no legacy type holds counts as much as a tile.
    Map map = StatusMap(std::vector<std::string>(20, std::string(30, '#')));
    PutUnits(map, {{{1, 1}, 532}});  // a BDDS-only unit
    EXPECT_EQ(std::vector<std::string>{status::kTilesBD2Line}, status::Compute(map).compatibility);
}

// The one-pass report agrees with the per-cell count for every code, in
// every column and for every army, and with the map's own compatibility
// checks.
TEST_F(StatusReport, OnePassAgreesWithCountingEachCell) {
    std::vector<int> codes;
    for (int code = 0; code < 1300; ++code) codes.push_back(code);
    for (int code : {-1, 1300, 65533, 65534, 65535}) codes.push_back(code);
    for (int code : codes) {
        Map map = StatusMap({"##"});
        Grid bg = map.GetBackground();
        bg.At(0, 0) = Element(code);
        map.SetBackground(bg);
        PutUnits(map, {{{1, 0}, code}});
        const status::Report r = status::Compute(map);
        for (int row = 0; row < status::kArmies; ++row)
            for (int c = 0; c < status::kColumns; ++c)
                ASSERT_EQ(status::Count(map, Element(status::kColumnProbes[static_cast<std::size_t>(c)]), row),
                          r.rows[static_cast<std::size_t>(row)].counts[static_cast<std::size_t>(c)])
                    << "code " << code << " row " << row << " column " << c;
        for (int row = 0; row < status::kNeutral; ++row)
            ASSERT_EQ(status::Count(map, Element(300), row) != 0, r.rows[static_cast<std::size_t>(row)].hasHq) << code;
        for (int row = 0; row < status::kArmies; ++row)
            ASSERT_EQ(status::Count(map, Element(306), row) != 0, r.rows[static_cast<std::size_t>(row)].hasLab) << code;
        ASSERT_EQ(status::Count(map, Element(226), -1), r.pipeSeams) << code;
        ASSERT_EQ(status::Count(map, Element(350), -1), r.missileSilos) << code;
        ASSERT_EQ(status::Count(map, Element(301), -2), r.properties) << code;
        for (int t = 2; t <= 4; ++t)
            ASSERT_EQ(map.IsCompatibleElements(t), r.elementsCompatible[static_cast<std::size_t>(t - 2)])
                << "code " << code << " type " << t;
    }
}

// The report of bigger maps, counted a chunk at a time, agrees with the
// per-cell count: maps across chunk edges, with chunks of one code in both
// layers, columns of every length, and codes of no tile, of more than 16
// bits and negative among the cells.
TEST_F(StatusReport, ChunkedCountsAgreeWithCountingEachCellOnRandomMaps) {
    struct Case {
        int width, height;
        int changes;  // cells given a random code on plains without units
        bool wideCodes;
    };
    // clang-format off
    const Case cases[] = {
        {1, 1, 1, false}, {3, 7, 21, true}, {129, 131, 20000, false}, {255, 255, 65025, false},
        {300, 260, 40, false}, {5, 258, 600, true}, {258, 5, 600, false}, {130, 3, 390, true},
    };
    // clang-format on
    std::mt19937 rng(23);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", " << c.changes << " changes");
        Map map(c.width, c.height);
        map.Fill(Element(codes::kPlains));
        Grid background = map.GetBackground(), units = map.GetForeground();
        for (int i = 0; i < c.changes; ++i) {
            const int x = static_cast<int>(rng() % static_cast<unsigned>(c.width));
            const int y = static_cast<int>(rng() % static_cast<unsigned>(c.height));
            int code = 0;
            switch (rng() % 5) {
                case 0: code = static_cast<int>(300 + rng() % 80); break;
                case 1: code = static_cast<int>(500 + rng() % 260); break;
                case 2: code = static_cast<int>(rng() % 1300); break;
                case 3: code = static_cast<int>(65520 + rng() % 16); break;
                default: code = c.wideCodes && rng() % 4 == 0 ? (rng() % 2 ? -7 : 70000) : 2048 + rng() % 6000;
            }
            (rng() % 2 ? units : background).At(x, y) = Element(code);
        }
        map.SetBackground(background);
        map.SetForeground(units);
        const status::Report r = status::Compute(map);
        for (int row = 0; row < status::kArmies; ++row) {
            for (int col = 0; col < status::kColumns; ++col)
                EXPECT_EQ(status::Count(map, Element(status::kColumnProbes[static_cast<std::size_t>(col)]), row),
                          r.rows[static_cast<std::size_t>(row)].counts[static_cast<std::size_t>(col)])
                    << "row " << row << " column " << col;
            EXPECT_EQ(status::Count(map, Element(306), row) != 0, r.rows[static_cast<std::size_t>(row)].hasLab) << row;
        }
        for (int row = 0; row < status::kNeutral; ++row)
            EXPECT_EQ(status::Count(map, Element(300), row) != 0, r.rows[static_cast<std::size_t>(row)].hasHq) << row;
        EXPECT_EQ(status::Count(map, Element(226), -1), r.pipeSeams);
        EXPECT_EQ(status::Count(map, Element(350), -1), r.missileSilos);
        EXPECT_EQ(status::Count(map, Element(301), -2), r.properties);
        for (int t = 2; t <= 4; ++t)
            EXPECT_EQ(map.IsCompatibleElements(t), r.elementsCompatible[static_cast<std::size_t>(t - 2)]) << t;
    }
}

}  // namespace
