// Window pixels to cells and back at every zoom and scroll position.

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "layout/View.h"

using layout::View;
using P = edit::Point<int>;

TEST(View, ZoomSteps) {
    EXPECT_EQ(50, layout::ZoomIn(25));
    EXPECT_EQ(200, layout::ZoomIn(100));
    EXPECT_EQ(400, layout::ZoomIn(400)) << "the largest stays";
    EXPECT_EQ(300, layout::ZoomOut(400));
    EXPECT_EQ(25, layout::ZoomOut(25)) << "the smallest stays";
    EXPECT_EQ(100, layout::ZoomIn(75)) << "between two steps, the next one";
    const int cells[] = {4, 8, 16, 32, 48, 64};
    for (std::size_t i = 0; i < std::size(layout::kZooms); ++i) {
        EXPECT_EQ(cells[i], View(layout::kZooms[i], {0, 0}).CellSize());
        EXPECT_TRUE(layout::IsZoom(layout::kZooms[i]));
    }
    EXPECT_FALSE(layout::IsZoom(150));
    EXPECT_EQ(100, View(150, {0, 0}).Zoom()) << "an unknown zoom is 100 %";
}

// At 100 % a map pixel is the unscrolled pixel itself, as it always was.
// The status bar's mark of the view names only what differs from the
// plain view, and the grid only where it is drawn.
TEST(View, ViewMark) {
    const struct {
        int zoom;
        bool grid, units;
        const char* mark;
    } cases[] = {
        {100, false, true, ""},
        {200, false, true, "200 %"},
        {100, true, true, "100 %, grid"},
        {100, true, false, "100 %, grid, units hidden"},
        {50, true, true, "50 %, grid"},
        {25, true, true, "25 %"},
        {25, true, false, "25 %, units hidden"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.mark, layout::ViewMark(c.zoom, c.grid, c.units)) << c.zoom;
}

TEST(View, AtActualSizeMapPixelsAreViewPixels) {
    for (const P origin : {P(0, 0), P(37, 5), P(1600, 16000)}) {
        const View view(100, origin);
        for (const P w : {P(0, 0), P(15, 16), P(-7, 300), P(1279, 719)}) {
            EXPECT_EQ(P(w.x + origin.x, w.y + origin.y), view.MapPixel(w));
            EXPECT_EQ(P((w.x + origin.x) / 16, (w.y + origin.y) / 16), view.Cell(w));
        }
    }
}

// Every zoom and several scroll positions: the cell under a window pixel
// is the one whose window square holds it, and the map pixel lies inside
// that cell in proportion.
TEST(View, CellsAndMapPixelsAtEveryZoomAndScrollPosition) {
    for (int zoom : layout::kZooms) {
        for (const P origin : {P(0, 0), P(3, 1), P(130, 77), P(64 * 9999 - 1280, 4 * 9999 - 720)}) {
            const View view(zoom, origin);
            const int s = view.CellSize();
            for (int wx = 0; wx < 3 * s + 5; wx += 1) {
                const P w(wx, 2 * wx + 1);
                const P cell = view.Cell(w);
                const edit::Point<long long> corner = view.WindowOfCell(cell);
                SCOPED_TRACE(testing::Message() << zoom << "% origin " << origin.x << "," << origin.y << " at " << wx);
                EXPECT_LE(corner.x, w.x);
                EXPECT_LT(w.x, corner.x + s);
                EXPECT_LE(corner.y, w.y);
                EXPECT_LT(w.y, corner.y + s);
                const P pixel = view.MapPixel(w);
                EXPECT_EQ(cell, P(pixel.x / 16, pixel.y / 16));
                EXPECT_EQ(static_cast<long long>(w.x + origin.x) * 16 / s, pixel.x);
            }
        }
    }
}

// Left of and above the map (a drag that leaves the canvas), coordinates
// truncate toward zero as the line tool counts: one cell's width on each
// side of 0 falls into cell 0.
TEST(View, OutsideTheMapPixelsTruncateTowardZero) {
    const struct {
        int zoom;
        int window;
        int pixel;
        int cell;
    } cases[] = {
        {100, -1, -1, 0},   {100, -15, -15, 0},  {100, -16, -16, -1}, {100, -17, -17, -1},
        {300, -1, 0, 0},    {300, -47, -15, 0},  {300, -48, -16, -1}, {300, -50, -16, -1},
        {25, -1, -4, 0},    {25, -3, -12, 0},    {25, -4, -16, -1},   {25, -5, -20, -1},
        {200, -31, -15, 0}, {200, -33, -16, -1}, {50, -7, -14, 0},    {50, -8, -16, -1},
    };
    for (const auto& c : cases) {
        const View view(c.zoom, {0, 0});
        EXPECT_EQ(P(c.pixel, c.pixel), view.MapPixel({c.window, c.window})) << c.zoom << "% " << c.window;
        EXPECT_EQ(P(c.cell, c.cell), view.Cell({c.window, c.window})) << c.zoom << "% " << c.window;
    }
}

TEST(View, VisibleAreasOfCells) {
    const View view(200, {40, 8});
    ::Rect area;
    ASSERT_TRUE(view.VisibleArea({1, 0, 2, 1}, 640, 480, area));
    EXPECT_EQ((::Rect{0, 0, 56, 24}), area) << "cut at the window's left and top";
    ASSERT_TRUE(view.VisibleArea({19, 14, 5, 5}, 640, 480, area));
    EXPECT_EQ((::Rect{568, 440, 72, 40}), area) << "cut at its right and bottom";
    EXPECT_FALSE(view.VisibleArea({0, 0, 1, 1}, 640, 480, area)) << "scrolled out of view";
    EXPECT_FALSE(view.VisibleArea({5, 5, 0, 3}, 640, 480, area));
    // The cells of a big map lie beyond int's pixels at no zoom, but a
    // rectangle may reach far.
    ASSERT_TRUE(View(400, {0, 0}).VisibleArea({0, 0, 2000000000, 3}, 100, 100, area));
    EXPECT_EQ((::Rect{0, 0, 100, 100}), area);
}

TEST(View, CellsOfAWindowRectangle) {
    const View view(50, {12, 0});
    EXPECT_EQ((::Rect{1, 0, 1, 1}), view.CellsOf({0, 0, 4, 8})) << "one cell, begun by the scroll";
    EXPECT_EQ((::Rect{1, 0, 2, 2}), view.CellsOf({0, 0, 5, 9}));
    EXPECT_EQ((::Rect{-1, -1, 1, 1}), View(100, {0, 0}).CellsOf({-16, -16, 16, 16}));
}

// The overview's rectangle: the map pixels (16 per cell) the view shows.
TEST(View, MapAreaOfTheView) {
    EXPECT_EQ((::Rect{37, 5, 640, 480}), View(100, {37, 5}).MapArea(640, 480));
    EXPECT_EQ((::Rect{40, 8, 320, 240}), View(200, {80, 16}).MapArea(640, 480));
    EXPECT_EQ((::Rect{400, 0, 2560, 1920}), View(25, {100, 0}).MapArea(640, 480));
}

// Zooming about a window pixel keeps the cell under it there, from every
// zoom to every other, wherever the view was scrolled.
TEST(View, ZoomingAboutAPointKeepsItsCell) {
    const std::vector<P> anchors = {P(0, 0), P(5, 9), P(333, 211), P(1279, 719)};
    for (int from : layout::kZooms) {
        for (int to : layout::kZooms) {
            for (const P origin : {P(0, 0), P(17, 3), P(5000, 2500)}) {
                const View view(from, origin);
                for (const P anchor : anchors) {
                    const View zoomed = view.ZoomedAbout(to, anchor);
                    EXPECT_EQ(to, zoomed.Zoom());
                    EXPECT_EQ(view.Cell(anchor), zoomed.Cell(anchor))
                        << from << "% -> " << to << "% at " << anchor.x << "," << anchor.y;
                }
            }
        }
    }
    EXPECT_EQ(P(200, 100), View(100, {100, 50}).ZoomedAbout(200, {0, 0}).Origin());
}

// Zoom to fit: the largest step at which the whole map shows, the smallest
// where none does; a map shorter than its view lies in its middle.
TEST(View, FittingZoomAndCentring) {
    const struct {
        int mapWidth, mapHeight, viewWidth, viewHeight, zoom;
    } cases[] = {
        {10, 10, 640, 640, 400},    {10, 10, 639, 640, 300},  {40, 30, 1000, 700, 100}, {40, 30, 1280, 960, 200},
        {2000, 2000, 900, 900, 25}, {300, 20, 1200, 800, 25}, {300, 20, 2400, 800, 50}, {1, 1, 4, 4, 25},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.zoom, layout::FitZoom(c.mapWidth, c.mapHeight, c.viewWidth, c.viewHeight))
            << c.mapWidth << "x" << c.mapHeight << " in " << c.viewWidth << "x" << c.viewHeight;
    EXPECT_EQ(100, layout::CentringOffset(440, 640));
    EXPECT_EQ(0, layout::CentringOffset(640, 640));
    EXPECT_EQ(0, layout::CentringOffset(10000, 640)) << "a longer picture scrolls instead";
    EXPECT_EQ(1, layout::CentringOffset(5, 8)) << "an odd remainder leaves the extra pixel after it";
}

// Only the pixels on the map's cells are over the map; the tools still
// count the half cell beside it as its edge.
TEST(View, OverTheMapOnlyOnItsCells) {
    const View centred(200, {-100, -50});  // a 10 x 5 map of 32-pixel cells in the middle
    const struct {
        P window;
        bool over;
    } cases[] = {
        {{100, 50}, true},   {{99, 50}, false},   {{100, 49}, false}, {{419, 209}, true},
        {{420, 209}, false}, {{419, 210}, false}, {{250, 120}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.over, centred.OverMap(c.window, 10, 5)) << c.window.x << "," << c.window.y;
    EXPECT_EQ(P(0, 0), centred.Cell({99, 49})) << "beside the map the tools see its edge cell";
}

// A drag near the edge scrolls the view that way, faster nearer the edge;
// the middle and the outside do not.
TEST(View, DragsNearTheEdgeScroll) {
    const struct {
        P window;
        int cell;
        P step;
    } cases[] = {
        {{400, 300}, 16, {0, 0}},   {{0, 300}, 16, {-32, 0}},  {{15, 300}, 16, {-2, 0}}, {{16, 300}, 16, {0, 0}},
        {{799, 300}, 16, {32, 0}},  {{784, 300}, 16, {2, 0}},  {{783, 300}, 16, {0, 0}}, {{0, 0}, 16, {-32, -32}},
        {{400, 599}, 64, {0, 128}}, {{400, 540}, 64, {0, 10}}, {{2, 300}, 4, {-28, 0}},  {{-1, 300}, 16, {0, 0}},
        {{800, 300}, 16, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.step, layout::EdgeScroll(c.window, 800, 600, c.cell)) << c.window.x << "," << c.window.y;
    EXPECT_EQ(P(0, 0), layout::EdgeScroll({1, 1}, 40, 40, 16)) << "a tiny view has no edge zone";
}
