// What an export in a legacy format tells beside the writer's questions:
// the cells the crop leaves out and the tileset the format does not keep.

#include <gtest/gtest.h>

#include <string>

#include "io/ExportNotes.h"
#include "model/Map.h"
#include "model/TileCodes.h"

namespace {

TEST(ExportNotes, NameWhatTheCropLeavesOut) {
    struct Case {
        int width, height, maptype;
        std::string want;
    };
    // clang-format off
    const Case cases[] = {
        {40, 25, kMapTypeBD1, "Only the top-left 30 x 20 cells of the 40 x 25 map are written; left out: columns 31 to "
                              "40 and rows 21 to 25."},
        {31, 20, kMapTypeBD2, "Only the top-left 30 x 20 cells of the 31 x 20 map are written; left out: column 31."},
        {30, 22, kMapTypeBDDS, "Only the top-left 30 x 20 cells of the 30 x 22 map are written; left out: rows 21 to 22."},
        {30, 20, kMapTypeBD1, ""},
        {29, 40, kMapTypeBD1, ""},  // refused, not cropped
        {40, 25, kMapTypeNative, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Map map(c.width, c.height);
        EXPECT_EQ(c.want, io::CropNote(map, c.maptype)) << c.width << " x " << c.height;
    }
}

TEST(ExportNotes, NameTheTilesetTheFormatDoesNotKeep) {
    Map map(30, 20);
    map.SetTileset(1);  // Snow
    EXPECT_EQ("The BD1 format holds no tileset: the file opens with the BD1 tileset instead of Snow.",
              io::TilesetNote(map, kMapTypeBD1));
    EXPECT_EQ("The BD2 format holds no tileset: the file opens with the BD2 tileset instead of Snow.",
              io::TilesetNote(map, kMapTypeBD2));
    EXPECT_EQ("", io::TilesetNote(map, kMapTypeBDDS)) << "this format keeps it";
    EXPECT_EQ("", io::TilesetNote(map, kMapTypeNative));
    map.SetTileset(4);
    EXPECT_EQ("", io::TilesetNote(map, kMapTypeBD1)) << "the same tileset";
}

}  // namespace
