// The drawing tools' decisions that do not depend on the pointer.

#include <gtest/gtest.h>

#include <vector>

#include "edit/Shapes.h"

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
