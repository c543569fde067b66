// The table of map formats: headers, extensions and the file dialogs' type
// lists.

#include <gtest/gtest.h>

#include <string>

#include "io/MapCodec.h"
#include "model/Element.h"
#include "model/MapFormats.h"

namespace {

TEST(MapFormats, EveryFormatRoundTripsThroughHeaderAndExtension) {
    // Walking the table itself means a row added to kMapFormats is checked here with no change to
    // the test.
    for (const MapFormat& format : kMapFormats) {
        EXPECT_EQ(MaptypeForHeader(format.header), format.type) << format.header;
        EXPECT_EQ(Element::HeaderToMaptype(format.header), format.type) << format.header;
        EXPECT_EQ(MaptypeForExtension(format.extension), format.type) << format.extension;
        EXPECT_EQ(io::HeaderForMaptype(format.type), std::string(format.header));
        EXPECT_EQ(std::string(format.header).size(), 9u);
        // Comparing addresses demands the table's own row, so two rows sharing a type would fail
        // here.
        EXPECT_EQ(&FormatForMaptype(format.type), &format);
    }
}

TEST(MapFormats, UnknownValuesFallBackAsTheFilesDo) {
    // Headers match by exact case, while the extension "BD2" below is found in capitals.
    EXPECT_EQ(MaptypeForHeader("bdsmap001"), kMapTypeUnknown);
    EXPECT_EQ(MaptypeForHeader(""), kMapTypeUnknown);
    EXPECT_EQ(MaptypeForExtension("BD2"), kMapTypeBD2);
    // An unlisted or empty extension gives the native type, not kMapTypeUnknown, so a name without
    // an extension still has a format to be saved in.
    EXPECT_EQ(MaptypeForExtension("txt"), kMapTypeNative);
    EXPECT_EQ(MaptypeForExtension(""), kMapTypeNative);
    for (int type : {static_cast<int>(kMapTypeUnknown), 0, 6, -1})
        EXPECT_EQ(FormatForMaptype(type).type, kMapTypeNative) << type;
}

// The open dialog names the BDDS format "v1"; the save dialog does not.
TEST(MapFormats, FileDialogTypeLists) {
    // Counting from zero, *.bdm, *.bd2 and *.bdd stand at 1 to 3 in both lists, but *.bds is 4
    // here and 0 when saving.
    EXPECT_EQ(OpenDialogWildcard(),
              "All Supported Map Files|*.bdm;*.bd2;*.bdd;*.bds|Brigadon Maps (*.bdm)|*.bdm|"
              "Brigadon 2 Maps (*.bd2)|*.bd2|Brigadon DS v1 Maps (*.bdd)|*.bdd|"
              "Brigadon Series Maps (*.bds)|*.bds");
    EXPECT_EQ(SaveDialogWildcard(),
              "Brigadon Series Maps (*.bds)|*.bds|Brigadon Maps (*.bdm)|*.bdm|"
              "Brigadon 2 Maps (*.bd2)|*.bd2|Brigadon DS Maps (*.bdd)|*.bdd");
}

}  // namespace
