// The extension and the stem of a file name, which choose the map and the
// picture formats.

#include <gtest/gtest.h>

#include "model/FileName.h"

namespace {

TEST(FileName, ExtensionAndStemOfTheLastComponent) {
    struct Case {
        const char* path;
        const char* extension;
        const char* stem;
    };
    // clang-format off
    const Case cases[] = {
        {"map.bds", "bds", "map"},           {"MAP.BDM", "bdm", "MAP"},
        {"/tmp/a.b/map.Bd2", "bd2", "map"},  {"dir.png/map", "", "map"},
        {"map", "", "map"},                  {".bdd", "", ".bdd"},
        {"map.", "", "map"},                 {"a.tar.gz", "gz", "a.tar"},
        {"", "", ""},                        {"dir/", "", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(c.extension, FileExtension(c.path)) << c.path;
        EXPECT_EQ(c.stem, FileStem(c.path)) << c.path;
    }
}

}  // namespace
