// The picture formats: the table of their extensions, the format a file
// name asks for, and the largest pictures each holds.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "render/Screenshot.h"

namespace {

TEST(Screenshot, EachFormatHasItsOwnExtension) {
    std::set<std::string> extensions;
    for (const render::PictureFormat& row : render::kPictureFormats) {
        EXPECT_TRUE(extensions.insert(row.extension).second) << row.extension;
        EXPECT_EQ(row.format, render::FormatForExtension(row.extension));
        EXPECT_STREQ(row.extension, render::ExtensionOf(row.format));
    }
    EXPECT_EQ(render::ImageFormat::kJpeg, render::FormatForExtension("JPG"));
    EXPECT_FALSE(render::FormatForExtension("jpeg"));
    EXPECT_FALSE(render::FormatForExtension(""));
}

TEST(Screenshot, FormatFollowsTheExtensionInAnyCase) {
    using render::ImageFormat;
    struct Case {
        const char* name;
        ImageFormat format;
    };
    // clang-format off
    const Case cases[] = {
        {"map.png", ImageFormat::kPng},      {"map.PNG", ImageFormat::kPng},
        {"map.bmp", ImageFormat::kBmp},      {"MAP.BMP", ImageFormat::kBmp},
        {"map.Jpg", ImageFormat::kJpeg},     {"map.jpeg", ImageFormat::kPng},
        {"map.xPm", ImageFormat::kXpm},      {"map.ICO", ImageFormat::kIco},
        {"map", ImageFormat::kPng},          {"map.gif", ImageFormat::kPng},
        {"dir.bmp/map", ImageFormat::kPng},  {"/tmp/a.b/map.ico", ImageFormat::kIco},
        {".ico", ImageFormat::kPng},         {"map.", ImageFormat::kPng},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(render::FormatFromFileName(c.name), c.format) << c.name;
}

TEST(Screenshot, IconWriterTakesAtMost255By127) {
    using render::ImageFormat;
    EXPECT_TRUE(render::FormatAcceptsSize(ImageFormat::kIco, 255, 127));
    EXPECT_TRUE(render::FormatAcceptsSize(ImageFormat::kIco, 240, 112));  // a 15 x 7 map
    EXPECT_FALSE(render::FormatAcceptsSize(ImageFormat::kIco, 256, 127));
    EXPECT_FALSE(render::FormatAcceptsSize(ImageFormat::kIco, 255, 128));
    EXPECT_FALSE(render::FormatAcceptsSize(ImageFormat::kIco, 480, 320));
    EXPECT_TRUE(render::FormatAcceptsSize(ImageFormat::kPng, 4080, 4080));
    EXPECT_FALSE(render::FormatAcceptsSize(ImageFormat::kPng, 0, 16));
}

}  // namespace
