// The screenshot writer: pictures drawn band by band equal the compositor's
// whole picture, every size and format decodes to the right pixels, an
// existing file survives every failure byte for byte, cancelling leaves it
// too, and a 2000 x 2000 map is written at full size within bounded memory.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <png.h>

#include "TempDir.h"
#include "image/ScreenshotWriter.h"
#include "model/Map.h"
#include "render/Compositor.h"

namespace fs = std::filesystem;
using image::ScreenshotOutcome;
using render::Image;

namespace {

// Runs `body` in a child process; its exit status, or -1. `peakKb` gets
// the child's peak resident memory.
template <class Body>
int InChild(Body body, long* peakKb = nullptr) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (peakKb) *peakKb = usage.ru_maxrss;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr int kCouldNotDropPrivileges = 99;

// A small map with everything that reaches across cells: tall buildings
// and mountains (one in the top row), units under tall pictures, open sea
// with shore overlays on every side, roads and rivers.
Map BusyMap(int w, int h, int tileset = 0) {
    Map map(w, h);
    map.SetTileset(tileset);
    Grid back = map.GetBackground();
    Grid units = map.GetForeground();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            int code = ((x / 2 + y / 3) % 3 == 0) ? 60 : 0;
            if (code == 0 && x % 5 == 0) code = 1;
            if (code == 0 && y % 4 == 0) code = 3;
            if (code == 0 && (x * 7 + y * 3) % 11 == 0) code = 150;
            if (code == 0 && (x + y) % 6 == 0) code = 301 + 10 * (x % 6);
            back.At(x, y) = Element(code);
            if ((x + 2 * y) % 3 == 0) units.At(x, y) = Element(500 + 40 * (x % 5) + (y % 13));
        }
    back.At(1, 0) = Element(150);
    back.At(2, 0) = Element(311);
    map.SetBackground(back);
    map.SetForeground(units);
    return map;
}

// A decoded PNG as 0xFFRRGGBB pixels, with its colour type.
struct Decoded {
    Image image;
    int colorType = -1;
};

bool DecodePng(const std::string& path, Decoded& out, int maxRows = -1,
               const std::function<void(int y, const std::vector<std::uint8_t>& rgb)>& onRow = {}) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    std::vector<std::uint8_t> row;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    const int w = static_cast<int>(png_get_image_width(png, info));
    const int h = static_cast<int>(png_get_image_height(png, info));
    out.colorType = png_get_color_type(png, info);
    png_set_expand(png);  // palette to RGB
    png_read_update_info(png, info);
    row.resize(png_get_rowbytes(png, info));
    const bool keep = !onRow;
    out.image = keep ? Image(w, h) : Image();
    out.image.width = w;
    out.image.height = h;
    for (int y = 0; y < h && (maxRows < 0 || y < maxRows); ++y) {
        png_read_row(png, row.data(), nullptr);
        if (onRow) onRow(y, row);
        if (keep)
            for (int x = 0; x < w; ++x)
                out.image.Set(x, y,
                              0xFF000000u | (static_cast<std::uint32_t>(row[3 * x]) << 16) |
                                  (static_cast<std::uint32_t>(row[3 * x + 1]) << 8) | row[3 * x + 2]);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

}  // namespace

TEST(ScreenshotBands, EveryBandEqualsThoseRowsOfTheWholePicture) {
    for (int tileset : {0, 4}) {
        const Map map = BusyMap(9, 7, tileset);
        const Image whole = render::RenderMap(map);
        Image band(whole.width, kCell);
        for (int row = 0; row < map.GetHeight(); ++row) {
            render::DrawBand(band, map, row);
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < whole.width; ++x)
                    ASSERT_EQ(band.At(x, y), whole.At(x, kCell * row + y))
                        << "tileset " << tileset << " pixel " << x << "," << kCell * row + y;
        }
        // Only some columns: those match, the others stay black.
        const std::vector<int> columns = {0, 3, 8};
        render::DrawBand(band, map, 2, &columns);
        for (int x = 0; x < whole.width; ++x) {
            const bool drawn = std::find(columns.begin(), columns.end(), x / kCell) != columns.end();
            EXPECT_EQ(band.At(x, 5), drawn ? whole.At(x, 2 * kCell + 5) : 0xFF000000u) << x;
        }
    }
}

TEST(ScreenshotBands, EveryColourAMapShowsIsInItsTilesetsList) {
    // The list is the PNG palette: a picture with a colour outside it would
    // be written wrongly. Every tileset fits a 256-colour palette.
    for (int tileset = 0; tileset < render::kTilesets; ++tileset) {
        const std::vector<std::uint32_t>& colours = render::TilesetColours(tileset);
        EXPECT_LE(colours.size(), 256u) << tileset;
        EXPECT_TRUE(std::is_sorted(colours.begin(), colours.end()));
        const Image whole = render::RenderMap(BusyMap(12, 9, tileset));
        for (std::uint32_t p : whole.px)
            ASSERT_TRUE(std::binary_search(colours.begin(), colours.end(), p)) << std::hex << p;
    }
}

TEST(ScreenshotWriter, PngOfEverySizeDecodesToTheCompositorsPicture) {
    TempDir dir("bdsmap-shot");
    const Map map = BusyMap(13, 6, 1);
    const Image whole = render::RenderMap(map);
    struct Case {
        int divisor;
        int w, h;
    };
    // 208 x 96 pixels: half 104 x 48; the miniature is 255 wide.
    const Case cases[] = {{1, 208, 96}, {2, 104, 48}, {3, 69, 32}, {-1, 255, 117}};
    for (const Case& c : cases) {
        const std::string path = dir / ("shot" + std::to_string(c.divisor) + ".PNG");
        ASSERT_EQ(image::WriteScreenshot(map, path, c.divisor), ScreenshotOutcome::kWritten) << c.divisor;
        Decoded png;
        ASSERT_TRUE(DecodePng(path, png)) << c.divisor;
        EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_PALETTE);
        ASSERT_EQ(png.image.width, c.w) << c.divisor;
        ASSERT_EQ(png.image.height, c.h) << c.divisor;
        const Image expected = c.divisor == 1 ? whole : render::ScaleNearest(whole, c.w, c.h);
        EXPECT_EQ(png.image.px, expected.px) << "divisor " << c.divisor;
    }
}

// A picture of many bands: drawn ahead on other threads (from the top for a
// PNG, from the bottom for a BMP) and a PNG's data compressed band by band,
// it holds the compositor's picture pixel for pixel.
TEST(ScreenshotWriter, PicturesOfManyBandsHoldTheCompositorsPicture) {
    TempDir dir("bdsmap-shot");
    const Map map = BusyMap(100, 90, 2);  // 1600 x 1440 pixels, 2.3 MB of palette indices
    const Image whole = render::RenderMap(map);
    ASSERT_EQ(image::WriteScreenshot(map, dir / "big.png", 1), ScreenshotOutcome::kWritten);
    Decoded png;
    ASSERT_TRUE(DecodePng(dir / "big.png", png));
    ASSERT_EQ(png.image.width, whole.width);
    ASSERT_EQ(png.image.height, whole.height);
    EXPECT_TRUE(png.image.px == whole.px);

    ASSERT_EQ(image::WriteScreenshot(map, dir / "big.bmp", 1), ScreenshotOutcome::kWritten);
    const std::string bmp = ReadText(dir / "big.bmp");
    const std::size_t stride = (3 * static_cast<std::size_t>(whole.width) + 3) / 4 * 4;
    ASSERT_EQ(bmp.size(), 54 + stride * static_cast<std::size_t>(whole.height));
    int wrong = 0;
    for (int y = 0; y < whole.height; ++y) {
        const std::size_t row = 54 + stride * static_cast<std::size_t>(whole.height - 1 - y);
        for (int x = 0; x < whole.width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(bmp.data() + row + 3 * static_cast<std::size_t>(x));
            const std::uint32_t got =
                0xFF000000u | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
            wrong += got != (whole.At(x, y) | 0xFF000000u) ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ScreenshotWriter, EveryFormatWritesItsLayout) {
    TempDir dir("bdsmap-shot");
    const Map map = BusyMap(5, 3);  // 80 x 48 pixels
    struct Case {
        const char* name;
        int divisor;
        std::string magic;
    };
    // clang-format off
    const Case cases[] = {
        {"a.png", 1, "\x89PNG"}, {"a.bmp", 1, "BM"},           {"a.jpg", 1, "\xFF\xD8\xFF"},
        {"a.xpm", 1, "/* XPM */"}, {"a.ico", -1, std::string("\0\0\1\0", 4)}, {"a.ico", 1, std::string("\0\0\1\0", 4)},
        {"a.jpeg", 1, "\x89PNG"}, {"noext", 2, "\x89PNG"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string path = dir / c.name;
        ASSERT_EQ(image::WriteScreenshot(map, path, c.divisor), ScreenshotOutcome::kWritten) << c.name;
        EXPECT_EQ(ReadText(path).substr(0, c.magic.size()), c.magic) << c.name;
    }
    // The BMP holds 24-bit rows padded to 4 bytes after a 54-byte header.
    EXPECT_EQ(ReadText(dir / "a.bmp").size(), 54u + 48u * 240u);
    // The XPM names its array after the file.
    EXPECT_NE(ReadText(dir / "a.xpm").find("static const char *a_xpm[]"), std::string::npos);
}

TEST(ScreenshotWriter, PicturesAFormatCannotHoldAreRefusedBeforeAnyWork) {
    struct Case {
        int w, h, divisor;
        const char* name;
        const char* limit;  // named in the message
    };
    // clang-format off
    const Case cases[] = {
        {20, 20, 1, "big.ico", "255 x 127"},
        {16, 8, 1, "big.ico", "255 x 127"},  // 256 x 128 pixels
        {4097, 1, 1, "wide.jpg", "65535"},
    };
    // clang-format on
    TempDir dir("bdsmap-shot");
    for (const Case& c : cases) {
        const Map map(c.w, c.h);
        const image::ScreenshotPlan plan = image::PlanScreenshot(map, dir / c.name, c.divisor);
        EXPECT_NE(plan.refusal.find(c.limit), std::string::npos) << c.name << ": " << plan.refusal;
        EXPECT_NE(plan.refusal.find("PNG"), std::string::npos) << plan.refusal;
        WriteText(dir / c.name, "old picture");
        EXPECT_EQ(image::WriteScreenshot(map, dir / c.name, c.divisor), ScreenshotOutcome::kRefused);
        EXPECT_EQ(ReadText(dir / c.name), "old picture");
    }
    // A BMP's 32-bit size field: 37837 x 37837 pixels fit, 37838 do not.
    EXPECT_TRUE(render::FormatRefusal(render::ImageFormat::kBmp, 37837, 37837).empty());
    EXPECT_NE(render::FormatRefusal(render::ImageFormat::kBmp, 37838, 37838).find("4 GB"), std::string::npos);
    // The limits themselves are allowed: a 15 x 7 map is an icon at full
    // size, 4096 cells are 65536 pixels (too wide for JPEG) but half of it fits.
    EXPECT_TRUE(image::PlanScreenshot(Map(15, 7), "a.ico", 1).refusal.empty());
    EXPECT_TRUE(image::PlanScreenshot(Map(4096, 1), "a.jpg", 2).refusal.empty());
    EXPECT_FALSE(image::PlanScreenshot(Map(4096, 1), "a.jpg", 1).refusal.empty());
    // A miniature that would be less than a pixel high keeps one row.
    const image::ScreenshotPlan thin = image::PlanScreenshot(Map(300, 1), "a.png", -1);
    EXPECT_TRUE(thin.refusal.empty());
    EXPECT_EQ(thin.width, 255);
    EXPECT_EQ(thin.height, 1);
}

TEST(ScreenshotWriter, ExistingFileSurvivesEveryFailureByteForByte) {
    TempDir dir("bdsmap-shot");
    const Map map = BusyMap(40, 30);
    const std::string old = "the picture that was here before";

    // A file size limit stops the write part way.
    WriteText(dir / "limited.png", old);
    const int limited = InChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{2000, 2000};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 98;
        return static_cast<int>(image::WriteScreenshot(map, dir / "limited.png", 1));
    });
    EXPECT_EQ(limited, static_cast<int>(ScreenshotOutcome::kWriteFailed));
    EXPECT_EQ(ReadText(dir / "limited.png"), old);

    // A read-only folder allows no temporary file beside the target.
    fs::create_directory(dir / "locked");
    WriteText(dir / "locked/shot.png", old);
    ::chmod((dir / "locked").c_str(), 0555);
    const int locked = InChild([&] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return kCouldNotDropPrivileges;
        return static_cast<int>(image::WriteScreenshot(map, dir / "locked/shot.png", 1));
    });
    if (locked != kCouldNotDropPrivileges) {
        EXPECT_EQ(locked, static_cast<int>(ScreenshotOutcome::kCannotOpen));
        EXPECT_EQ(ReadText(dir / "locked/shot.png"), old);
    }
    EXPECT_EQ(dir.Entries("locked"), std::vector<std::string>{"shot.png"});

    // A missing folder.
    EXPECT_EQ(image::WriteScreenshot(map, dir / "missing/shot.png", 1), ScreenshotOutcome::kCannotOpen);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"limited.png", "locked"}));
}

TEST(ScreenshotWriter, CancellingLeavesTheOldFileAndNoTemporaryFile) {
    TempDir dir("bdsmap-shot");
    const Map map = BusyMap(20, 20);
    for (const char* name : {"shot.png", "shot.bmp", "shot.jpg", "shot.xpm"}) {
        WriteText(dir / name, "old");
        long long calls = 0, seenTotal = 0;
        const auto outcome = image::WriteScreenshot(map, dir / name, 1, [&](long long done, long long total) {
            ++calls;
            seenTotal = total;
            return done < total / 2;
        });
        EXPECT_EQ(outcome, ScreenshotOutcome::kCancelled) << name;
        EXPECT_EQ(seenTotal, 320) << name;
        EXPECT_EQ(calls, 160) << name;
        EXPECT_EQ(ReadText(dir / name), "old") << name;
    }
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"shot.bmp", "shot.jpg", "shot.png", "shot.xpm"}));
}

// Wide plains and sea with shores along the coasts, roads and woods: the
// same cells at the same places whatever the map's size.
Map LargeMap(int w, int h) {
    Map map(w, h);
    Grid back = map.GetBackground();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            int code = ((x / 12 + y / 3) % 4 == 0) ? 60 : 0;
            if (code == 0 && x % 25 == 3) code = 1;
            if (code == 0 && (x + 3 * y) % 17 == 0) code = 90;
            back.At(x, y) = Element(code);
        }
    map.SetBackground(back);
    return map;
}

TEST(ScreenshotWriter, FullSizeOfA2000By2000MapStaysWithinBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory and speed make this size meaningless";
#endif
    // 32000 x 32000 pixels: 3 GB as one RGB picture. The child's peak
    // resident memory holds the map itself and the writer's bands.
    TempDir dir("bdsmap-shot");
    const std::string path = dir / "big.png";
    long peakKb = 0;
    const int status = InChild(
        [&] {
            const Map map = LargeMap(2000, 2000);
            return static_cast<int>(image::WriteScreenshot(map, path, 1));
        },
        &peakKb);
    ASSERT_EQ(status, static_cast<int>(ScreenshotOutcome::kWritten));
    EXPECT_LT(peakKb, 300 * 1024) << "peak resident memory in kB";

    // It decodes to the full size, and probed cells (sea with shores, land,
    // roads, woods) show the compositor's pictures of them: those of the
    // same cells in a small map of the same pattern, away from its edges.
    const Image top = render::RenderMap(LargeMap(40, 8));
    struct Probe {
        int cx, cy;
    };
    const std::vector<Probe> probes = {{0, 0}, {3, 1}, {11, 2}, {12, 3}, {28, 4}, {36, 3}};
    Decoded png;
    int checked = 0;
    ASSERT_TRUE(DecodePng(path, png, 7 * kCell, [&](int y, const std::vector<std::uint8_t>& rgb) {
        for (const Probe& p : probes) {
            if (y / kCell != p.cy) continue;
            for (int x = kCell * p.cx; x < kCell * (p.cx + 1); ++x) {
                const std::uint32_t got = 0xFF000000u | (static_cast<std::uint32_t>(rgb[3 * x]) << 16) |
                                          (static_cast<std::uint32_t>(rgb[3 * x + 1]) << 8) | rgb[3 * x + 2];
                ASSERT_EQ(got, top.At(x, y)) << "cell " << p.cx << "," << p.cy;
                ++checked;
            }
        }
    }));
    EXPECT_EQ(png.image.width, 32000);
    EXPECT_EQ(png.image.height, 32000);
    EXPECT_EQ(checked, static_cast<int>(probes.size()) * kCell * kCell);
}
