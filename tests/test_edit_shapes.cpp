// The drawing tools' decisions that do not depend on the pointer.

#include <gtest/gtest.h>

#include <vector>

#include "edit/Shapes.h"
#include "model/Map.h"
#include "model/TileCodes.h"

using edit::CellSet;
using edit::Point;
using P = edit::Point<int>;

TEST(Point, OrderedByXThenY) {
    const CellSet cells = {P(1, 0), P(0, 5), P(0, 1), P(1, -1)};
    const std::vector<P> order(cells.begin(), cells.end());
    EXPECT_EQ(order, (std::vector<P>{P(0, 1), P(0, 5), P(1, -1), P(1, 0)}));
    EXPECT_TRUE(P(2, 3) == P(2, 3));
    EXPECT_TRUE(P(2, 3) != P(3, 2));
}

TEST(Shapes, LargeExtrasOnlyWithThePencil) {
    for (edit::Tool mode : {edit::Tool::Line, edit::Tool::Square, edit::Tool::FilledSquare, edit::Tool::PaintBucket}) {
        EXPECT_TRUE(edit::RefusesTile(mode, Element(codes::kVolcano))) << static_cast<int>(mode);
        EXPECT_TRUE(edit::RefusesTile(mode, Element(940))) << static_cast<int>(mode);  // a piece is large too
        EXPECT_FALSE(edit::RefusesTile(mode, Element(codes::kBoulders))) << static_cast<int>(mode);
        EXPECT_FALSE(edit::RefusesTile(mode, Element(codes::kRoad))) << static_cast<int>(mode);
    }
    EXPECT_FALSE(edit::RefusesTile(edit::Tool::Pencil, Element(codes::kVolcano)));
    EXPECT_FALSE(edit::RefusesTile(edit::Tool::Selection, Element(codes::kVolcano)));
}

TEST(Shapes, CellBoundsOfAnOutline) {
    // Corners of the 4 x 3 rectangle with origin (2, 3), and a cell inside.
    const Rect bounds = edit::CellBounds(CellSet{P(2, 3), P(5, 3), P(2, 5), P(5, 5), P(3, 4)});
    EXPECT_EQ(bounds, (Rect{2, 3, 4, 3}));
    EXPECT_EQ(edit::CellBounds({P(7, 1)}), (Rect{7, 1, 1, 1}));
    // The column with the highest row is not the first one.
    EXPECT_EQ(edit::CellBounds({P(0, 4), P(1, 9), P(3, 2)}), (Rect{0, 2, 4, 8}));
}

// What the styled cursor marks as refused: the pencil where the map refuses
// the tile, any other tool only a tile it refuses everywhere.
TEST(Shapes, RefusedPlacementsAsTheCursorShowsThem) {
    Map map(4, 4);
    map.Fill(Element(codes::kSea));
    map.SetBackground(0, 0, Element(codes::kPlains), true);
    const Element tank(codes::kLightTank);
    const Element boat(codes::kGunboat);
    EXPECT_TRUE(edit::RefusesPlacement(map, edit::Tool::Pencil, tank, 2, 2)) << "a tank on the sea";
    EXPECT_FALSE(edit::RefusesPlacement(map, edit::Tool::Pencil, tank, 0, 0));
    EXPECT_FALSE(edit::RefusesPlacement(map, edit::Tool::Pencil, boat, 2, 2));
    EXPECT_TRUE(edit::RefusesPlacement(map, edit::Tool::Pencil, boat, 0, 0));
    for (edit::Tool tool : {edit::Tool::Line, edit::Tool::PaintBucket, edit::Tool::Selection}) {
        EXPECT_FALSE(edit::RefusesPlacement(map, tool, tank, 2, 2)) << static_cast<int>(tool);
        EXPECT_EQ(tool != edit::Tool::Selection, edit::RefusesPlacement(map, tool, Element(codes::kVolcano), 0, 0))
            << static_cast<int>(tool);
    }
}

// The status bar's words for a cell: what lies there, and why the cursor
// marks the chosen tile refused, exactly where it does.
TEST(Shapes, TheCellAndTheRefusalInWords) {
    Map map(4, 4);
    map.Fill(Element(codes::kSea));
    map.SetBackground(0, 0, Element(codes::kPlains), true);
    map.SetForeground(0, 0, Element(codes::kLightTank));
    EXPECT_EQ("Sea", edit::CellDescription(map, 2, 2));
    EXPECT_EQ("Vantor tank on Plains", edit::CellDescription(map, 0, 0));
    EXPECT_EQ("", edit::CellDescription(map, 4, 0)) << "outside the map";
    EXPECT_EQ("", edit::CellDescription(map, -1, 2));

    const Element tank(codes::kLightTank);
    EXPECT_EQ("A tank cannot stand on sea", edit::WhyRefusesPlacement(map, edit::Tool::Pencil, tank, 2, 2));
    EXPECT_EQ("This tile can only be placed with the pencil",
              edit::WhyRefusesPlacement(map, edit::Tool::Line, Element(codes::kVolcano), 0, 0));
    // The status bar joins the two.
    EXPECT_EQ("Sea - A tank cannot stand on sea", edit::PointerCellText(map, edit::Tool::Pencil, tank, 2, 2));
    EXPECT_EQ("Vantor tank on Plains", edit::PointerCellText(map, edit::Tool::Pencil, tank, 0, 0));
    EXPECT_EQ("", edit::PointerCellText(map, edit::Tool::Pencil, tank, 4, 0)) << "outside the map";
    for (edit::Tool tool : {edit::Tool::Pencil, edit::Tool::Line, edit::Tool::Selection}) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                for (const Element tile : {tank, Element(codes::kGunboat), Element(codes::kVolcano)}) {
                    EXPECT_EQ(edit::RefusesPlacement(map, tool, tile, x, y),
                              !edit::WhyRefusesPlacement(map, tool, tile, x, y).empty())
                        << static_cast<int>(tool) << " " << x << "," << y << " " << tile.GetValue();
                }
            }
        }
    }
}
