// Bad input: any code, any coordinates, any size give the documented answer
// and never touch memory outside the grids (run these under the sanitizers).

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "MapFixture.h"

using fixture::MakeMap;

namespace {

// The list holds both ends of int, negatives and a run across the 16-bit limit (65532 to 65536),
// so a code that is narrowed or used as an index unchecked shows up. Three tests walk it; a value
// added here reaches all of them.
const int kCodes[] = {INT_MIN, INT_MIN + 1, -65535, -1,    0,     1,     2,       3,           16,
                      32,      39,          60,     167,   226,   299,   300,     350,         499,
                      500,     511,         899,    900,   904,   995,   1046,    1058,        1299,
                      1300,    65532,       65533,  65534, 65535, 65536, 1 << 30, INT_MAX - 1, INT_MAX};

// Mixes the int limits with values close to both edges. For size 5 the upper ones are 4, 5, 6, 7
// and 14. The int limits are there so that neighbour arithmetic such as x + 1 or x + 2 would
// overflow if done before a bounds check.
std::vector<int> Coordinates(int size) {
    return {INT_MIN,  INT_MIN + 1, -1000000, -9,       -3,       -2,      -1,          0,           1,
            size - 1, size,        size + 1, size + 2, size + 9, 1000000, INT_MAX - 2, INT_MAX - 1, INT_MAX};
}

// Uses comparisons only, so it is itself free of overflow at INT_MIN and INT_MAX.
bool Inside(const Map& map, int x, int y) { return x >= 0 && y >= 0 && x < map.GetWidth() && y < map.GetHeight(); }

// A small map with a bit of everything near its edges.
Map Sample() {
    // Each string is a row, which makes the map 5 wide and 4 high. The rectangles and coversAll
    // flags in UpdateDrawWithAnyRectangle rely on that size, so resizing the sample means
    // revisiting them.
    return MakeMap({
        "~~R.P",
        ",#=KP",
        "..|SP",
        "X.*.C",
    });
}

}  // namespace

class BadInput : public ModelTest {};

TEST_F(BadInput, GettersAnywhere) {
    const Map map = Sample();
    for (int x : Coordinates(map.GetWidth())) {
        for (int y : Coordinates(map.GetHeight())) {
            // Only pairs with both coordinates valid are skipped. Pairs such as (0, -1) stay in,
            // which catches a getter that checks one axis only.
            if (Inside(map, x, y)) continue;
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(map.GetBackground(x, y), 60);
            EXPECT_EQ(map.GetBackgroundDraw(x, y), 60);
            EXPECT_EQ(map.GetForeground(x, y), 65535);
            EXPECT_FALSE(map.IsPipeForDrawing(x, y));
        }
    }
}

TEST_F(BadInput, SettersOutsideTheMapChangeNothing) {
    const Map original = Sample();
    // The edits go to a copy, so the untouched original can serve as the reference for the whole
    // grids afterwards.
    Map map = original;
    for (int x : Coordinates(map.GetWidth())) {
        for (int y : Coordinates(map.GetHeight())) {
            if (Inside(map, x, y)) continue;
            SCOPED_TRACE(testing::Message() << x << "," << y);
            for (int code : {0, 60, 65535, INT_MIN}) {
                EXPECT_FALSE(map.SetBackground(x, y, Element(code), false));
                // 0, 60 and 65535 are codes the placement test below finds acceptable on open sea,
                // so a refusal here has to come from the position and not from the placement
                // rules.
                EXPECT_FALSE(map.SetBackground(x, y, Element(code), true));
                EXPECT_FALSE(map.SetForeground(x, y, Element(code)));
                EXPECT_FALSE(map.SetBackgroundDraw(x, y, Element(code)));
            }
            EXPECT_FALSE(map.UpdateDrawElement(x, y));
        }
    }
    // Comparing whole grids after all the calls also catches a write that returned false but
    // landed in some other cell.
    EXPECT_EQ(map.GetBackground(), original.GetBackground());
    EXPECT_EQ(map.GetBackgroundDraw(), original.GetBackgroundDraw());
    EXPECT_EQ(map.GetForeground(), original.GetForeground());
    EXPECT_FALSE(map.IsDirty());
}

TEST_F(BadInput, PlacementFarOutsideAnswersAsOpenSea) {
    // Far from the map every cell the rules look at is sea, so the answer at
    // extreme coordinates equals the answer at any other far cell.
    const Map map = Sample();
    for (int code : kCodes) {
        for (bool recheck : {false, true}) {
            // The reference is taken anew for each code and recheck value, since the answer may
            // depend on both.
            const bool reference = map.AllowPlacement(-100, -100, Element(code), recheck);
            for (int x : Coordinates(map.GetWidth())) {
                for (int y : Coordinates(map.GetHeight())) {
                    // One far coordinate is enough. On the 5 wide sample, x = -9 and x = 14 are
                    // far (14 > 13), while -3 and 7 are not.
                    const bool far = x < -8 || y < -8 || x > map.GetWidth() + 8 || y > map.GetHeight() + 8;
                    // Asked for near cells too, where the answer depends on the terrain and is not
                    // compared; there the call only has to stay within the grids.
                    const bool answer = map.AllowPlacement(x, y, Element(code), recheck);
                    if (far) {
                        EXPECT_EQ(answer, reference) << code << " at " << x << "," << y;
                    }
                }
            }
        }
    }
    // Open sea: a ship, a reef, a building, a single extra and pieces fit; a
    // shoal, a bridge, a tank, large icons and unknown codes do not.
    for (int code : {507, 30, 301, 900, 995, 940, 65535, 60, 0})
        EXPECT_TRUE(map.AllowPlacement(INT_MIN, INT_MAX, Element(code), true)) << code;
    // The corner is the opposite of the one used above, so between the two loops each axis is
    // tried at both int limits.
    for (int code : {39, 2, 32, 501, 904, 1046, 65534, -1, 1300, 226})
        EXPECT_FALSE(map.AllowPlacement(INT_MAX, INT_MIN, Element(code), true)) << code;
}

TEST_F(BadInput, AnyCodeOnEveryCell) {
    // Storing any code without the rules is allowed; deriving, judging and
    // reading around it stay inside the grids.
    for (int code : kCodes) {
        SCOPED_TRACE(code);
        Map map = Sample();
        for (int x = 0; x < map.GetWidth(); ++x) {
            for (int y = 0; y < map.GetHeight(); ++y) {
                map.AllowPlacement(x, y, Element(code), false);
                map.AllowPlacement(x, y, Element(code), true);
                map.SetForeground(x, y, Element(code));
                map.SetBackground(x, y, Element(code), true);
            }
        }
        Map forced = Sample();
        for (int x = 0; x < forced.GetWidth(); x += 2) {
            for (int y = 0; y < forced.GetHeight(); y += 2) {
                ASSERT_TRUE(forced.SetBackground(x, y, Element(code), false));
                // A cell holds two bytes: a wider code, which no tile has,
                // is kept as the code no tile has.
                EXPECT_EQ(forced.GetBackground(x, y), code >= 0 && code <= 65535 ? code : codes::kNoTile);
            }
        }
        for (int x = -1; x <= forced.GetWidth(); ++x)
            for (int y = -1; y <= forced.GetHeight(); ++y) {
                forced.IsPipeForDrawing(x, y);
                for (int other : {1, 3, 16, 39, 226, 1046, 507, 511}) forced.AllowPlacement(x, y, Element(other), true);
            }
        Map fresh = forced;
        fresh.UpdateDraw();
        EXPECT_EQ(forced.GetBackgroundDraw(), fresh.GetBackgroundDraw());
        EXPECT_TRUE(forced.Fill(Element(code)));
        forced.IsCompatibleElements(2);
        forced.IsCompatibleElements(4);
    }
}

TEST_F(BadInput, UpdateDrawWithAnyRectangle) {
    const Map reference = Sample();
    const struct {
        int x, y, w, h;
        bool coversAll;
        // clang-format off
    } cases[] = {
        {0, 0, INT_MAX, INT_MAX, true},
        {-5, -5, INT_MAX, INT_MAX, true},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, false},
        {INT_MIN, INT_MIN, -1, -1, false},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, false},
        {INT_MAX, 0, 1, 1, false},
        {0, 0, -1, 10, false},
        {0, 0, 10, INT_MIN, false},
        {2, 1, 0, 0, false},
        {-2, -2, 100, 100, true},
        {0, 0, 5, 4, true},
        {1, 1, 2, 2, false},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, false},
        {-1, -1, INT_MAX, INT_MAX, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        Map map = reference;
        // Poison the drawn grid, then refresh the rectangle.
        for (int x = 0; x < map.GetWidth(); ++x)
            for (int y = 0; y < map.GetHeight(); ++y) map.SetBackgroundDraw(x, y, Element(40007));
        EXPECT_TRUE(map.UpdateDraw(c.x, c.y, c.w, c.h));
        for (int x = 0; x < map.GetWidth(); ++x) {
            for (int y = 0; y < map.GetHeight(); ++y) {
                const long long x0 = c.x, y0 = c.y;
                const bool inRect = x >= x0 && x < x0 + c.w && y >= y0 && y < y0 + c.h;
                const int expected = inRect ? reference.GetBackgroundDraw(x, y).GetValue() : 40007;
                EXPECT_EQ(map.GetBackgroundDraw(x, y), expected) << x << "," << y;
            }
        }
        if (c.coversAll) {
            EXPECT_EQ(map.GetBackgroundDraw(), reference.GetBackgroundDraw());
        }
    }
}

TEST_F(BadInput, AnySize) {
    // 10001 is just above the largest accepted side. With both sides invalid the constructor falls
    // back to 30 x 20, hence 600 cells.
    for (int w : {INT_MIN, -1, 0, 10001, INT_MAX}) {
        for (int h : {INT_MIN, -1, 0, 10001, INT_MAX}) {
            const Map map(w, h);
            EXPECT_EQ(map.GetWidth(), 30);
            EXPECT_EQ(map.GetHeight(), 20);
            EXPECT_EQ(map.GetBackground().Cells().size(), 600u);
        }
    }
    // Broken default values never give a broken map.
    MapDefaults broken;
    broken.width = -4;
    broken.height = INT_MAX;
    {
        // The size 0 x 0 is refused, so the broken defaults come into play. Only the range 1 to
        // 10000 is required, not a particular replacement.
        const Map map(0, 0, broken);
        EXPECT_GE(map.GetWidth(), 1);
        EXPECT_LE(map.GetWidth(), 10000);
        EXPECT_GE(map.GetHeight(), 1);
        EXPECT_LE(map.GetHeight(), 10000);
        EXPECT_EQ(map.GetBackground().Cells().size(),
                  static_cast<std::size_t>(map.GetWidth()) * static_cast<std::size_t>(map.GetHeight()));
    }

    Map map(3, 2);
    for (int v : {INT_MIN, -1, 0, 10001, INT_MAX}) {
        // Unlike the constructor, the setters refuse a bad size and keep the current one instead
        // of falling back to a default.
        EXPECT_FALSE(map.SetWidth(v));
        EXPECT_FALSE(map.SetHeight(v));
        EXPECT_FALSE(map.SetSize(v, v));
    }
    EXPECT_EQ(map.GetWidth(), 3);
    EXPECT_EQ(map.GetHeight(), 2);
    EXPECT_EQ(map.GetForeground().Cells().size(), 6u);
}

TEST_F(BadInput, GridsOfNegativeSizeAreEmpty) {
    // The first entry must name std::pair, as the element type of the list is deduced from it; the
    // bare braces after it cannot supply one.
    for (const auto& [w, h] : {std::pair{-1, -1}, {-1, 5}, {5, -1}, {INT_MIN, INT_MIN}, {0, 7}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Grid grid(w, h, Element(codes::kRoad));
        // One bad side empties the grid: 5 x -1 holds no cells, and Contains must be false even
        // for an x from 0 to 4.
        EXPECT_TRUE(grid.Cells().empty());
        for (int x : {0, 1, 5, -1, INT_MAX})
            for (int y : {0, 1, 5, -1, INT_MAX}) EXPECT_FALSE(grid.Contains(x, y));
        grid.Resize(-3, -3, Element(codes::kPlains));
        EXPECT_TRUE(grid.Cells().empty());
        EXPECT_FALSE(grid.Contains(0, 0));
        // A map never takes such a grid.
        Map map(2, 2);
        EXPECT_FALSE(map.SetBackground(grid));
        EXPECT_FALSE(map.SetForeground(grid));
        EXPECT_FALSE(map.SetBackgroundDraw(grid));
    }
    Grid grid(2, 3, Element(5));
    // Here the grid starts with six cells, so the shrink has to drop real contents although the
    // new height is positive.
    grid.Resize(-1, 4, Element(codes::kPlains));
    EXPECT_TRUE(grid.Cells().empty());
    EXPECT_FALSE(grid.Contains(0, 0));
}

TEST_F(BadInput, ElementOperationsOnAnyCode) {
    for (int code : kCodes) {
        SCOPED_TRACE(code);
        Element e(code);
        // Results are dropped because these calls only have to return without undefined behaviour,
        // whatever the code.
        e.Simplify();
        e.IsSea();
        e.IsLand();
        e.IsRiver();
        e.IsRoad();
        e.IsPipe();
        e.GetBase();
        e.GetNext();
        e.GetArmy();
        e.GetSize();
        e.GetTopLeft();
        e.GetX();
        e.GetY(true);
        e.GetSpritesheet();
        e.Drawable();
        int dx = 0, dy = 0;
        e.GetLargeOffset(dx, dy);
        for (int off : {INT_MIN, -1, 0, 3, INT_MAX}) e.MakeFromLargeOffset(off, off);
        for (int type : {INT_MIN, 0, 2, 3, 4, 5, INT_MAX}) {
            e.IsCompatible(type);
            e.ConvertTo(type);
            Element::ConvertFrom(code, type);
        }
        for (int army : {INT_MIN, -1, 0, 4, 5, 6, INT_MAX}) {
            e.ChangeArmy(army, 0);
            // The one-argument form runs on a copy, so whatever it does to the element cannot
            // carry over to the next army.
            Element copy = e;
            copy.ChangeArmy(army);
        }
    }
    // Offsets that lead out of the int range leave the piece unchanged.
    EXPECT_EQ(Element(1058).MakeFromLargeOffset(INT_MAX, INT_MAX).GetValue(), 1058);
    // Covers the negative direction on a single axis, where the line above pushes both axes
    // upwards.
    EXPECT_EQ(Element(907).MakeFromLargeOffset(0, INT_MIN).GetValue(), 907);
}
