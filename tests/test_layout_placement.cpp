// Where the top-level windows go on the screen: the main window kept inside
// the work area, the overview beside it or in the corner that hides least.

#include <gtest/gtest.h>

#include <ostream>

#include "layout/Placement.h"

// Rectangles in failure messages.
static std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

namespace {

TEST(WindowPlacement, KeepInsideMovesAsLittleAsPossible) {
    const Rect area{0, 24, 1600, 976};  // a panel of 24 pixels at the top
    struct Case {
        Rect window, want;
    };
    const Case cases[] = {
        {{100, 100, 800, 600}, {100, 100, 800, 600}},    // inside already
        {{100, 300, 1580, 1019}, {20, 24, 1580, 1019}},  // higher than the area: top edge kept visible
        {{900, 500, 800, 600}, {800, 400, 800, 600}},    // over the right and bottom edges
        {{-50, 0, 300, 200}, {0, 24, 300, 200}},         // over the left edge and under the panel
        {{700, 30, 1700, 300}, {0, 30, 1700, 300}},      // wider than the area: left edge kept visible
        {{0, 24, 1600, 976}, {0, 24, 1600, 976}},        // exactly the area
    };
    for (const Case& c : cases) EXPECT_EQ(c.want, layout::KeepInside(c.window, area)) << c.window;
}

TEST(WindowPlacement, RectangleTests) {
    const Rect a{0, 0, 10, 10};
    EXPECT_EQ(100, layout::OverlapArea(a, a));
    EXPECT_EQ(25, layout::OverlapArea(a, {5, 5, 10, 10}));
    EXPECT_FALSE(layout::Intersects(a, {10, 0, 5, 5})) << "touching edges share no pixel";
    EXPECT_TRUE(layout::Contains(a, {0, 0, 10, 10}));
    EXPECT_FALSE(layout::Contains(a, {1, 1, 10, 9}));
}

// A 1600 x 1000 screen; the main window's canvas on its left and the palette
// at its top right, as the main window lays them out.
layout::OverviewPlacementInput Screen(Rect owner, int width, int height) {
    layout::OverviewPlacementInput in;
    in.area = {0, 0, 1600, 1000};
    in.owner = owner;
    const int client = owner.y + 90;  // below caption, menu and toolbar
    in.palette = {owner.x + owner.width - 232, client, 222, 320};
    in.canvas = {owner.x + 4, client, owner.width - 246, owner.height - 120};
    in.status = {owner.x, owner.y + owner.height - 24, owner.width, 24};
    in.width = width;
    in.height = height;
    return in;
}

TEST(WindowPlacement, OverviewBesideTheMainWindowWhereThereIsRoom) {
    struct Case {
        const char* what;
        Rect owner;
        int width, height;
        Rect want;
    };
    const Case cases[] = {
        {"right of a small window", {0, 0, 900, 600}, 320, 240, {908, 0, 320, 240}},
        {"left of a window at the right edge", {700, 100, 900, 600}, 320, 240, {372, 100, 320, 240}},
        {"below a wide, low window", {0, 0, 1600, 500}, 320, 240, {0, 508, 320, 240}},
        {"above a wide window low on the screen", {0, 600, 1600, 400}, 320, 240, {0, 352, 320, 240}},
        {"right, moved up to stay on the screen", {0, 700, 900, 300}, 320, 400, {908, 600, 320, 400}},
    };
    for (const Case& c : cases) {
        const layout::OverviewPlacementInput in = Screen(c.owner, c.width, c.height);
        const Rect r = layout::PlaceOverview(in);
        EXPECT_EQ(c.want, r) << c.what;
        EXPECT_FALSE(layout::Intersects(r, in.owner)) << c.what;
        EXPECT_TRUE(layout::Contains(in.area, r)) << c.what;
    }
}

TEST(WindowPlacement, OverviewInTheCornerThatHidesLeastWhenTheMainWindowFillsTheScreen) {
    // A 2000 x 2000 map: the main window takes the whole screen and the
    // miniature is as large as it gets.
    const layout::OverviewPlacementInput big = Screen({0, 0, 1600, 1000}, 512, 512);
    const Rect r = layout::PlaceOverview(big);
    EXPECT_EQ((Rect{1088, 464, 512, 512}), r) << "the bottom right corner, above the status bar";
    EXPECT_FALSE(layout::Intersects(r, big.palette));
    EXPECT_FALSE(layout::Intersects(r, big.status));

    // Without a status bar, the screen's corner.
    layout::OverviewPlacementInput bare = big;
    bare.status = {};
    EXPECT_EQ((Rect{1088, 488, 512, 512}), layout::PlaceOverview(bare));

    // A narrow miniature fits in the column below the palette: it hides
    // nothing of the map.
    const layout::OverviewPlacementInput narrow = Screen({0, 0, 1600, 1000}, 200, 512);
    const Rect n = layout::PlaceOverview(narrow);
    EXPECT_EQ((Rect{1400, 464, 200, 512}), n);
    EXPECT_FALSE(layout::Intersects(n, narrow.palette));
    EXPECT_FALSE(layout::Intersects(n, narrow.canvas));

    // With the palette in the bottom right corner, the corner that hides
    // none of it and the least of the map.
    layout::OverviewPlacementInput low = big;
    low.palette = {1368, 600, 222, 320};
    const Rect t = layout::PlaceOverview(low);
    EXPECT_EQ((Rect{1088, 0, 512, 512}), t) << "the top right corner";
    EXPECT_FALSE(layout::Intersects(t, low.palette));

    // Larger than the work area: its top left corner stays on the screen.
    layout::OverviewPlacementInput huge = big;
    huge.width = 1700;
    huge.height = 1100;
    EXPECT_EQ((Rect{0, 0, 1700, 1100}), layout::PlaceOverview(huge));
}

}  // namespace
