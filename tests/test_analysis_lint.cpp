// The map's problems, check by check, on small maps drawn as text: the
// problems' codes, cells, armies and formats, and a map without any.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "analysis/Lint.h"
#include "model/TileCodes.h"

namespace {

using analysis::Cell;
using analysis::LintOptions;
using analysis::Problem;

// Buildings of the maps below, besides the fixture's legend:
//   h city 321 (army 2)   N neutral city 351   o port 304    O neutral port 354
//   b base 302            B neutral base 352   t tower 315 (army 1)
// clang-format off
const std::map<char, int> kBuildings = {
    {'h', 321}, {'N', 351}, {'o', 304}, {'O', 354}, {'b', 302}, {'B', 352}, {'t', 315},
};
// clang-format on

Map Draw(const std::vector<std::string>& rows, const std::vector<std::string>& units) {
    // Units in a second layer of the same shape (fixture::UnitCodeOf).
    Map map = fixture::MakeMap(rows, kBuildings);
    fixture::DrawUnits(map, units);
    return map;
}

// What a problem is, without its sentence.
struct Expected {
    std::string code;
    std::vector<Cell> cells;
    int army = -1;
    std::string format;
};

std::string Describe(const std::vector<Problem>& problems) {
    std::string out;
    for (const Problem& p : problems) {
        out += p.code + " army " + std::to_string(p.army) + " " + p.format + ":";
        for (const Cell& c : p.cells) out += " (" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
        out += " [" + p.message + "]\n";
    }
    return out;
}

struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> units;
    LintOptions options;
    std::vector<Expected> problems;
};

LintOptions Plain() { return LintOptions(); }

LintOptions Targets(std::vector<int> targets) {
    LintOptions options;
    options.targets = std::move(targets);
    return options;
}

LintOptions Mirrored(edit::Symmetry mode) {
    LintOptions options;
    options.symmetry = mode;
    return options;
}

// clang-format off
const std::vector<Case> kCases = {
    {"a clean map: two HQs facing each other, every unit free to move, mirrored left and right",
     {"......",
      ".0##1.",
      "......"},
     {"......",
      "..fF..",
      "......"},
     Mirrored(edit::Symmetry::LeftRight), {}},

    {"no HQ: an army with a city and a unit but no HQ or Lab; its buildings and units in column order",
     {"0#h#",
      "####",
      "#h##"},
     {"....",
      "...q",
      "...."},
     Plain(), {{"no-hq", {{1, 2}, {2, 0}, {3, 1}}, 2, ""}}},

    {"a Lab stands in for the HQ; neutral cities belong to no army",
     {"0#h",
      "#Nc"},
     {}, Plain(), {}},

    {"units alone make an army that needs an HQ",
     {"0##"},
     {"..q"},
     Plain(), {{"no-hq", {{2, 0}}, 2, ""}}},

    {"two HQs of one army",
     {"0##1",
      "###0"},
     {}, Plain(), {{"two-hqs", {{0, 0}, {3, 1}}, 0, ""}}},

    {"neutral properties out of reach on foot: a city on an island, a port beyond a pipe",
     {"0#.NPO",
      "##..P."},
     {}, Plain(), {{"unreachable-property", {{3, 0}, {5, 0}}, -1, ""}}},

    {"without any army every neutral property is out of reach",
     {"N#"},
     {}, Plain(), {{"unreachable-property", {{0, 0}}, -1, ""}}},

    {"an unfair map: the city lies nearer to one HQ",
     {"0#N##1"},
     {}, Plain(), {{"unfair", {}, -1, ""}}},

    {"one army alone is neither fair nor unfair",
     {"0#N###"},
     {}, Plain(), {}},

    {"stranded units: a tank among mountains and a landing craft in a corner whose only water lies outside the map",
     {".MMM#",
      "#M#M#",
      "#MMM0"},
     {"s....",
      "..k..",
      "....."},
     Plain(), {{"stranded-unit", {{0, 0}, {2, 1}}, -1, ""}}},

    {"a rifleman climbs mountains, a landing craft rides beside a port",
     {"MMM.0",
      "M#Mo.",
      "MMM.."},
     {".....",
      ".r..s",
      "....."},
     Plain(), {}},

    {"ports without sea: one inland and one at the map's edge with only the surrounding sea beside it",
     {"O###0",
      "##O##",
      "####,"},
     {}, Plain(), {{"port-without-sea", {{0, 0}, {2, 1}}, -1, ""}}},

    {"a port beside a shoal, a reef, the sea or another port has water",
     {"0O,#",
      "#O##",
      "#O*.",
      "#O##",
      "#O##"},
     {}, Plain(), {}},

    {"bases walled in by mountains and a river",
     {"MMM~M",
      "MBM~B",
      "MMM0M"},
     {}, Plain(), {{"base-blocked", {{1, 1}, {4, 1}}, -1, ""}}},

    {"a base beside a road, a shoal or a building can send out its vehicles",
     {"0RM,",
      "MBMB",
      "MMMN"},
     {}, Plain(), {}},

    {"the legacy formats: the size for each, the tiles each cannot hold (the last knows the broken seam and the airship)",
     {"0K#",
      "###"},
     {"...",
      "..z"},
     Targets({kMapTypeBD1, kMapTypeBDDS, kMapTypeBD1}),
     {{"legacy-size", {}, -1, "bdm"}, {"legacy-size", {}, -1, "bdd"},
      {"legacy-tiles", {{1, 0}, {2, 1}}, -1, "bdm"}}},

    {"a map that is not mirrored top and bottom: its first differing cell and that cell's image",
     {"0##",
      "###",
      "#1#"},
     {}, Mirrored(edit::Symmetry::TopBottom), {{"asymmetric", {{0, 0}, {0, 2}}, -1, ""}}},

    {"the four ways of a two-army map leave two quarters without an army",
     {"0##1",
      "####"},
     {}, Mirrored(edit::Symmetry::FourWays), {{"asymmetric", {{0, 0}, {0, 1}}, -1, ""}}},
};
// clang-format on

TEST(AnalysisLint, EachCheckFindsItsProblemAndItsCells) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Map map = Draw(c.rows, c.units);
        const std::vector<Problem> problems = analysis::Lint(map, c.options);
        ASSERT_EQ(c.problems.size(), problems.size()) << Describe(problems);
        for (std::size_t i = 0; i < problems.size(); ++i) {
            const Problem& p = problems[i];
            const Expected& e = c.problems[i];
            EXPECT_EQ(e.code, p.code) << Describe(problems);
            EXPECT_EQ(e.army, p.army) << Describe(problems);
            EXPECT_EQ(e.format, p.format) << Describe(problems);
            EXPECT_EQ(e.cells, p.cells) << Describe(problems);
            EXPECT_EQ(static_cast<std::int64_t>(e.cells.size()), p.cellCount);
            EXPECT_FALSE(p.message.empty());
            EXPECT_EQ(p.message, p.phrase.English()) << "the window's sentence in English is the report's";
        }
    }
}

TEST(AnalysisLint, SentencesSayWhoAndHowMany) {
    struct Sentence {
        std::vector<std::string> rows;
        std::vector<std::string> units;
        LintOptions options;
        std::string message;
    };
    // clang-format off
    const std::vector<Sentence> sentences = {
        {{"0h#h#h"}, {}, Plain(), "Ferrane has 3 buildings and no HQ"},
        {{"0h#"}, {"..q"}, Plain(), "Ferrane has 1 building, 1 unit and no HQ"},
        {{"1#1#1"}, {}, Plain(), "Caldrus has 3 HQs"},
        {{"0.N.N"}, {}, Plain(), "2 neutral properties no army reaches on foot"},
        {{"0#N##1"}, {}, Plain(), "Vantor reaches 1 more city first than Caldrus"},
        {{"0o#"}, {}, Plain(), "1 port has no neighbour a landing craft may stand on"},
        {{"b.b.0"}, {}, Plain(), "2 bases are walled in: no neighbour a ground vehicle may stand on"},
        {{"0.."}, {"..k"}, Plain(), "1 unit can never move: its kind may stand on none of its neighbours"},
        {{"0##"}, {}, Targets({kMapTypeBD2}), "The BD2 format holds only 30 x 20 maps; this one is 3 x 1"},
        {{"0K#"}, {}, Targets({kMapTypeBD2}), "1 cell holds a tile the BD2 format cannot hold"},
        {{"0##"}, {}, Mirrored(edit::Symmetry::LeftRight), "Not mirrored left-right: 2 cells differ from their images"},
    };
    // clang-format on
    for (const Sentence& s : sentences) {
        const std::vector<Problem> problems = analysis::Lint(Draw(s.rows, s.units), s.options);
        ASSERT_FALSE(problems.empty()) << s.message;
        EXPECT_EQ(s.message, problems.back().message);
    }
}

TEST(AnalysisLint, AtMostAThousandCellsAreListedButAllAreCounted) {
    // 40 x 30 plains full of army 0's riflemen, without an HQ.
    Map map(40, 30);
    map.Fill(Element(codes::kPlains));
    Grid units = map.GetForeground();
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 30; ++y) units.At(x, y) = Element(codes::kRifleman);
    map.SetForeground(units);
    const std::vector<Problem> problems = analysis::Lint(map);
    ASSERT_EQ(1u, problems.size()) << Describe(problems);
    const Problem& p = problems.front();
    EXPECT_EQ(analysis::kMaxListedCells, p.cells.size());
    EXPECT_EQ(1200, p.cellCount);
    // Column by column: the thousandth cell is row 9 of column 33.
    EXPECT_EQ((Cell{0, 0}), p.cells.front());
    EXPECT_EQ((Cell{33, 9}), p.cells.back());
    EXPECT_EQ("Vantor has 1200 units and no HQ", p.message);
}

TEST(AnalysisLint, ACancelledRunStopsBetweenChecks) {
    // Ferrane's city without an HQ, and two HQs of Vantor.
    const Map map = Draw({"0#0", "#h."}, {});
    analysis::LintOptions options;
    int asked = 0;
    options.cancelled = [&asked] { return ++asked > 1; };
    const std::vector<Problem> problems = analysis::Lint(map, options);
    ASSERT_EQ(1u, problems.size()) << "the first check ran, then the run stopped";
    EXPECT_EQ("no-hq", problems.front().code);
    EXPECT_EQ(2u, analysis::Lint(map).size()) << Describe(analysis::Lint(map));
}

TEST(AnalysisLint, TargetsAndModesByName) {
    EXPECT_EQ(kMapTypeBD1, analysis::LegacyTarget("bdm"));
    EXPECT_EQ(kMapTypeBD2, analysis::LegacyTarget("BD2"));
    EXPECT_EQ(kMapTypeBDDS, analysis::LegacyTarget("bdd"));
    EXPECT_EQ(0, analysis::LegacyTarget("bds"));
    EXPECT_EQ(0, analysis::LegacyTarget(""));
    for (const char* name : {"left-right", "top-bottom", "point", "four-ways"}) {
        edit::Symmetry mode = edit::Symmetry::None;
        ASSERT_TRUE(analysis::SymmetryByName(name, mode)) << name;
        EXPECT_EQ(std::string(name), analysis::SymmetryName(mode));
    }
    edit::Symmetry mode = edit::Symmetry::Point;
    EXPECT_FALSE(analysis::SymmetryByName("none", mode));
    EXPECT_FALSE(analysis::SymmetryByName("Point", mode));
    EXPECT_EQ(edit::Symmetry::Point, mode);
}

}  // namespace
