// The table of tilesets: their numbers and names, and which numbers a map
// may store.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Tilesets.h"

namespace {

TEST(Tilesets, NumbersRunFromZeroInTheOrderOfTheNames) {
    const std::vector<std::string> names = {"Normal", "Snow", "Desert", "Wasteland", "BD1", "BD2"};
    ASSERT_EQ(names.size(), kTilesets.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(static_cast<int>(i), kTilesets[i].id);
        EXPECT_EQ(names[i], TilesetName(kTilesets[i].id));
    }
    EXPECT_EQ(4, kTilesetBD1);
    EXPECT_EQ(5, kTilesetBD2);
}

TEST(Tilesets, OnlyTheTableNumbersAreTilesets) {
    for (int id : {-1, kTilesetCount, 255}) {
        EXPECT_FALSE(IsTileset(id)) << id;
        EXPECT_EQ(nullptr, TilesetName(id)) << id;
    }
    EXPECT_TRUE(IsTileset(0));
    EXPECT_TRUE(IsTileset(kTilesetCount - 1));
}

}  // namespace
