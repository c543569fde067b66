// Window geometry: fitting the main window to the map and the screen, and
// which palette cell a click lands on.

#include <gtest/gtest.h>

#include "layout/Layout.h"

namespace {

// A 1280 x 1024 work area with the frame parts of a typical desktop; the
// palette notebook is 222 x 320.
layout::FrameFitInput Desktop(int mapWidth, int mapHeight) {
    layout::FrameFitInput in;
    in.displayWidth = 1280;
    in.displayHeight = 1024;
    in.captionHeight = 24;
    in.menuHeight = 26;
    in.toolbarHeight = 38;
    in.statusHeight = 24;
    in.notebookWidth = 222;
    in.notebookHeight = 320;
    in.toolbarBestWidth = 420;
    in.mapWidth = mapWidth;
    in.mapHeight = mapHeight;
    return in;
}

TEST(FrameFit, SmallMapIsShownWholeWithoutScrollBars) {
    const layout::FrameFit fit = layout::FitFrame(Desktop(30, 20));
    EXPECT_EQ(fit.viewWidth, 480);
    EXPECT_EQ(fit.viewHeight, 320);
    EXPECT_FALSE(fit.scrollX);
    EXPECT_FALSE(fit.scrollY);
    EXPECT_EQ(fit.notebookX, 4 + 480 + 10);
    EXPECT_EQ(fit.clientWidth, 494 + 222 + 5);
    // The larger of the notebook's height + 10 and the view's + 10.
    EXPECT_EQ(fit.clientHeight, 330);
    layout::FrameFitInput tallPalette = Desktop(30, 20);
    tallPalette.notebookHeight = 400;
    EXPECT_EQ(layout::FitFrame(tallPalette).clientHeight, 410);
}

TEST(FrameFit, WideMapScrollsWithRoomForTheBar) {
    const layout::FrameFit fit = layout::FitFrame(Desktop(200, 20));
    // 1280 - 4 - 222 - 33 = 1021, down to whole cells.
    EXPECT_EQ(fit.viewWidth, 1008);
    EXPECT_EQ(fit.viewWidth % 16, 0);
    EXPECT_TRUE(fit.scrollX);
    EXPECT_FALSE(fit.scrollY);
    EXPECT_EQ(fit.virtualWidth, 3200);
    EXPECT_EQ(fit.clientHeight, 320 + 18 + 10);
    EXPECT_EQ(fit.notebookX, 4 + 1008 + 10) << "the palette stays at the view's right edge";
}

// At another zoom the view counts whole cells of the zoom's size.
TEST(FrameFit, ZoomedCellsSetTheViewAndTheWholePicture) {
    const struct {
        int cell;
        int mapWidth, mapHeight;
        int viewWidth, viewHeight;
        bool scrollX, scrollY;
    } cases[] = {
        {4, 255, 255, 1020, 884, false, true}, {8, 30, 20, 240, 160, false, false},
        {32, 30, 20, 960, 640, false, false},  {48, 30, 20, 1008, 864, true, true},  // 1021 and 884 down to whole 48s
        {64, 30, 20, 960, 832, true, true},
    };
    for (const auto& c : cases) {
        layout::FrameFitInput in = Desktop(c.mapWidth, c.mapHeight);
        in.cellPixels = c.cell;
        const layout::FrameFit fit = layout::FitFrame(in);
        EXPECT_EQ(c.viewWidth, fit.viewWidth) << c.cell;
        EXPECT_EQ(c.viewHeight, fit.viewHeight) << c.cell;
        EXPECT_EQ(c.cell * c.mapWidth, fit.virtualWidth) << c.cell;
        EXPECT_EQ(c.scrollX, fit.scrollX) << c.cell;
        EXPECT_EQ(c.scrollY, fit.scrollY) << c.cell;
    }
}

TEST(FrameFit, TallMapKeepsRoomBesideTheView) {
    const layout::FrameFit fit = layout::FitFrame(Desktop(30, 200));
    EXPECT_TRUE(fit.scrollY);
    // 1024 - 24 - 26 - 38 - 24 - 28 = 884, down to whole cells.
    EXPECT_EQ(fit.viewHeight, 880);
    EXPECT_EQ(fit.notebookX, 4 + 480 + 18 + 10);
}

TEST(FrameFit, ToolbarWiderThanCanvasAndPaletteSetsTheWidth) {
    const layout::FrameFit fit = layout::FitFrame(Desktop(1, 1));
    EXPECT_EQ(fit.viewWidth, 16);
    EXPECT_EQ(fit.viewHeight, 16);
    EXPECT_EQ(fit.notebookX + 222, 420) << "the palette's right edge lines up with the toolbar's";
    EXPECT_EQ(fit.clientWidth, 420 + 5);
}

TEST(FrameFit, TinyScreenStillShowsOneCell) {
    layout::FrameFitInput in = Desktop(30, 20);
    in.displayWidth = 100;
    in.displayHeight = 80;
    const layout::FrameFit fit = layout::FitFrame(in);
    EXPECT_EQ(fit.viewWidth, 16);
    EXPECT_EQ(fit.viewHeight, 16);
    EXPECT_TRUE(fit.scrollX);
    EXPECT_TRUE(fit.scrollY);
}

// A window the user resizes: the canvas takes the difference, never less
// than a cell, and the palette keeps to its right; the window may shrink to
// four cells of canvas beside the palette, never below the fitted size's
// own smaller sides.
TEST(FrameFit, AResizedWindowStretchesTheCanvas) {
    layout::FittedContent fitted;
    fitted.canvasWidth = 484;
    fitted.canvasHeight = 324;
    fitted.notebookX = 500;
    fitted.clientWidth = 737;
    fitted.clientHeight = 330;
    const struct {
        int clientWidth, clientHeight;
        int canvasWidth, canvasHeight, notebookX;
    } cases[] = {
        {737, 330, 484, 324, 500},  // as fitted
        {937, 430, 684, 424, 700},  // larger
        {637, 300, 384, 294, 400},  // smaller
        {100, 10, 16, 16, -137},    // smaller than a cell: the canvas keeps one
    };
    for (const auto& c : cases) {
        const layout::StretchedContent out = layout::StretchContent(fitted, c.clientWidth, c.clientHeight);
        EXPECT_EQ(c.canvasWidth, out.canvasWidth) << c.clientWidth;
        EXPECT_EQ(c.canvasHeight, out.canvasHeight) << c.clientHeight;
        EXPECT_EQ(c.notebookX, out.notebookX) << c.clientWidth;
    }
    // A small map beside a tall palette: resized, the canvas takes the room
    // below it too, down to the margin; as fitted it stays the map's size.
    layout::FittedContent small = fitted;
    small.canvasWidth = 260;
    small.canvasHeight = 196;
    small.notebookX = 274;
    small.clientWidth = 511;
    small.clientHeight = 330;
    EXPECT_EQ(196, layout::StretchContent(small, 511, 330).canvasHeight);
    EXPECT_EQ(196 + 100 + 124, layout::StretchContent(small, 511, 430).canvasHeight);
    EXPECT_EQ(260 + 100, layout::StretchContent(small, 611, 330).canvasWidth) << "a narrow gap stays";
    const layout::ClientSize least = layout::MinimumClient(fitted, 4, 232, 320);
    EXPECT_EQ(4 + 64 + 10 + 232 + 5, least.width);
    EXPECT_EQ(330, least.height) << "no taller than fitted";
    fitted.clientWidth = 200;
    EXPECT_EQ(200, layout::MinimumClient(fitted, 4, 232, 320).width) << "no wider than fitted";
}

TEST(PaletteGeometry, ClicksLandOnTileSquaresOnly) {
    struct Case {
        int x, y;
        bool lands;
        int column, row;
        // clang-format off
    } cases[] = {
        {5, 12, true, 0, 0},      // first tile's corner
        {20, 27, true, 0, 0},     // its last pixel
        {21, 12, false, 0, 0},    // the gap after it
        {35, 12, false, 0, 0},    // still the gap
        {36, 43, true, 1, 1},     // next tile
        {2, 50, true, 0, 1},      // the 5-pixel strip left of column 0
        {10, 0, true, 0, 0},      // the 12-pixel strip above row 0
        {5 + 31 * 6, 12 + 31 * 8, true, 6, 8},
        {5 + 31 * 7, 12, false, 0, 0},  // a column past the grid
        {5, 12 + 31 * 9, false, 0, 0},  // a row past the grid
        {-40, 12, false, 0, 0},         // left of the page: no column -1
    };
    // clang-format on
    for (const Case& c : cases) {
        int column = -1, row = -1;
        EXPECT_EQ(layout::PaletteCellAt(c.x, c.y, column, row), c.lands) << c.x << "," << c.y;
        if (c.lands) {
            EXPECT_EQ(column, c.column) << c.x << "," << c.y;
            EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        }
    }
}

TEST(PaletteGeometry, HighlightFramesTheTile) {
    const Rect tile = layout::PaletteTile(3, 2);
    const Rect frame = layout::PaletteHighlight(3, 2);
    EXPECT_EQ(tile.x - frame.x, 4);
    EXPECT_EQ(tile.y - frame.y, 4);
    EXPECT_EQ(frame.x + frame.width - (tile.x + tile.width), 3);
    EXPECT_EQ(frame.y + frame.height - (tile.y + tile.height), 3);
}

}  // namespace

// The panels below the palette share its column evenly, a gap apart; with
// panels shown the fitted window is tall enough for them.
TEST(Layout, PanelsStackBelowThePalette) {
    const std::vector<layout::PanelRows> two = layout::StackPanels(330, 731, 2, 8);
    ASSERT_EQ(2u, two.size());
    EXPECT_EQ(330, two[0].y);
    EXPECT_EQ(197, two[0].height);
    EXPECT_EQ(330 + 197 + 8, two[1].y);
    EXPECT_EQ(196, two[1].height);
    EXPECT_EQ(731, two[1].y + two[1].height) << "the last one reaches the bottom";
    EXPECT_TRUE(layout::StackPanels(0, 100, 0, 8).empty());
    const std::vector<layout::PanelRows> squeezed = layout::StackPanels(100, 101, 3, 8);
    ASSERT_EQ(3u, squeezed.size());
    for (const layout::PanelRows& row : squeezed) EXPECT_GE(row.height, 1);

    layout::FrameFitInput in;
    in.displayWidth = 1280;
    in.displayHeight = 1024;
    in.notebookWidth = 222;
    in.notebookHeight = 320;
    in.mapWidth = 10;
    in.mapHeight = 10;
    const int plain = layout::FitFrame(in).clientHeight;
    EXPECT_EQ(330, plain) << "a small map: the palette's height";
    in.columnBelow = layout::ColumnBelow(1);
    EXPECT_EQ(330 + 168, layout::FitFrame(in).clientHeight);
    in.columnBelow = 5000;
    EXPECT_EQ(1024, layout::FitFrame(in).clientHeight) << "no taller than the screen";
}

// A field with a least width keeps its share where the share is wide enough
// and takes the least width where it is not; the other fields stay as given.
TEST(Layout, AStatusFieldIsNeverNarrowerThanItsLeastWidth) {
    struct Case {
        const char* what;
        std::vector<int> widths;
        int barWidth;
        int field;
        int least;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"a share wide enough", {-3, 100, -1}, 500, 0, 200, {-3, 100, -1}},
        {"a share too narrow", {-3, 100, -1}, 300, 0, 200, {200, 100, -1}},
        {"a bar narrower than its fixed fields", {-1, 400}, 300, 0, 50, {50, 400}},
        {"a field of fixed width", {120, -1}, 100, 0, 200, {120, -1}},
        {"no field named", {-1, -1}, 100, -1, 200, {-1, -1}},
        {"a field past the last", {-1, -1}, 100, 2, 200, {-1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, layout::StatusWidths(c.widths, c.barWidth, c.field, c.least)) << c.what;
}
