// The paint bucket's region and the region set it is kept in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/Flood.h"
#include "edit/SetElement.h"
#include "model/Map.h"
#include "test_edit_fixture.h"

using edit::Direction;
using edit::Region;
using edit_test::MapFromRows;
using edit_test::Rows;
using P = edit::Point<int>;
using Rowset = std::vector<std::string>;

namespace {

std::vector<P> Cells(const Region& region) { return region.ToVector(); }

TEST(Region, MembersInSetOrder) {
    Region region(4, 3);
    EXPECT_TRUE(region.Empty());
    EXPECT_EQ(region.begin(), region.end());
    EXPECT_TRUE(region.Insert(P(3, 0)));
    EXPECT_TRUE(region.Insert(P(0, 2)));
    EXPECT_TRUE(region.Insert(P(1, 1)));
    EXPECT_TRUE(region.Insert(P(0, 0)));
    EXPECT_FALSE(region.Insert(P(1, 1)));  // already in
    EXPECT_FALSE(region.Insert(P(4, 0)));  // outside the area
    EXPECT_FALSE(region.Insert(P(0, -1)));
    EXPECT_EQ(region.Size(), 4u);
    EXPECT_TRUE(region.Contains(P(1, 1)));
    EXPECT_FALSE(region.Contains(P(1, 2)));
    EXPECT_FALSE(region.Contains(P(-1, 1)));
    EXPECT_EQ(Cells(region), (std::vector<P>{P(0, 0), P(0, 2), P(1, 1), P(3, 0)}));
    region.Reset(2, 2);
    EXPECT_TRUE(region.Empty());
    EXPECT_TRUE(Cells(region).empty());
}

TEST(Region, IterationCrossesWordBoundaries) {
    Region region(3, 100);
    const std::vector<P> cells = {P(0, 63), P(0, 64), P(1, 27), P(2, 99)};
    for (const P c : cells) region.Insert(c);
    EXPECT_EQ(Cells(region), cells);
}

TEST(Region, ColumnRuns) {
    Region region(3, 100);
    region.InsertRun(1, 60, 70);  // across a word boundary
    region.InsertRun(2, 0, 99);   // a whole column
    region.InsertRun(0, 5, 5);
    region.InsertRun(0, 50, 200);  // clipped to the area
    region.InsertRun(5, 0, 3);     // outside: nothing
    EXPECT_EQ(region.Size(), 11u + 100u + 1u + 50u);
    EXPECT_TRUE(region.Contains(P(1, 64)));
    EXPECT_FALSE(region.Contains(P(1, 71)));
    EXPECT_EQ(*region.begin(), P(0, 5));
    EXPECT_EQ(region.ToVector().back(), P(2, 99));
    EXPECT_EQ(region.ToVector().size(), region.Size());
}

struct FloodCase {
    const char* name;
    Rowset map;
    int x;
    int y;
    Rowset region;  // 'x' marks the cells of the region
};

class FloodTable : public ::testing::TestWithParam<FloodCase> {};

TEST_P(FloodTable, Region) {
    const FloodCase& c = GetParam();
    const Map map = MapFromRows(c.map);
    const Region region = edit::FloodRegion(map, c.x, c.y);
    Rowset marked(c.map.size(), std::string(c.map.front().size(), ' '));
    for (const P cell : region) marked[cell.y][cell.x] = 'x';
    EXPECT_EQ(marked, c.region);
}

INSTANTIATE_TEST_SUITE_P(Flood, FloodTable,
                         ::testing::Values(
                             // Two seas that would meet only beyond the map's right or bottom edge.
                             FloodCase{"TwoSeasLeft", {"..#..", "..#..", "..#.."}, 0, 0, {"xx   ", "xx   ", "xx   "}},
                             FloodCase{"TwoSeasRight", {"..#..", "..#..", "..#.."}, 4, 2, {"   xx", "   xx", "   xx"}},
                             FloodCase{"RightEdge", {"##.", "###", "##."}, 2, 0, {"  x", "   ", "   "}},
                             FloodCase{"BottomEdge", {"###", "###", ".#."}, 0, 2, {"   ", "   ", "x  "}},
                             // Four-connected: a diagonal does not join.
                             FloodCase{"Diagonal", {".#", "#."}, 0, 0, {"x ", "  "}},
                             FloodCase{"AroundAnIsland", {"...", ".#.", "..."}, 1, 0, {"xxx", "x x", "xxx"}},
                             FloodCase{"Land", {"##.", ".#.", "#M#"}, 0, 0, {"xx ", " x ", "   "}},
                             FloodCase{"OutsideTheMap", {"..", ".."}, 2, 0, {"  ", "  "}}),
                         [](const ::testing::TestParamInfo<FloodCase>& testInfo) { return testInfo.param.name; });

TEST(Flood, CodesMatchExactly) {
    // A road stored as a variant code is another region.
    Map map = MapFromRows({"RRR", "###", "###"});
    map.SetBackground(1, 0, Element(31), false);
    EXPECT_EQ(Cells(edit::FloodRegion(map, 0, 0)), (std::vector<P>{P(0, 0)}));
    EXPECT_EQ(Cells(edit::FloodRegion(map, 1, 0)), (std::vector<P>{P(1, 0)}));
}

TEST(Flood, UnitKeyFollowsTheUnits) {
    Map map = MapFromRows({"###", "###", "###"});
    for (const P c : {P(0, 0), P(1, 0), P(1, 1), P(2, 2)}) map.SetForeground(c.x, c.y, Element(codes::kRifleman));
    Region region;
    EXPECT_TRUE(edit::FillPoint(map, 1, 1, Element(codes::kRifleman), Direction::Seed, region));
    EXPECT_EQ(Cells(region), (std::vector<P>{P(0, 0), P(1, 0), P(1, 1)}));
    Region empty;
    EXPECT_TRUE(edit::FillPoint(map, 0, 2, Element(codes::kNoUnit), Direction::Seed, empty));
    EXPECT_EQ(Cells(empty), (std::vector<P>{P(0, 1), P(0, 2), P(1, 2)}));
}

struct DirectionCase {
    Direction direction;
    Rowset region;
};

TEST(Flood, TheSeedDoesNotStepBack) {
    // In a single column the cell the seed was reached from is never entered;
    // in a wider sea it is reached the long way round.
    const Map column = MapFromRows({".", ".", "."});
    const Map wide = MapFromRows({"...", "...", "..."});
    // clang-format off
    const DirectionCase cases[] = {
        {Direction::Seed, {"x", "x", "x"}},
        {Direction::Down, {" ", "x", "x"}},
        {Direction::Up, {"x", "x", " "}},
        {Direction::Right, {"x", "x", "x"}},
        {Direction::Left, {"x", "x", "x"}},
    };
    // clang-format on
    for (const DirectionCase& c : cases) {
        Region region;
        EXPECT_TRUE(edit::FillPoint(column, 0, 1, Element(codes::kSea), c.direction, region));
        Rowset marked(3, " ");
        for (const P cell : region) marked[cell.y][cell.x] = 'x';
        EXPECT_EQ(marked, c.region) << static_cast<int>(c.direction);

        Region around;
        EXPECT_TRUE(edit::FillPoint(wide, 1, 1, Element(codes::kSea), c.direction, around));
        EXPECT_EQ(around.Size(), 9u) << static_cast<int>(c.direction);
    }
}

// The flood region by the plain definition, one cell at a time.
std::vector<P> ReferenceRegion(const Map& map, P seed, Direction direction) {
    const int key = map.GetBackground(seed.x, seed.y).GetValue();
    std::vector<std::vector<bool>> in(map.GetWidth(), std::vector<bool>(map.GetHeight(), false));
    std::vector<std::pair<P, Direction>> work = {{seed, direction}};
    in[seed.x][seed.y] = true;
    while (!work.empty()) {
        const auto [c, d] = work.back();
        work.pop_back();
        const std::pair<P, Direction> steps[] = {{P(c.x, c.y - 1), Direction::Up},
                                                 {P(c.x, c.y + 1), Direction::Down},
                                                 {P(c.x - 1, c.y), Direction::Left},
                                                 {P(c.x + 1, c.y), Direction::Right}};
        for (const auto& [n, nd] : steps) {
            const bool back =
                (d == Direction::Down && nd == Direction::Up) || (d == Direction::Up && nd == Direction::Down) ||
                (d == Direction::Right && nd == Direction::Left) || (d == Direction::Left && nd == Direction::Right);
            if (back || !map.Contains(n.x, n.y) || in[n.x][n.y] || map.GetBackground(n.x, n.y) != key) continue;
            in[n.x][n.y] = true;
            work.push_back({n, nd});
        }
    }
    std::vector<P> cells;
    for (int x = 0; x < map.GetWidth(); ++x) {
        for (int y = 0; y < map.GetHeight(); ++y) {
            if (in[x][y]) cells.push_back(P(x, y));
        }
    }
    return cells;
}

TEST(Flood, MatchesTheDefinitionOnRandomMaps) {
    unsigned state = 12345;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7fff;
    };
    for (int round = 0; round < 20; ++round) {
        Map map(37, 29);
        for (int x = 0; x < 37; ++x) {
            for (int y = 0; y < 29; ++y) map.SetBackground(x, y, Element(next() % 100 < 35 ? 0 : 60), false);
        }
        const P seed(static_cast<int>(next() % 37), static_cast<int>(next() % 29));
        for (Direction d : {Direction::Seed, Direction::Down, Direction::Up, Direction::Right, Direction::Left}) {
            Region region;
            edit::FillPoint(map, seed.x, seed.y, map.GetBackground(seed.x, seed.y), d, region);
            EXPECT_EQ(Cells(region), ReferenceRegion(map, seed, d)) << "round " << round;
        }
    }
}

TEST(Flood, RegionMembersAreWalls) {
    const Map map = MapFromRows({"...", "...", "..."});
    Region region(3, 3);
    for (int y = 0; y < 3; ++y) region.Insert(P(1, y));
    EXPECT_FALSE(edit::FillPoint(map, 1, 1, Element(codes::kSea), Direction::Seed, region));  // already in
    EXPECT_TRUE(edit::FillPoint(map, 0, 0, Element(codes::kSea), Direction::Seed, region));
    EXPECT_EQ(region.Size(), 6u);
    EXPECT_FALSE(region.Contains(P(2, 0)));
    EXPECT_FALSE(edit::FillPoint(map, 0, 0, Element(codes::kPlains), Direction::Seed, region));  // key differs
    EXPECT_FALSE(edit::FillPoint(map, -1, 0, Element(codes::kSea), Direction::Seed, region));
    EXPECT_FALSE(edit::FillPoint(map, 0, 3, Element(codes::kSea), Direction::Seed, region));
}

TEST(Flood, RegionOfAnotherSizeIsFittedToTheMap) {
    const Map map = MapFromRows({"...", "..."});
    Region region(10, 10);
    region.Insert(P(1, 0));
    region.Insert(P(1, 1));
    region.Insert(P(7, 7));  // off this map
    EXPECT_TRUE(edit::FillPoint(map, 0, 0, Element(codes::kSea), Direction::Seed, region));
    EXPECT_EQ(region.GetWidth(), 3);
    EXPECT_EQ(Cells(region), (std::vector<P>{P(0, 0), P(0, 1), P(1, 0), P(1, 1)}));
}

TEST(Flood, KeyOfNoFamilyComparesTheBackground) {
    // A code of no family, as a file may hold it, is a background code here:
    // the bucket fills its own cells, not the whole map.
    Map map = MapFromRows({"...", "..."});
    map.SetBackground(0, 0, Element(5000), false);
    map.SetBackground(0, 1, Element(5000), false);
    EXPECT_EQ(Cells(edit::FloodRegion(map, 0, 0)), (std::vector<P>{P(0, 0), P(0, 1)}));
}

TEST(Flood, HugeSeaFillsWithoutRecursion) {
    // Sixteen million cells in one region: a fill that recursed per cell
    // would exhaust the call stack long before the end.
    constexpr int kSide = 4000;
    const Map map(kSide, kSide);  // open sea
    ASSERT_EQ(map.GetBackground(kSide - 1, 0), codes::kSea);
    const Region region = edit::FloodRegion(map, kSide / 2, kSide / 3);
    EXPECT_EQ(region.Size(), static_cast<std::size_t>(kSide) * kSide);
    EXPECT_EQ(*region.begin(), P(0, 0));
    EXPECT_TRUE(region.Contains(P(kSide - 1, kSide - 1)));
}

TEST(Bucket, FillsOnlyTheClickedSea) {
    Map map = MapFromRows({"..#..", "..#..", "..#.."});
    edit::TileSetter setter(map);
    setter.PlaceEach(edit::FloodRegion(map, 4, 0), Element(codes::kPlains));
    EXPECT_EQ(Rows(map), (Rowset{"..###", "..###", "..###"}));
}

TEST(Bucket, UnitAsTile) {
    // The region is the clicked background's; the unit goes on every cell of
    // it where it may stand, and nowhere else.
    Map map = MapFromRows({"##M.", "#~#.", "##.."});
    edit::TileSetter setter(map);
    setter.PlaceEach(edit::FloodRegion(map, 0, 0), Element(codes::kReconCar));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool inRegion = (x == 0) || (y != 1 && x == 1);
            EXPECT_EQ(map.GetForeground(x, y), inRegion ? codes::kReconCar : codes::kNoUnit) << x << ", " << y;
        }
    }
    EXPECT_EQ(Rows(map), (Rowset{"##M.", "#~#.", "##.."}));
    // A tank refused on the river region places nothing there.
    setter.PlaceEach(edit::FloodRegion(map, 1, 1), Element(codes::kReconCar));
    EXPECT_EQ(map.GetForeground(1, 1), codes::kNoUnit);
}

TEST(Bucket, RegionIsTakenBeforeAnyCellChanges) {
    // Sea painted with reef keeps the reef on every cell of the region, even
    // though each reef changes its neighbours' land.
    Map map = MapFromRows({"...", "..#", "..."});
    edit::TileSetter setter(map);
    setter.PlaceEach(edit::FloodRegion(map, 0, 0), Element(codes::kReef));
    EXPECT_EQ(Rows(map), (Rowset{"***", "**.", "***"}));
}

}  // namespace
