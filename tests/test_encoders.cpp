// The streaming image encoders on their own: each format's layout from its
// first bytes, the row order each asks for, and the pixels of a BMP.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "TempDir.h"
#include "image/Encoders.h"
#include "render/Screenshot.h"

namespace {

using render::ImageFormat;

// A 3 x 2 picture: red, green, blue over white, black, grey.
const std::uint32_t kTop[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
const std::uint32_t kBottom[3] = {0xFFFFFFFFu, 0xFF000000u, 0xFF808080u};

// The file the encoder of `format` writes for the picture.
std::string Encode(ImageFormat format, const std::string& path, bool& bottomUp) {
    io::SafeFile file;
    if (file.Open(path) != io::Outcome::kSuccess) return "";
    const auto encoder = image::MakeEncoder(format, file, "tiny");
    if (!encoder) return "";
    bottomUp = encoder->BottomUp();
    std::vector<std::uint32_t> colours(kTop, kTop + 3);
    colours.insert(colours.end(), kBottom, kBottom + 3);
    std::sort(colours.begin(), colours.end());
    if (!encoder->Begin(3, 2, colours, false)) return "";
    if (!encoder->Row(bottomUp ? kBottom : kTop) || !encoder->Row(bottomUp ? kTop : kBottom)) return "";
    if (!encoder->Finish() || file.Commit() != io::Outcome::kSuccess) return "";
    return ReadText(path);
}

TEST(Encoders, EachFormatWritesItsOwnLayout) {
    TempDir dir;
    for (const render::PictureFormat& row : render::kPictureFormats) {
        bool bottomUp = false;
        const std::string bytes = Encode(row.format, dir / (std::string("tiny.") + row.extension), bottomUp);
        ASSERT_FALSE(bytes.empty()) << row.extension;
        switch (row.format) {
            case ImageFormat::kPng:
                EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), bytes.substr(0, 8));
                EXPECT_FALSE(bottomUp);
                break;
            case ImageFormat::kBmp:
                EXPECT_EQ("BM", bytes.substr(0, 2));
                EXPECT_EQ(54u + 2 * 12, bytes.size()) << "rows of 9 bytes padded to 12";
                EXPECT_TRUE(bottomUp);
                break;
            case ImageFormat::kJpeg:
                EXPECT_EQ("\xFF\xD8", bytes.substr(0, 2));
                EXPECT_EQ("\xFF\xD9", bytes.substr(bytes.size() - 2));
                EXPECT_FALSE(bottomUp);
                break;
            case ImageFormat::kXpm:
                EXPECT_EQ("/* XPM */", bytes.substr(0, 9));
                EXPECT_NE(std::string::npos, bytes.find("tiny")) << "the picture's name names its array";
                EXPECT_FALSE(bottomUp);
                break;
            case ImageFormat::kIco:
                EXPECT_EQ(std::string("\0\0\1\0", 4), bytes.substr(0, 4));
                EXPECT_TRUE(bottomUp);
                break;
        }
    }
}

TEST(Encoders, BmpRowsAreStoredBottomUpAsBlueGreenRed) {
    TempDir dir;
    bool bottomUp = false;
    const std::string bytes = Encode(ImageFormat::kBmp, dir / "tiny.bmp", bottomUp);
    ASSERT_EQ(54u + 2 * 12, bytes.size());
    auto pixel = [&](int fileRow, int x) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + 54 + 12 * fileRow + 3 * x);
        return 0xFF000000u | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    };
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(kBottom[x], pixel(0, x)) << x;
        EXPECT_EQ(kTop[x], pixel(1, x)) << x;
    }
}

}  // namespace
