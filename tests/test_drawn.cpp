// Drawn variants: the shape every road, river, pipe, seam, sea and shoal
// cell takes from its neighbours.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "MapFixture.h"

using fixture::MakeMap;

namespace {

using Rows = std::vector<std::string>;

enum Side { kN, kS, kW, kE };
constexpr int kDx[] = {0, 0, -1, 1};
constexpr int kDy[] = {-1, 1, 0, 0};

struct ShapeRow {
    const char* name;
    bool n, s, w, e;
    int road, river, pipe;
};

// Which orthogonal neighbours pass the kind's test, and the shape drawn.
// clang-format off
const ShapeRow kShapes[] = {
    {"none", false, false, false, false, 1, 3, 16},
    {"N", true, false, false, false, 31, 33, 166},
    {"S", false, true, false, false, 31, 33, 136},
    {"W", false, false, true, false, 1, 3, 106},
    {"E", false, false, false, true, 1, 3, 76},
    {"N S", true, true, false, false, 31, 33, 46},
    {"N W", true, false, true, false, 212, 214, 107},
    {"N E", true, false, false, true, 211, 213, 77},
    {"S W", false, true, true, false, 122, 124, 47},
    {"S E", false, true, false, true, 121, 123, 17},
    {"W E", false, false, true, true, 1, 3, 16},
    {"N S W", true, true, true, false, 152, 154, 46},
    {"N S E", true, true, false, true, 151, 153, 46},
    {"N W E", true, false, true, true, 182, 184, 16},
    {"S W E", false, true, true, true, 181, 183, 16},
    {"N S W E", true, true, true, true, 61, 63, 16},
};
// clang-format on

// A 3 x 3 map of sea with `centre` in the middle; each neighbour that should
// pass gets the next code of `passing`, the others `failing`.
Map ShapeMap(int centre, const ShapeRow& row, const std::vector<int>& passing, int failing) {
    Map map(3, 3);
    const bool pass[] = {row.n, row.s, row.w, row.e};
    for (int side = 0; side < 4; ++side) {
        const int code = pass[side] ? passing[side % passing.size()] : failing;
        map.SetBackground(1 + kDx[side], 1 + kDy[side], Element(code), false);
    }
    map.SetBackground(1, 1, Element(centre), false);
    return map;
}

int DrawnCentre(const Rows& rows) { return MakeMap(rows).GetBackgroundDraw(1, 1).GetValue(); }

}  // namespace

class Drawn : public ModelTest {};

TEST_F(Drawn, RoadShapes) {
    for (const ShapeRow& row : kShapes) {
        SCOPED_TRACE(row.name);
        // Plain roads with sea around; then road variants and bridges of both
        // directions as neighbours, with rivers on the other sides.
        EXPECT_EQ(ShapeMap(1, row, {1}, 60).GetBackgroundDraw(1, 1), row.road);
        EXPECT_EQ(ShapeMap(1, row, {31, 2, 32, 212}, 3).GetBackgroundDraw(1, 1), row.road);
    }
}

TEST_F(Drawn, RiverShapes) {
    for (const ShapeRow& row : kShapes) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ShapeMap(3, row, {3}, 60).GetBackgroundDraw(1, 1), row.river);
        EXPECT_EQ(ShapeMap(3, row, {33, 2, 32, 214}, 1).GetBackgroundDraw(1, 1), row.river);
    }
}

TEST_F(Drawn, PipeShapes) {
    for (const ShapeRow& row : kShapes) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ShapeMap(16, row, {16}, 60).GetBackgroundDraw(1, 1), row.pipe);
        // Seams and pipe variants count; a broken seam whose only pipe
        // neighbour is this pipe does not.
        EXPECT_EQ(ShapeMap(16, row, {226, 166, 196, 17}, 167).GetBackgroundDraw(1, 1), row.pipe);
    }
}

TEST_F(Drawn, LoneCells) {
    const std::pair<int, int> cases[] = {
        {1, 1}, {3, 3}, {16, 16}, {226, 226}, {167, 167}, {2, 2}, {32, 32}, {150, 210}, {60, 60},
    };
    for (const auto& [code, drawn] : cases) {
        Map map(3, 3);
        map.SetBackground(1, 1, Element(code), false);
        EXPECT_EQ(map.GetBackgroundDraw(1, 1), drawn) << code;
    }
    // A lone shoal in open sea.
    EXPECT_EQ(DrawnCentre({"...", ".,.", "..."}), 39);
}

TEST_F(Drawn, StoredCodesThatDrawAsThemselves) {
    // Variants, unusable terrain, buildings, extras and anything else keep
    // their exact code whatever the neighbours are.
    for (int code : {151, 32,    2,   0,   90,  195, 30,   210,  7,   127,   4,     33,    99,  5,
                     299, 65533, 301, 350, 900, 907, 1046, 1016, 520, 65535, 65534, 40000, 1300}) {
        for (const char* fill : {"#", ".", "~", "R", "P"}) {
            Map map = MakeMap({std::string(3, fill[0]), std::string(3, fill[0]), std::string(3, fill[0])});
            map.SetBackground(1, 1, Element(code), false);
            EXPECT_EQ(map.GetBackgroundDraw(1, 1), code) << code << " among " << fill;
        }
    }
}

TEST_F(Drawn, BridgesCountAsRoadAndRiverForNeighbours) {
    EXPECT_EQ(DrawnCentre({"...", ".R.", "..."}), 1);
    EXPECT_EQ(DrawnCentre({".=.", ".R.", "..."}), 31);  // only road-like neighbour: a bridge to the north
    EXPECT_EQ(DrawnCentre({".|.", ".~.", ".=."}), 33);  // a river between bridges north and south
    EXPECT_EQ(DrawnCentre({".~.", ".R.", ".~."}), 1);   // rivers are not roads
    EXPECT_EQ(DrawnCentre({".R.", ".~.", ".R."}), 3);   // roads are not rivers
}

TEST_F(Drawn, PipeSeams) {
    EXPECT_EQ(DrawnCentre({"...", ".S.", "..."}), 226);
    EXPECT_EQ(DrawnCentre({".P.", ".S.", ".P."}), 196);
    EXPECT_EQ(DrawnCentre({"...", "PSP", "..."}), 226);
    EXPECT_EQ(DrawnCentre({".P.", "PSP", ".P."}), 196);
    EXPECT_EQ(DrawnCentre({".S.", ".S.", ".P."}), 226);  // a seam is no pipe base
    EXPECT_EQ(DrawnCentre({".K.", ".S.", ".P."}), 226);
    Map variants = MakeMap({"...", ".S.", "..."});
    variants.SetBackground(1, 0, Element(166), false);
    variants.SetBackground(1, 2, Element(47), false);
    EXPECT_EQ(variants.GetBackgroundDraw(1, 1), 196);  // pipe variants have pipe base
}

TEST_F(Drawn, BrokenSeams) {
    // clang-format off
    const std::pair<Rows, int> cases[] = {
        {{"...", ".K.", "..."}, 167},  // no pipe neighbour: counts as pipe, no straight pair
        {{".P.", ".K.", ".P."}, 197},
        {{"...", "PKP", "..."}, 227},
        {{".P.", "PKP", ".P."}, 197},  // pipes on all four sides
        {{".P.", "PK.", ".P."}, 197},  // a third pipe beside the straight pair
        {{"...", "PK.", "..."}, 167},  // one pipe neighbour: not pipe-like
        {{".P.", "PK.", "..."}, 167},  // corner
        {{".S.", ".K.", ".P."}, 167},  // a seam next to it in the run
        {{"...", "SKP", "..."}, 167},
        {{".S.", "PKP", ".P."}, 227},  // plain pipes west and east, a seam north
        {{".P.", "SKS", ".P."}, 197},
    };
    // clang-format on
    for (const auto& [rows, drawn] : cases)
        EXPECT_EQ(DrawnCentre(rows), drawn) << rows[0] << "/" << rows[1] << "/" << rows[2];
}

TEST_F(Drawn, BrokenSeamsAsPipeNeighbours) {
    // A broken seam between two pipes counts as pipe for its neighbours.
    const Map run = MakeMap({"PKP"});
    EXPECT_EQ(run.GetBackgroundDraw(0, 0), 76);
    EXPECT_EQ(run.GetBackgroundDraw(1, 0), 227);
    EXPECT_EQ(run.GetBackgroundDraw(2, 0), 106);
    EXPECT_TRUE(run.IsPipeForDrawing(1, 0));
    // A pipe between two broken seams that have no second pipe neighbour is lone.
    const Map lone = MakeMap({"KPK"});
    EXPECT_EQ(lone.GetBackgroundDraw(1, 0), 16);
    EXPECT_FALSE(lone.IsPipeForDrawing(0, 0));
    EXPECT_EQ(lone.GetBackgroundDraw(0, 0), 167);
    // IsPipeForDrawing for the other kinds and outside the map.
    const Map mixed = MakeMap({"PSK#.~R"});
    EXPECT_TRUE(mixed.IsPipeForDrawing(0, 0));
    EXPECT_TRUE(mixed.IsPipeForDrawing(1, 0));
    EXPECT_FALSE(mixed.IsPipeForDrawing(2, 0));  // one pipe-like neighbour, a seam
    for (int x = 3; x < 7; ++x) EXPECT_FALSE(mixed.IsPipeForDrawing(x, 0)) << x;
    EXPECT_FALSE(mixed.IsPipeForDrawing(-1, 0));
    EXPECT_FALSE(mixed.IsPipeForDrawing(0, 1));
}

TEST_F(Drawn, SeaEnclosures) {
    // clang-format off
    const std::pair<Rows, int> cases[] = {
        {{".#.", "#.#", ".#."}, 7},
        {{"...", "#.#", ".#."}, 127},  // open to the north
        {{".#.", "#.#", "..."}, 97},   // open to the south
        {{".#.", "..#", ".#."}, 67},   // open to the west
        {{".#.", "#..", ".#."}, 37},   // open to the east
        {{".#.", "...", ".#."}, 60},
        {{"...", "#.#", "..."}, 60},
        {{".#.", "#..", "..."}, 60},
        {{"###", "#.#", "###"}, 7},
        {{".C.", "~.P", ".X."}, 7},    // rivers, pipes, buildings and extras are land
        {{".,.", "*.=", ".|."}, 60},   // shoals, reefs and bridges are sea
        {{".Z.", "#.#", ".#."}, 127},  // the sea-bound extra is sea
        {{".#.", "#.~", ".#."}, 7},
        {{".#.", "#.~", "..."}, 97},
        {{".#.", "#.~", ".~."}, 7},
    };
    // clang-format on
    for (const auto& [rows, drawn] : cases)
        EXPECT_EQ(DrawnCentre(rows), drawn) << rows[0] << "/" << rows[1] << "/" << rows[2];

    // A sea cell with land on N, S and W and a river on E: the river is land,
    // so the cell is enclosed on all four sides; it is no mouth.
    EXPECT_EQ(DrawnCentre({".#..", "#.~~", ".#.."}), 7);
    EXPECT_EQ(DrawnCentre({".#..", "..~~", ".#.."}), 67);
    // In the top-left corner the out-of-map sides are sea.
    EXPECT_EQ(MakeMap({".#", "#."}).GetBackgroundDraw(0, 0), 60);
    EXPECT_EQ(MakeMap({"#.#", "###"}).GetBackgroundDraw(1, 0), 127);
}

TEST_F(Drawn, RiverMouths) {
    struct Case {
        const char* what;
        Rows rows;
        int x, y;
        int drawn;
    };
    // clang-format off
    const Case cases[] = {
        {"river to the east", {".....", ".~~..", "....."}, 0, 1, 4},
        {"lone river to the east", {"...", "..~", "..."}, 1, 1, 4},
        {"river to the west", {".....", "..~~.", "....."}, 4, 1, 34},
        {"river to the south", {"...", "...", ".~.", ".~."}, 1, 1, 64},
        {"river to the north", {".~.", ".~.", "...", "..."}, 1, 2, 94},
        {"east, land on the river side diagonals", {"..#", "..~", "..#"}, 1, 1, 4},
        {"east, land north-west", {"#..", "..~", "..."}, 1, 1, 60},
        {"east, land south-west", {"...", "..~", "#.."}, 1, 1, 60},
        {"west, land north-east", {"..#", "~..", "..."}, 1, 1, 60},
        {"west, land south-east", {"...", "~..", "..#"}, 1, 1, 60},
        {"south, land north-west", {"#..", "...", ".~."}, 1, 1, 60},
        {"south, land north-east", {"..#", "...", ".~."}, 1, 1, 60},
        {"north, land south-west", {".~.", "...", "#.."}, 1, 1, 60},
        {"north, land south-east", {".~.", "...", "..#"}, 1, 1, 60},
        {"east, land north", {".#.", "..~", "..."}, 1, 1, 60},
        {"river bending in its last cell", {"..~.", "..~~", "...."}, 1, 1, 60},
        {"river heading north meets the sea sideways", {"..~", "..~", "..."}, 1, 1, 60},
        {"west-east river reaching the sea from the north", {"~~~", "...", "..."}, 1, 1, 60},
        {"north-south river reaching the sea from the west", {"...", "~..", "~.."}, 1, 1, 60},
        {"a bridge gives no mouth", {"...", "..=", "..."}, 1, 1, 60},
        {"a bridge 32 gives no mouth", {".|.", "...", "..."}, 1, 1, 60},
        {"bridges both sides: the first row decides", {"...", "=.=", "..."}, 1, 1, 60},
        {"river west, bridge east (a bridge is sea)", {"....", "~~.=", "...."}, 2, 1, 34},
        {"river across the map edge", {"~~."}, 2, 0, 34},
        {"shoals and reefs are sea", {",..", "*.~", "..."}, 1, 1, 4},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Map map = MakeMap(c.rows);
        EXPECT_EQ(map.GetBackgroundDraw(c.x, c.y), c.drawn);
    }
}

TEST_F(Drawn, RiverMouthExampleAndItsDiagonals) {
    Map map(10, 10);
    map.SetBackground(6, 5, Element(codes::kRiver), false);
    map.SetBackground(7, 5, Element(codes::kRiver), false);
    EXPECT_EQ(map.GetBackgroundDraw(5, 5), 4);
    // The diagonal on the river's side is not tested.
    Map riverSide = map;
    riverSide.SetBackground(6, 4, Element(codes::kPlains), false);
    EXPECT_EQ(riverSide.GetBackgroundDraw(5, 5), 4);
    // A river there turns the river's last cell, and the mouth goes.
    Map bend = map;
    bend.SetBackground(6, 4, Element(codes::kRiver), false);
    EXPECT_EQ(bend.GetBackgroundDraw(6, 5), 213);
    EXPECT_EQ(bend.GetBackgroundDraw(5, 5), 60);
    // The diagonal facing away is.
    Map away = map;
    away.SetBackground(4, 4, Element(codes::kPlains), false);
    EXPECT_EQ(away.GetBackgroundDraw(5, 5), 60);
    away.SetBackground(4, 4, Element(codes::kSea), false);
    EXPECT_EQ(away.GetBackgroundDraw(5, 5), 4);
}

TEST_F(Drawn, RiverMouthNeedsTheExactDrawnCodeOfTheRiver) {
    // A stored river variant draws as itself: 33 to the north makes a mouth,
    // 3 to the north (a west-east straight) does not.
    Map north(3, 3);
    north.SetBackground(1, 0, Element(33), false);
    EXPECT_EQ(north.GetBackgroundDraw(1, 1), 94);
    Map east(3, 3);
    east.SetBackground(2, 1, Element(33), false);
    EXPECT_EQ(east.GetBackgroundDraw(1, 1), 60);
    Map crossing(3, 3);
    crossing.SetBackground(2, 1, Element(63), false);
    EXPECT_EQ(crossing.GetBackgroundDraw(1, 1), 60);
}

namespace {

struct ShoalRow {
    int row;
    std::vector<Side> land;
    std::vector<Side> tested;  // first, second; a single free side for rows 1..4
    int both, onlyFirst, onlySecond, neither;
};

// clang-format off
const ShoalRow kShoalRows[] = {
    {1, {kS, kW, kE}, {kN}, 219, 219, 219, 219},
    {2, {kN, kW, kE}, {kS}, 189, 189, 189, 189},
    {3, {kN, kS, kE}, {kW}, 159, 159, 159, 159},
    {4, {kN, kS, kW}, {kE}, 129, 129, 129, 129},
    {5, {kN, kW}, {kS, kE}, 73, 71, 13, 11},
    {6, {kN, kE}, {kS, kW}, 72, 14, 74, 12},
    {7, {kS, kW}, {kN, kE}, 101, 103, 43, 41},
    {8, {kS, kE}, {kN, kW}, 102, 104, 44, 42},
    {9, {kN}, {kW, kE}, 39, 131, 132, 99},
    {10, {kS}, {kW, kE}, 40, 161, 162, 100},
    {11, {kW}, {kN, kS}, 9, 191, 221, 69},
    {12, {kE}, {kN, kS}, 10, 192, 222, 70},
};
// clang-format on

// A shoal at (1, 1) of a 3 x 3 map with the given land and shoal sides; the
// remaining orthogonal sides are sea, the diagonals `diagonal`.
Map ShoalMap(const std::vector<Side>& land, const std::vector<Side>& shoals, int landCode, int shoalCode,
             int diagonal) {
    Map map(3, 3);
    for (const auto& [x, y] : {std::pair{0, 0}, {2, 0}, {0, 2}, {2, 2}})
        map.SetBackground(x, y, Element(diagonal), false);
    for (Side s : land) map.SetBackground(1 + kDx[s], 1 + kDy[s], Element(landCode), false);
    for (Side s : shoals) map.SetBackground(1 + kDx[s], 1 + kDy[s], Element(shoalCode), false);
    map.SetBackground(1, 1, Element(codes::kShoal), false);
    return map;
}

}  // namespace

TEST_F(Drawn, ShoalRowsAndColumns) {
    // Land of several kinds, shoal variants, and diagonals that never matter.
    const struct {
        int land, shoal, diagonal;
    } variants[] = {{0, 39, 60}, {3, 99, 0}, {301, 222, 90}, {16, 39, 39}, {907, 11, 1}};
    for (const ShoalRow& r : kShoalRows) {
        for (const auto& v : variants) {
            SCOPED_TRACE(testing::Message() << "row " << r.row << " land " << v.land << " shoal " << v.shoal
                                            << " diagonals " << v.diagonal);
            const Side first = r.tested[0];
            if (r.tested.size() == 1) {
                EXPECT_EQ(ShoalMap(r.land, {first}, v.land, v.shoal, v.diagonal).GetBackgroundDraw(1, 1), r.both);
                EXPECT_EQ(ShoalMap(r.land, {}, v.land, v.shoal, v.diagonal).GetBackgroundDraw(1, 1), r.neither);
                continue;
            }
            const Side second = r.tested[1];
            EXPECT_EQ(ShoalMap(r.land, {first, second}, v.land, v.shoal, v.diagonal).GetBackgroundDraw(1, 1), r.both);
            EXPECT_EQ(ShoalMap(r.land, {first}, v.land, v.shoal, v.diagonal).GetBackgroundDraw(1, 1), r.onlyFirst);
            EXPECT_EQ(ShoalMap(r.land, {second}, v.land, v.shoal, v.diagonal).GetBackgroundDraw(1, 1), r.onlySecond);
            EXPECT_EQ(ShoalMap(r.land, {}, v.land, v.shoal, v.diagonal).GetBackgroundDraw(1, 1), r.neither);
        }
    }
}

TEST_F(Drawn, ShoalEdgeCases) {
    // clang-format off
    const std::pair<Rows, int> cases[] = {
        {{".#.", "#,#", ".#."}, 219},  // land on all four sides: row 1
        {{".#.", ".,.", ".#."}, 99},   // land north and south only: row 9
        {{".#.", ",,,", ".#."}, 39},
        {{"...", "#,#", "..."}, 69},   // land west and east only: row 11
        {{".,.", "#,#", ".,."}, 9},
        {{".#.", ".,.", "..."}, 99},
        {{".#.", ",,,", "..."}, 39},
        {{".#.", "#,,", ".,."}, 73},
        {{"...", ".,.", "..."}, 39},   // no land at all: row 13
        {{",,,", ",,,", ",,,"}, 39},
        {{".*.", "=,|", ".Z."}, 39},   // reefs, bridges and the sea-bound extra are sea, not shoal
        {{"#.#", ".,.", "#.#"}, 39},   // diagonal land never matters
    };
    // clang-format on
    for (const auto& [rows, drawn] : cases)
        EXPECT_EQ(DrawnCentre(rows), drawn) << rows[0] << "/" << rows[1] << "/" << rows[2];
    // At the map edge the outside is sea and never shoal.
    EXPECT_EQ(MakeMap({",#"}).GetBackgroundDraw(0, 0), 70);
    EXPECT_EQ(MakeMap({"#,"}).GetBackgroundDraw(1, 0), 69);
}

TEST_F(Drawn, UpdateDrawElementAndRanges) {
    Map map = MakeMap({"R.", ".."});
    // Corrupt the drawn grid and repair parts of it.
    map.SetBackgroundDraw(0, 0, Element(7));
    map.SetBackgroundDraw(1, 1, Element(7));
    EXPECT_TRUE(map.UpdateDrawElement(0, 0));
    EXPECT_EQ(map.GetBackgroundDraw(0, 0), 1);
    EXPECT_EQ(map.GetBackgroundDraw(1, 1), 7);
    EXPECT_FALSE(map.UpdateDrawElement(2, 0));
    EXPECT_FALSE(map.UpdateDrawElement(0, -1));
    EXPECT_TRUE(map.UpdateDraw(1, 1, 0, 0));
    EXPECT_EQ(map.GetBackgroundDraw(1, 1), 7);
    EXPECT_TRUE(map.UpdateDraw(-3, -3, 5, 5));  // covers (1, 1) from outside the map
    EXPECT_EQ(map.GetBackgroundDraw(1, 1), 60);
    map.SetBackgroundDraw(0, 1, Element(7));
    EXPECT_TRUE(map.UpdateDraw());
    EXPECT_EQ(map.GetBackgroundDraw(0, 1), 60);
    EXPECT_FALSE(map.IsDirty());
}

TEST_F(Drawn, SingleChangesRefreshTwoCellsAway) {
    // Whether the broken seam counts as pipe for (0, 0) depends on (2, 0).
    Map map = MakeMap({"PK.", "..."});
    EXPECT_EQ(map.GetBackgroundDraw(0, 0), 16);
    ASSERT_TRUE(map.SetBackground(2, 0, Element(codes::kPipe), true));
    EXPECT_EQ(map.GetBackgroundDraw(0, 0), 76);
    EXPECT_EQ(map.GetBackgroundDraw(1, 0), 227);
    // A river mouth depends on the river's own neighbours.
    Map mouth = MakeMap({"....", "..~.", "...."});
    EXPECT_EQ(mouth.GetBackgroundDraw(1, 1), 4);
    ASSERT_TRUE(mouth.SetBackground(2, 2, Element(codes::kRiver), false));
    EXPECT_EQ(mouth.GetBackgroundDraw(1, 1), 60);
    ASSERT_TRUE(mouth.SetBackground(2, 2, Element(codes::kSea), false));
    EXPECT_EQ(mouth.GetBackgroundDraw(1, 1), 4);
}

// Any sequence of single-cell changes leaves the drawn grid equal to a
// derivation from scratch.
TEST_F(Drawn, SingleCellChangesMatchAFullDerivation) {
    const int codes[] = {
        // roads, rivers, bridges and their variants
        1,
        1,
        1,
        31,
        212,
        3,
        3,
        3,
        33,
        213,
        2,
        2,
        32,
        32,
        // pipes, seams, broken seams
        16,
        16,
        16,
        16,
        166,
        226,
        226,
        196,
        167,
        167,
        197,
        // shoals, sea, reef, plains, woods, mountains
        39,
        39,
        39,
        39,
        99,
        60,
        60,
        60,
        60,
        60,
        7,
        30,
        0,
        0,
        0,
        90,
        150,
        210,
        151,
        // buildings, extras and odd codes
        301,
        350,
        304,
        900,
        907,
        1016,
        1046,
        1058,
        65533,
        5,
    };
    constexpr int kCodeCount = sizeof(codes) / sizeof(codes[0]);
    for (unsigned seed : {1u, 2u, 3u, 20261215u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const int width = 6 + static_cast<int>(rng() % 10);
        const int height = 6 + static_cast<int>(rng() % 10);
        Map map(width, height);
        for (int step = 0; step < 4000; ++step) {
            // Mostly small clusters so that shapes actually meet.
            const int x = static_cast<int>(rng() % static_cast<unsigned>(width));
            const int y = static_cast<int>(rng() % static_cast<unsigned>(height));
            const int code = codes[rng() % kCodeCount];
            ASSERT_TRUE(map.SetBackground(x, y, Element(code), false));
            if (step % 97 == 0 || step == 3999) {
                Map fresh = map;
                fresh.UpdateDraw();
                ASSERT_EQ(fixture::DrawnCodes(map), fixture::DrawnCodes(fresh))
                    << "after step " << step << ":\n"
                    << fixture::DrawnDifferences(map, fresh);
            }
        }
    }
}

// The whole-map refresh equals deriving every cell on its own, on maps of
// every small shape (cells next to the edges and inside take different paths).
TEST_F(Drawn, WholeMapRefreshMatchesCellByCellDerivation) {
    const int codes[] = {1, 1, 3, 3, 2, 32, 16, 16, 226, 167, 39, 39, 60, 60, 60, 0, 90, 150, 301, 1016, 907, 33, 5};
    constexpr int kCodeCount = sizeof(codes) / sizeof(codes[0]);
    std::mt19937 rng(77);
    for (int width = 1; width <= 7; ++width) {
        for (int height = 1; height <= 7; ++height) {
            for (int round = 0; round < 20; ++round) {
                Grid grid(width, height, Element(codes::kSea));
                for (int x = 0; x < width; ++x)
                    for (int y = 0; y < height; ++y) grid.At(x, y) = Element(codes[rng() % kCodeCount]);
                Map whole(width, height);
                ASSERT_TRUE(whole.SetBackground(grid));
                Map single = whole;
                for (int x = 0; x < width; ++x)
                    for (int y = 0; y < height; ++y) single.SetBackgroundDraw(x, y, Element(-1));
                for (int x = 0; x < width; ++x)
                    for (int y = 0; y < height; ++y) ASSERT_TRUE(single.UpdateDrawElement(x, y));
                ASSERT_EQ(fixture::DrawnCodes(whole), fixture::DrawnCodes(single))
                    << width << "x" << height << ":\n"
                    << fixture::DrawnDifferences(whole, single);
            }
        }
    }
}
