// The map's miniature: its scale, the way between its pixels, the cells and
// the canvas, its colours, and redrawing only what changed.

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "MapFixture.h"
#include "render/Overview.h"

using render::Overview;
using render::OverviewScale;

namespace {

bool Inside(const Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height; }

int Red(std::uint32_t c) { return (c >> 16) & 0xFF; }
int Green(std::uint32_t c) { return (c >> 8) & 0xFF; }
int Blue(std::uint32_t c) { return c & 0xFF; }

}  // namespace

TEST(OverviewScale, FitsTheLongestSideIntoTheLimit) {
    const struct {
        int mapWidth, mapHeight, maxSide;
        int zoom, cellsPerPixel, width, height;
        // clang-format off
    } cases[] = {
        {30, 20, 512, 8, 1, 240, 160},          // small maps get at most 8 pixels per cell
        {255, 255, 512, 2, 1, 510, 510},        //
        {512, 10, 512, 1, 1, 512, 10},          // exactly the limit
        {513, 10, 512, 1, 2, 257, 5},           // one cell more: two cells per pixel, edge blocks half full
        {1000, 1000, 512, 1, 2, 500, 500},      //
        {10000, 10000, 512, 1, 20, 500, 500},   // the largest map
        {10000, 1, 512, 1, 20, 500, 1},         // a thin map keeps one pixel across
        {1, 1, 512, 8, 1, 8, 8},                //
        {100, 50, 0, 1, 100, 1, 1},             // no room at all still gives a pixel
        {0, 5, 512, 1, 1, 0, 0},                // an empty map, an empty miniature
    };
    // clang-format on
    for (const auto& c : cases) {
        const OverviewScale s = OverviewScale::Fit(c.mapWidth, c.mapHeight, c.maxSide);
        SCOPED_TRACE(std::to_string(c.mapWidth) + " x " + std::to_string(c.mapHeight));
        EXPECT_EQ(c.zoom, s.zoom);
        EXPECT_EQ(c.cellsPerPixel, s.cellsPerPixel);
        EXPECT_EQ(c.width, s.width);
        EXPECT_EQ(c.height, s.height);
    }
}

// A panel of any shape: the largest miniature that fits it whole.
TEST(OverviewScale, FitsAPanelOfAnyShape) {
    const struct {
        int mapWidth, mapHeight, width, height;
    } cases[] = {
        {2000, 2000, 222, 300}, {2000, 2000, 300, 222}, {40, 30, 222, 160}, {40, 30, 500, 100},
        {10000, 10, 222, 400},  {10, 10000, 222, 400},  {1, 1, 5, 5},       {255, 255, 222, 222},
    };
    for (const auto& c : cases) {
        const int side = render::OverviewScale::FitSide(c.mapWidth, c.mapHeight, c.width, c.height);
        const render::OverviewScale fit = render::OverviewScale::Fit(c.mapWidth, c.mapHeight, side);
        const render::OverviewScale more = render::OverviewScale::Fit(c.mapWidth, c.mapHeight, side + 1);
        EXPECT_LE(fit.width, c.width) << c.mapWidth << "x" << c.mapHeight << " in " << c.width << "x" << c.height;
        EXPECT_LE(fit.height, c.height) << c.mapWidth << "x" << c.mapHeight;
        EXPECT_TRUE(more.width > c.width || more.height > c.height || side >= std::max(c.width, c.height))
            << "the next side would not fit";
    }
    // A square map in a square panel fills it as far as whole blocks allow.
    const render::OverviewScale square =
        render::OverviewScale::Fit(2000, 2000, render::OverviewScale::FitSide(2000, 2000, 222, 222));
    EXPECT_EQ(square.width, square.height);
    EXPECT_GE(square.width, 200);
}

TEST(OverviewScale, PixelsAndCellsFindEachOther) {
    for (const auto& size : {std::make_pair(30, 20), std::make_pair(513, 7), std::make_pair(1000, 999),
                             std::make_pair(10000, 10000), std::make_pair(1, 1)}) {
        const OverviewScale s = OverviewScale::Fit(size.first, size.second);
        SCOPED_TRACE(std::to_string(size.first) + " x " + std::to_string(size.second));
        // Every pixel leads to a cell of the map whose own pixels include it.
        for (int py = 0; py < s.height; py += std::max(1, s.height / 37)) {
            for (int px = 0; px < s.width; px += std::max(1, s.width / 41)) {
                int cx = -1, cy = -1;
                s.CellOfPixel(px, py, cx, cy);
                ASSERT_TRUE(cx >= 0 && cy >= 0 && cx < size.first && cy < size.second) << px << "," << py;
                ASSERT_TRUE(Inside(s.PixelsOfCells({cx, cy, 1, 1}), px, py)) << px << "," << py;
            }
        }
        // Points beyond the miniature lead to the nearest cell.
        int cx = -1, cy = -1;
        s.CellOfPixel(-5, s.height + 40, cx, cy);
        EXPECT_TRUE(Inside(s.PixelsOfCells({cx, cy, 1, 1}), 0, s.height - 1));
        // The whole map covers the whole miniature; cells outside it, nothing.
        EXPECT_EQ((Rect{0, 0, s.width, s.height}), s.PixelsOfCells({-3, -3, size.first + 9, size.second + 9}));
        EXPECT_TRUE(s.PixelsOfCells({size.first, 0, 5, 5}).Empty());
        EXPECT_TRUE(s.PixelsOfCells({-5, 0, 5, 5}).Empty());
        EXPECT_TRUE(s.PixelsOfCells({2, 2, 0, 3}).Empty());
    }
}

TEST(OverviewScale, CanvasAreasBecomeMiniatureRectangles) {
    // 16 canvas pixels per cell.
    const OverviewScale small = OverviewScale::Fit(30, 20);  // 8 pixels per cell
    EXPECT_EQ((Rect{0, 0, 240, 160}), small.PixelsOfCanvasArea({0, 0, 480, 320}));
    EXPECT_EQ((Rect{4, 8, 16, 8}), small.PixelsOfCanvasArea({8, 16, 32, 16}));
    EXPECT_EQ((Rect{4, 8, 17, 9}), small.PixelsOfCanvasArea({8, 16, 33, 17}));  // rounded outwards
    const OverviewScale big = OverviewScale::Fit(10000, 10000);                 // 20 cells per pixel
    EXPECT_EQ((Rect{0, 0, 4, 3}), big.PixelsOfCanvasArea({0, 0, 1280, 720}));
    EXPECT_EQ((Rect{496, 497, 4, 3}), big.PixelsOfCanvasArea({160000 - 1280, 160000 - 720, 1280, 720}));
    // A view larger than the map is cut to the miniature.
    EXPECT_EQ((Rect{0, 0, 500, 500}), big.PixelsOfCanvasArea({-50, -50, 170000, 170000}));
}

TEST(OverviewColours, AreTheTerrainsAndTheArmiesOwn) {
    for (int tileset = 0; tileset < render::kTilesets; ++tileset) {
        SCOPED_TRACE(tileset);
        const render::OverviewColours& c = render::GetOverviewColours(tileset);
        const std::uint32_t sea = c.background[codes::kSea];
        EXPECT_GT(Blue(sea), Red(sea));
        // Every army, and the neutral side, has a colour of its own.
        std::set<std::uint32_t> armies(c.army, c.army + 6);
        EXPECT_EQ(6u, armies.size());
        // Units and buildings show their army's colour; a unit over sea is
        // not lost in it.
        for (int army = 0; army < 5; ++army) {
            EXPECT_EQ(c.army[army], c.Unit(codes::Unit(codes::kBattleship, army)));
            EXPECT_EQ(c.army[army], c.background[codes::Building(codes::kCity, army)]);
            EXPECT_NE(sea, c.army[army]);
        }
        EXPECT_EQ(0u, c.Unit(codes::kNoUnit));
        EXPECT_EQ(0xFF000000u, c.background[1299]);  // no picture: black
    }
    // The armies' colours are those the editor's art gives them: vermilion,
    // blue, yellow, green, purple.
    const render::OverviewColours& normal = render::GetOverviewColours(0);
    EXPECT_GT(Red(normal.army[0]), Blue(normal.army[0]));
    EXPECT_GT(Blue(normal.army[1]), Red(normal.army[1]));
    EXPECT_GT(Green(normal.army[2]), Blue(normal.army[2]));
    EXPECT_GT(Green(normal.army[3]), Red(normal.army[3]));
    EXPECT_GT(Blue(normal.army[4]), Green(normal.army[4]));
}

TEST(Overview, DrawsEachCellInItsTerrainWithUnitsAsDots) {
    Map map = fixture::MakeMap({
        "..##",
        ".WW#",
    });
    map.SetForeground(1, 0, Element(codes::Unit(codes::kBattleship, 1)));
    Overview overview;
    overview.Build(map);
    const render::Image& image = overview.GetImage();
    ASSERT_EQ(8, overview.GetScale().zoom);
    ASSERT_EQ(32, image.width);
    ASSERT_EQ(16, image.height);
    const render::OverviewColours& c = render::GetOverviewColours(map.GetTileset());
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            const std::uint32_t terrain = c.background[map.GetBackgroundDraw(x, y).GetValue()];
            EXPECT_EQ(terrain, image.At(8 * x, 8 * y));  // the corner: always terrain
            EXPECT_EQ(terrain, image.At(8 * x + 7, 8 * y + 7));
            const std::uint32_t middle = x == 1 && y == 0 ? c.army[1] : terrain;
            EXPECT_EQ(middle, image.At(8 * x + 3, 8 * y + 4));
        }
}

TEST(Overview, BigMapsShowUnitsOfAnyCellOfABlock) {
    Map map(1500, 300);  // three cells per pixel
    map.Fill(Element(codes::kPlains));
    map.SetForeground(1499, 299, Element(codes::Unit(codes::kRifleman, 4)));
    map.SetForeground(4, 0, Element(codes::Unit(codes::kRifleman, 2)));
    Overview overview;
    overview.Build(map);
    ASSERT_EQ(3, overview.GetScale().cellsPerPixel);
    const render::OverviewColours& c = render::GetOverviewColours(map.GetTileset());
    EXPECT_EQ(c.army[4], overview.GetImage().At(499, 99));
    EXPECT_EQ(c.army[2], overview.GetImage().At(1, 0));
    EXPECT_EQ(c.background[map.GetBackgroundDraw(0, 0).GetValue()], overview.GetImage().At(0, 0));
}

// Random edits on random rectangles, each followed by an update of the
// changed cells only: the picture is always the one drawn afresh.
TEST(Overview, UpdatesMatchAFreshDrawing) {
    std::mt19937 random(14);
    for (const auto& size : {std::make_pair(23, 17), std::make_pair(700, 520)}) {
        Map map(size.first, size.second);
        Overview overview;
        overview.Build(map);
        const int terrains[] = {codes::kPlains,   codes::kSea,  codes::kWoods,
                                codes::kMountain, codes::kRoad, codes::Building(codes::kCity, 3)};
        for (int step = 0; step < 40; ++step) {
            std::uniform_int_distribution<int> px(-3, size.first), py(-3, size.second), side(1, 9);
            const Rect cells{px(random), py(random), side(random), side(random)};
            {
                Map::BulkEdit bulk(map);
                for (int x = cells.x; x < cells.x + cells.width; ++x)
                    for (int y = cells.y; y < cells.y + cells.height; ++y) {
                        if (!map.Contains(x, y)) continue;
                        if (random() % 3 == 0) {
                            const int unit =
                                random() % 2 ? codes::Unit(codes::kRifleman, random() % 5) : codes::kNoUnit;
                            map.SetForeground(x, y, Element(unit));
                        } else {
                            map.SetBackground(x, y, Element(terrains[random() % 6]), false);
                        }
                    }
            }
            // The drawn variants change up to two cells around the edits.
            const Rect changed{cells.x - 2, cells.y - 2, cells.width + 4, cells.height + 4};
            const Rect pixels = overview.Update(map, changed);
            EXPECT_EQ(overview.GetScale().PixelsOfCells(changed), pixels);
            Overview fresh;
            fresh.Build(map);
            ASSERT_EQ(fresh.GetImage().px, overview.GetImage().px) << "step " << step;
        }
    }
}

TEST(Overview, AnotherSizeOrTilesetIsDrawnAfresh) {
    Map map(40, 30);
    Overview overview;
    overview.Build(map);
    map.SetSize(50, 30);
    EXPECT_EQ((Rect{0, 0, 400, 240}), overview.Update(map, {0, 0, 1, 1}));
    map.SetTileset(1);
    overview.Update(map, {3, 3, 1, 1});
    Overview fresh;
    fresh.Build(map);
    EXPECT_EQ(fresh.GetImage().px, overview.GetImage().px);
    overview.Clear();
    EXPECT_TRUE(overview.GetImage().px.empty());
}
