// bdsmap thumbnail end to end: the previews are compared pixel by pixel
// with the full-size picture that bdsmap render writes.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BdsmapFixture.h"
#include "codec_helpers.h"
#include "io/MapFile.h"
#include "model/Preferences.h"

namespace fs = std::filesystem;

namespace {

// Checks the thumbnail command by running the bdsmap program on small drawn maps and reading back
// the PNG files it writes. A test saves a map, has the render command draw the full-size picture,
// then compares the thumbnail with it through integer coordinate arithmetic, so a pixel must match
// exactly. Shrinking, enlarging by a whole factor, extreme proportions and failing runs have a
// test each. The decoded pictures live in memory, which lets the runs of one test reuse the same
// output path.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    // Packs the pixel as 0xRRGGBB so that one comparison covers all three channels. In a picture
    // 48 wide, (2, 1) starts at byte 3 * (1 * 48 + 2) = 150. The coordinates are not checked, so
    // callers stay within width and height.
    std::uint32_t At(int x, int y) const {
        const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
        return (std::uint32_t{rgb[i]} << 16) | (std::uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
    }
};

bool ReadPng(const std::string& path, Picture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The format must be chosen before the buffer is sized, because PNG_IMAGE_SIZE depends on it:
    // 48 x 32 pixels in RGB take 4608 bytes. The row stride of 0 below means rows without padding,
    // which At relies on.
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

class ThumbnailTest : public BdsmapFixture {
protected:
    std::string Save(const std::string& name, const Map& map) const {
        // The helpers return values, so they can only use EXPECT; ASSERT needs a function
        // returning void. A failure here is recorded and the test carries on.
        EXPECT_EQ(io::SaveMapFile(map, Path(name)), io::Outcome::kSuccess);
        return Path(name);
    }

    // The full-size picture of a map file.
    Picture Full(const std::string& map) const {
        Picture full;
        EXPECT_EQ(Bdsmap({"render", map, Path("full.png")}).status, 0);
        EXPECT_TRUE(ReadPng(Path("full.png"), full));
        return full;
    }

    Picture Thumbnail(const std::string& map, int size) const {
        Picture thumb;
        const ToolRun run = Bdsmap({"thumbnail", "-s", std::to_string(size), map, Path("thumb.png")});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(ReadPng(Path("thumb.png"), thumb));
        return thumb;
    }
};

// Coasts (sea-edge overlays), buildings reaching into the cell above, units
// on them and beside them.
Map MixedMap() {
    // Both drawings must be 12 x 8. Units stand on a city (5, 1), the HQ (2, 2) and a road (4, 4),
    // and beside a port (8, 3) and a city (9, 5).
    return codec_test::DrawMap(
        {
            "~~~~~~~~~~~~",
            "~..==C..MM.~",
            "~.H.=.c.FF.~",
            "~...=..P~~.~",
            "~rrr=...~~.~",
            "~..r====..C~",
            "~..rFF..MM.~",
            "~~~~~~~~~~~~",
        },
        {
            "............",
            ".....i......",
            "..i.....a...",
            "........b...",
            "....t.......",
            ".........i..",
            "............",
            "........b...",
        });
}

}  // namespace

TEST_F(ThumbnailTest, LargeMapsAreSampledFromTheFullPicture) {
    // 12 x 8 cells are 192 x 128 pixels; each output pixel shows the full
    // picture's pixel at the top-left of its span.
    const std::string map = Save("mixed.bds", MixedMap());
    const Picture full = Full(map);
    ASSERT_EQ(full.width, 192);
    struct Case {
        int size, width, height;
    };
    // The longer side becomes the given size and the other is rounded down: for 100, 128 * 100 /
    // 192 gives 66. The sizes all differ, so a picture left by the previous case would fail the
    // checks below.
    for (const Case& c : {Case{100, 100, 66}, Case{64, 64, 42}, Case{191, 191, 127}, Case{7, 7, 4}}) {
        const Picture thumb = Thumbnail(map, c.size);
        ASSERT_EQ(thumb.width, c.width) << "size " << c.size;
        ASSERT_EQ(thumb.height, c.height) << "size " << c.size;
        // Integer division picks the source pixel: at size 100, column 99 reads 99 * 192 / 100 =
        // 190. At size 191 each column reads its own number and source column 191 is never shown.
        for (int y = 0; y < thumb.height; ++y)
            for (int x = 0; x < thumb.width; ++x)
                ASSERT_EQ(thumb.At(x, y), full.At(x * full.width / thumb.width, y * full.height / thumb.height))
                    << "size " << c.size << " at " << x << "," << y;
    }
}

TEST_F(ThumbnailTest, SmallMapsAreEnlargedByAWholeFactor) {
    const std::string map = Save("small.bds", codec_test::DrawMap({"~.C", "=H."}, {"...", ".i."}));
    const Picture full = Full(map);  // 48 x 32
    struct Case {
        // Empty means no -s option, which leaves the program to its default size.
        std::vector<std::string> size;
        int factor;
    };
    // the default size is 256: five times 48 fits, six times does not
    const std::vector<Case> cases = {{{}, 5}, {{"-s", "48"}, 1}, {{"-s", "100"}, 2}};
    for (const Case& c : cases) {
        std::vector<std::string> args = {"thumbnail"};
        args.insert(args.end(), c.size.begin(), c.size.end());
        args.insert(args.end(), {map, Path("thumb.png")});
        ASSERT_EQ(Bdsmap(args).status, 0);
        Picture shown;
        ASSERT_TRUE(ReadPng(Path("thumb.png"), shown));
        ASSERT_EQ(shown.width, 48 * c.factor) << "factor " << c.factor;
        ASSERT_EQ(shown.height, 32 * c.factor) << "factor " << c.factor;
        // With factor 5, columns 10 to 14 must all repeat source column 2, so any smoothing
        // between neighbours fails.
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                ASSERT_EQ(shown.At(x, y), full.At(x / c.factor, y / c.factor)) << "factor " << c.factor;
    }
}

TEST_F(ThumbnailTest, ThinMapsKeepAtLeastOnePixel) {
    // 1 x 40 cells: 16 x 640 pixels fitted into 8 x 8
    std::vector<std::string> rows(40, ".");
    // Scaled in proportion, the width would be 16 * 8 / 640, which rounds down to 0; it has to be
    // raised to 1.
    const Picture thumb = Thumbnail(Save("thin.bds", codec_test::DrawMap(rows)), 8);
    EXPECT_EQ(thumb.width, 1);
    EXPECT_EQ(thumb.height, 8);
}

TEST_F(ThumbnailTest, FailuresWriteNothing) {
    const std::string map = Save("m.bds", MixedMap());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // program runs.
    std::ofstream(Path("kept.png")) << "old";
    std::string damaged = Path("damaged.bds");
    {
        std::ifstream in(map, std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        std::ofstream(damaged, std::ios::binary) << bytes.substr(0, 100);
    }
    std::ofstream(Path("text.bds")) << "not a map";
    struct Case {
        std::vector<std::string> args;
        // 1 is expected when the map cannot be read, 2 when the arguments are wrong; 0 and 4097
        // count as wrong arguments.
        int status;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {{"thumbnail", damaged, Path("kept.png")}, 1},
        {{"thumbnail", Path("text.bds"), Path("kept.png")}, 1},
        {{"thumbnail", Path("missing.bds"), Path("kept.png")}, 1},
        {{"thumbnail", "-s", "0", map, Path("kept.png")}, 2},
        {{"thumbnail", "-s", "4097", map, Path("kept.png")}, 2},
        {{"thumbnail", "-s", "abc", map, Path("kept.png")}, 2},
        {{"thumbnail", map}, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ToolRun run = Bdsmap(c.args);
        EXPECT_EQ(run.status, c.status) << c.args[1];
        EXPECT_FALSE(run.err.empty()) << c.args[1];
        // Comparing the old text catches a run that truncates or replaces the output before it
        // fails.
        EXPECT_EQ(ReadText(Path("kept.png")), "old") << c.args[1];
    }
    // a failed thumbnail leaves no file behind either
    EXPECT_EQ(Bdsmap({"thumbnail", damaged, Path("new.png")}).status, 1);
    EXPECT_FALSE(fs::exists(Path("new.png")));
}
