// The right-button pick and the wheel's army change.

#include <gtest/gtest.h>

#include <string>

#include "edit/Palette.h"
#include "edit/Picking.h"
#include "model/Map.h"

using edit::PaletteChoice;

namespace {

struct WheelCase {
    int tile;
    int rotation;
    int page;  // -1: nothing changes
    int result;
};

class WheelTable : public ::testing::TestWithParam<WheelCase> {};

TEST_P(WheelTable, Army) {
    const WheelCase& c = GetParam();
    const std::optional<PaletteChoice> choice = edit::WheelArmy(Element(c.tile), c.rotation);
    if (c.page < 0) {
        EXPECT_FALSE(choice.has_value());
        return;
    }
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->page, c.page);
    EXPECT_EQ(choice->tile, c.result);
}

INSTANTIATE_TEST_SUITE_P(Picking, WheelTable,
                         ::testing::Values(
                             // An HQ skips neutral.
                             WheelCase{300, -120, edit::kPageTerrain, 310},
                             WheelCase{300, 120, edit::kPageTerrain, 340}, WheelCase{340, -1, edit::kPageTerrain, 300},
                             WheelCase{320, 1, edit::kPageTerrain, 310},
                             // Other buildings wrap through neutral.
                             WheelCase{301, 1, edit::kPageTerrain, 351}, WheelCase{351, -1, edit::kPageTerrain, 301},
                             WheelCase{346, -1, edit::kPageTerrain, 356}, WheelCase{312, -5, edit::kPageTerrain, 322},
                             // Units wrap between armies 0 and 4.
                             WheelCase{525, 1, edit::kPageUnit, 685}, WheelCase{685, -1, edit::kPageUnit, 525},
                             WheelCase{540, -1, edit::kPageUnit, 580}, WheelCase{580, 1, edit::kPageUnit, 540},
                             // Nothing for the missile silo, terrain, extras, no unit, the eraser,
                             // and a wheel event without rotation.
                             WheelCase{350, 1, -1, 0}, WheelCase{1, 1, -1, 0}, WheelCase{904, -1, -1, 0},
                             WheelCase{65535, 1, -1, 0}, WheelCase{65534, -1, -1, 0}, WheelCase{300, 0, -1, 0}),
                         [](const ::testing::TestParamInfo<WheelCase>& testInfo) {
                             const int r = testInfo.param.rotation;
                             return "Tile" + std::to_string(testInfo.param.tile) +
                                    (r < 0   ? "Minus"
                                     : r > 0 ? "Plus"
                                             : "Still") +
                                    (r != 0 ? std::to_string(r < 0 ? -r : r) : std::string());
                         });

TEST(Picking, RightButtonPick) {
    Map map(4, 2);
    map.SetBackground(0, 0, Element(codes::kRoad), false);
    map.SetBackground(1, 0, Element(312), false);
    map.SetBackground(2, 0, Element(907), false);
    map.SetBackground(3, 0, Element(5000), false);  // a code of no family, as a file may hold it
    map.SetForeground(0, 0, Element(codes::kRifleman));
    map.SetBackground(0, 1, Element(codes::kPlains), false);

    struct Case {
        int x, y, current;
        std::optional<PaletteChoice> want;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 90, PaletteChoice{edit::kPageTerrain, Element(codes::kRoad)}},     // terrain, not the unit
        {1, 0, 301, PaletteChoice{edit::kPageTerrain, Element(312)}},  // a building
        {2, 0, 0, PaletteChoice{edit::kPageExtra, Element(907)}},      // a piece goes to the extras
        {3, 0, 0, std::nullopt},
        {0, 0, 520, PaletteChoice{edit::kPageUnit, Element(codes::kRifleman)}},     // a unit picks the unit
        {0, 1, 65535, PaletteChoice{edit::kPageUnit, Element(codes::kNoUnit)}}, // no unit under the pointer
        {0, 0, 65534, PaletteChoice{edit::kPageUnit, Element(codes::kRifleman)}},   // the eraser current
        {9, 9, 0, PaletteChoice{edit::kPageTerrain, Element(codes::kSea)}},     // off the map: open sea
        {9, 9, 500, PaletteChoice{edit::kPageUnit, Element(codes::kNoUnit)}},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(edit::PickTile(map, c.x, c.y, Element(c.current)), c.want)
            << c.x << ", " << c.y << " with " << c.current;
    }
}

}  // namespace

// The pages a pick names are the palette's pages in the notebook's order.
TEST(Picking, ThePagesOfAPickAreThePalettesPages) {
    EXPECT_EQ(static_cast<int>(edit::PaletteKind::kTerrain), edit::kPageTerrain);
    EXPECT_EQ(static_cast<int>(edit::PaletteKind::kUnits), edit::kPageUnit);
    EXPECT_EQ(static_cast<int>(edit::PaletteKind::kExtras), edit::kPageExtra);
    EXPECT_EQ(edit::kPageUnit, edit::PickTile(Map(2, 2), 0, 0, Element(codes::kEraser))->page);
}
