// The territory over a picture of the map: the first army's tint, the
// hatching of contested cells in both armies' colours, the mark of an
// unreachable property, and pixels off the map or on unwalkable cells left
// alone, at several cell sizes and from any corner of the picture.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "MapFixture.h"
#include "analysis/Territory.h"

namespace {

constexpr std::uint32_t kGround = 0xFF808080u;

// A picture of `width` x `height` pixels of plain grey with the territory over it.
std::vector<std::uint32_t> Tinted(const analysis::Balance& balance, long long x0, long long y0, int width, int height,
                                  int cell) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kGround);
    analysis::TintTerritory(balance, x0, y0, width, height, cell, pixels.data(), width);
    return pixels;
}

// The distinct colours of the pixels of one cell of a picture starting at the map's corner.
std::set<std::uint32_t> ColoursOfCell(const std::vector<std::uint32_t>& pixels, int width, int cell, int cx, int cy) {
    std::set<std::uint32_t> colours;
    for (int y = cy * cell; y < (cy + 1) * cell; ++y)
        for (int x = cx * cell; x < (cx + 1) * cell; ++x)
            colours.insert(
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]);
    return colours;
}

// Which of the two armies' colours a pixel leans to: 0, 1, or -1 for neither.
int Leans(std::uint32_t pixel) {
    const int r = static_cast<int>((pixel >> 16) & 0xFF);
    const int b = static_cast<int>(pixel & 0xFF);
    if (r > b + 20) return 0;  // Vantor's vermilion
    if (b > r + 20) return 1;  // Caldrus's blue
    return -1;
}

TEST(Territory, TintsHatchesAndMarks) {
    // Vantor first at x 0..1, contested at 2, Caldrus at 3..4, sea at 5, a
    // city no one reaches at 6.
    const Map map = fixture::MakeMap({"0#N#1.N"}, {{'N', codes::Building(codes::kCity, codes::kNeutral)}});
    const std::optional<analysis::Balance> balance = analysis::ComputeBalance(map);
    ASSERT_TRUE(balance);
    for (const int cell : {4, 16, 64}) {
        SCOPED_TRACE(cell);
        const int width = 8 * cell;  // one cell beyond the map
        const std::vector<std::uint32_t> pixels = Tinted(*balance, 0, 0, width, cell, cell);
        for (const int cx : {0, 1, 3, 4}) {
            const std::set<std::uint32_t> colours = ColoursOfCell(pixels, width, cell, cx, 0);
            ASSERT_EQ(colours.size(), 1u) << "cell " << cx << " is tinted evenly";
            EXPECT_EQ(Leans(*colours.begin()), cx < 2 ? 0 : 1) << "cell " << cx;
        }
        std::set<int> sides;
        for (const std::uint32_t pixel : ColoursOfCell(pixels, width, cell, 2, 0)) sides.insert(Leans(pixel));
        EXPECT_EQ(sides, (std::set<int>{0, 1})) << "the contested cell shows both armies";
        EXPECT_EQ(ColoursOfCell(pixels, width, cell, 5, 0), std::set<std::uint32_t>{kGround}) << "sea";
        const std::set<std::uint32_t> mark = ColoursOfCell(pixels, width, cell, 6, 0);
        ASSERT_FALSE(mark.empty());
        EXPECT_GT((*mark.rbegin() >> 16) & 0xFF, 0xC0u) << "the unreachable city is crossed out in red";
        if (cell >= 16) {
            EXPECT_TRUE(mark.count(kGround)) << "a cross, not a red square";
        }
        EXPECT_EQ(ColoursOfCell(pixels, width, cell, 7, 0), std::set<std::uint32_t>{kGround}) << "off the map";
    }
}

TEST(Territory, APartOfThePictureIsThePartOfTheWhole) {
    const Map map =
        fixture::MakeMap({"0#N#1", "##.##", "#N#N#"}, {{'N', codes::Building(codes::kCity, codes::kNeutral)}});
    const std::optional<analysis::Balance> balance = analysis::ComputeBalance(map);
    ASSERT_TRUE(balance);
    const int cell = 16;
    const int width = 6 * cell;
    const int height = 4 * cell;
    // From a corner above and left of the map, so that the map starts inside.
    const std::vector<std::uint32_t> whole = Tinted(*balance, -cell, -cell, width, height, cell);
    const std::vector<std::uint32_t> part = Tinted(*balance, 21, 13, 40, 30, cell);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(part[static_cast<std::size_t>(y * 40 + x)],
                      whole[static_cast<std::size_t>((y + 13 + cell) * width + x + 21 + cell)])
                << x << ", " << y;
    EXPECT_EQ(whole[0], kGround) << "above and left of the map";
}

TEST(Territory, NothingWithoutTheSteps) {
    analysis::Balance none;
    const std::vector<std::uint32_t> pixels = Tinted(none, 0, 0, 8, 8, 4);
    EXPECT_EQ(std::set<std::uint32_t>(pixels.begin(), pixels.end()), std::set<std::uint32_t>{kGround});
}

}  // namespace

namespace {

TEST(Territory, TheCellsWhoseTintChanged) {
    const std::map<char, int> city = {{'N', codes::Building(codes::kCity, codes::kNeutral)}};
    const Map before = fixture::MakeMap({"0#####1", "#######", "N#.####"}, city);
    Map after = before;
    // A wall of sea on Caldrus's side moves the border; the lone city far
    // west keeps its owner.
    after.SetBackground(4, 0, Element(codes::kSea), false);
    after.SetBackground(4, 1, Element(codes::kSea), false);
    const auto a = analysis::ComputeBalance(before);
    const auto b = analysis::ComputeBalance(after);
    ASSERT_TRUE(a && b);
    const Rect all{0, 0, 7, 3};
    EXPECT_TRUE(analysis::ChangedTerritory(*a, *a, all).Empty());
    const Rect changed = analysis::ChangedTerritory(*a, *b, all);
    EXPECT_FALSE(changed.Empty());
    EXPECT_GE(changed.x, 3) << "the west keeps its tint";
    EXPECT_TRUE(changed.Contains(4, 0)) << "the new sea is nobody's";
    // Only the part asked about, and everything against a race of another map.
    EXPECT_TRUE(analysis::ChangedTerritory(*a, *b, Rect{0, 0, 3, 3}).Empty());
    const auto other = analysis::ComputeBalance(fixture::MakeMap({"0#1"}));
    ASSERT_TRUE(other);
    EXPECT_EQ(all, analysis::ChangedTerritory(*a, *other, all));
}

}  // namespace
