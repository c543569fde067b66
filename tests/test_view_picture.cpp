// The canvas's picture at every zoom: the scaling rule, the composed cells
// with a floating piece, the kept reduced cells and the grid.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "MapFixture.h"
#include "render/ViewPicture.h"

using render::Image;
using render::Scaling;

namespace {

// Shores, a river with a bridge, roads, pipes, buildings (whose pictures
// reach into the cell above) and units of every kind.
Map BusyMap() {
    Map map = fixture::MakeMap({
        "...##WW##...",
        "..#C#MM#~~#.",
        ".##RRRR=R#..",
        ".#W#~~#~|#,.",
        "..##~~##~#..",
        "...#PPSP##..",
        "....####*...",
        "..........C.",
    });
    Grid units = map.GetForeground();
    const int codes[] = {500, 502, 507, 516, 522, 529, 505};
    for (int i = 0; i < 7; ++i) units.At(1 + i, 1 + (i * 3) % 6) = Element(codes[i]);
    map.SetForeground(units);
    map.SetBackground(5, 3, Element(codes::Building(codes::kHeadquarters, 2)), true);
    return map;
}

// The map at 16 pixels per cell with `piece` drawn over it from cell
// (px, py): as the compositor draws a map, then the piece.
Image Reference(const Map& map, const Map* piece = nullptr, int px = 0, int py = 0, bool units = true) {
    Image image(kCell * map.GetWidth(), kCell * map.GetHeight());
    render::DrawCells(image, map, map.GetTileset(), 0, 0, map.GetWidth(), map.GetHeight(), 0, 0, units);
    if (piece) {
        render::DrawCells(image, *piece, map.GetTileset(), std::max(0, -px), std::max(0, -py),
                          std::min(piece->GetWidth(), map.GetWidth() - px),
                          std::min(piece->GetHeight(), map.GetHeight() - py), px, py, units);
    }
    return image;
}

// The w x h pixels at (x, y) of `image`, with `fill` beyond it.
std::vector<std::uint32_t> Part(const Image& image, long long x, long long y, int w, int h, std::uint32_t fill) {
    std::vector<std::uint32_t> out;
    for (long long j = y; j < y + h; ++j)
        for (long long i = x; i < x + w; ++i)
            out.push_back(i >= 0 && j >= 0 && i < image.width && j < image.height
                              ? image.At(static_cast<int>(i), static_cast<int>(j))
                              : fill);
    return out;
}

std::vector<std::uint32_t> Painted(render::ViewPainter& painter, const Map& map, const render::Floating& floating,
                                   bool units, Scaling scaling, long long x, long long y, int w, int h,
                                   std::uint32_t fill) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0x12345678u);
    painter.Paint(map, floating, units, scaling, x, y, w, h, out.data(), w, fill);
    return out;
}

constexpr std::uint32_t kFill = 0xFF808080u;

}  // namespace

TEST(ViewPicture, ScalingOfEveryZoomAndScreen) {
    const struct {
        int cell, deviceScale;
        Scaling scaling;
    } cases[] = {
        {4, 1, {4, 1}},  {8, 1, {2, 1}}, {16, 1, {1, 1}}, {32, 1, {1, 2}}, {48, 1, {1, 3}},
        {64, 1, {1, 4}}, {4, 2, {2, 1}}, {8, 2, {1, 1}},  {16, 2, {1, 2}}, {64, 2, {1, 8}},
        {4, 3, {4, 3}},  {8, 3, {2, 3}}, {16, 3, {1, 3}}, {4, 4, {1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.scaling, render::ScalingFor(c.cell, c.deviceScale)) << c.cell << " x" << c.deviceScale;
        EXPECT_EQ(c.cell * c.deviceScale, c.scaling.Cell());
    }
}

// Larger: every pixel repeated; smaller: every pixel the rounded average of
// the box it covers, channel by channel.
TEST(ViewPicture, ScalingRepeatsOrAveragesPixels) {
    Image src(4, 2);
    const std::uint32_t values[] = {0xFF000000u, 0xFFFF0000u, 0xFF102030u, 0xFF102031u,
                                    0xFF00FF00u, 0xFF0000FFu, 0xFF102030u, 0xFF102030u};
    for (int i = 0; i < 8; ++i) src.px[static_cast<std::size_t>(i)] = values[i];

    const Image big = render::Scale(src, {1, 3});
    ASSERT_EQ(12, big.width);
    ASSERT_EQ(6, big.height);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(src.At(x / 3, y / 3), big.At(x, y)) << x << "," << y;

    const Image small = render::Scale(src, {2, 1});
    ASSERT_EQ(2, small.width);
    ASSERT_EQ(1, small.height);
    // (0 + 255 + 0 + 0) / 4 = 63.75 -> 64 red; 63.75 green; 63.75 blue.
    EXPECT_EQ(0xFF404040u, small.At(0, 0));
    // 0x31 once among three 0x30: 48.25 -> 48.
    EXPECT_EQ(0xFF102030u, small.At(1, 0));

    const Image both = render::Scale(src, {2, 3});
    ASSERT_EQ(6, both.width);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(small.At(x / 3, 0), both.At(x, 2));
}

// Sheets for the palette and the previews: enlarged pixels stay whole
// (transparent ones too); reduced ones average only the opaque pixels of
// their box and are as opaque as their share of it.
TEST(ViewPicture, SheetsAreEnlargedOrReducedWithTheirTransparency) {
    render::Sheet sheet;
    sheet.width = 32;
    sheet.height = 16;
    sheet.px.assign(32 * 16, 0xFF204060u);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x) sheet.px[static_cast<std::size_t>(y) * 32 + x] = (x + y) % 2 ? 0u : 0xFF0080FFu;

    const render::Sheet big = render::ScaledSheet(sheet, 32);
    ASSERT_EQ(64, big.width);
    ASSERT_EQ(32, big.height);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            EXPECT_EQ(sheet.px[static_cast<std::size_t>(y / 2) * 32 + x / 2],
                      big.px[static_cast<std::size_t>(y) * 64 + x]);

    const render::Sheet small = render::ScaledSheet(sheet, 8);
    ASSERT_EQ(16, small.width);
    ASSERT_EQ(8, small.height);
    EXPECT_EQ(0xFF204060u, small.px[0]) << "a whole opaque box";
    // Half of a checked box is opaque: its colour, at half the opacity.
    EXPECT_EQ(0x800080FFu, small.px[8]);

    EXPECT_TRUE(render::ScaledSheet(sheet, 12).px.empty()) << "no zoom of a cell";
}

// The composed cells are the compositor's picture of the map with the
// floating piece over it, one row more than asked.
TEST(ViewPicture, ComposedCellsAreTheMapWithThePieceOverIt) {
    const Map map = BusyMap();
    Map piece(3, 2);
    piece.SetBackground(0, 0, Element(codes::kCity), true);
    piece.SetBackground(1, 1, Element(codes::kRoad), true);
    const Image whole = Reference(map, &piece, 4, 2);
    Image out;
    const ::Rect cells = render::ComposeCells(out, map, {&piece, 4, 2}, true, 2, 1, 9, 4);
    EXPECT_EQ((::Rect{2, 1, 7, 4}), cells);
    ASSERT_EQ(7 * kCell, out.width);
    ASSERT_EQ(4 * kCell, out.height);
    for (int y = 0; y < 3 * kCell; ++y)
        for (int x = 0; x < out.width; ++x)
            ASSERT_EQ(whole.At(2 * kCell + x, kCell + y), out.At(x, y)) << x << "," << y;
    EXPECT_EQ((::Rect{}), render::ComposeCells(out, map, {}, true, 20, 0, 30, 4)) << "beyond the map";
}

// The painted picture of any rectangle at every scaling is the composed
// picture scaled, kept cells or not, with the floating piece, without
// units, and after the map changed under kept cells.
TEST(ViewPicture, PaintedRectanglesAreTheScaledPicture) {
    Map map = BusyMap();
    Map piece(4, 3);
    piece.Fill(Element(codes::kSea));
    piece.SetBackground(1, 1, Element(codes::kPlains), true);
    piece.SetBackground(2, 2, Element(codes::Building(codes::kCity, 1)), true);
    Grid pieceUnits = piece.GetForeground();
    pieceUnits.At(1, 1) = Element(503);
    piece.SetForeground(pieceUnits);

    render::ViewPainter painter;
    const Scaling scalings[] = {{4, 1}, {2, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 6}, {1, 8}, {4, 3}, {2, 3}};
    const struct {
        long long x, y;
        int w, h;
    } rects[] = {{0, 0, 200, 140}, {-7, -5, 31, 23}, {13, 9, 17, 29}, {150, 100, 90, 60}};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first paint" : "map changed");
        for (const bool units : {true, false}) {
            for (const bool floating : {false, true}) {
                const render::Floating over = floating ? render::Floating{&piece, 6, 1} : render::Floating{};
                const Image reference = Reference(map, floating ? &piece : nullptr, 6, 1, units);
                for (const Scaling s : scalings) {
                    const Image scaled = render::Scale(reference, s);
                    for (const auto& r : rects) {
                        SCOPED_TRACE(testing::Message() << "down " << s.down << " up " << s.up << " units " << units
                                                        << " floating " << floating << " at " << r.x << "," << r.y);
                        // Twice: the second paint uses the kept cells.
                        for (int pass = 0; pass < 2; ++pass) {
                            ASSERT_EQ(Part(scaled, r.x, r.y, r.w, r.h, kFill),
                                      Painted(painter, map, over, units, s, r.x, r.y, r.w, r.h, kFill));
                        }
                    }
                }
            }
        }
        // A bridge, a coast and a unit change the pictures of their cells
        // and of their neighbours; kept cells must not stand for them.
        map.SetBackground(4, 3, Element(codes::kRoad), true);
        map.SetBackground(0, 0, Element(codes::kPlains), true);
        map.SetBackground(10, 5, Element(codes::Building(codes::kHeadquarters, 0)), true);
        Grid units = map.GetForeground();
        units.At(9, 6) = Element(500);
        map.SetForeground(units);
        map.SetTileset(1);
    }
}

TEST(ViewPicture, TheGridMarksTheCellEdgesOnLightAndDarkGround) {
    const int w = 20, h = 12;
    std::vector<std::uint32_t> px(w * h);
    for (int i = 0; i < w * h; ++i) px[static_cast<std::size_t>(i)] = (i % w) < 10 ? 0xFFF0F0F0u : 0xFF101010u;
    const std::vector<std::uint32_t> before = px;
    // Cells of 8 pixels, the rectangle starting 3 pixels into a cell row and
    // column: lines at rows 5 and columns 5, 13 (widths of 2: 5-6, 13-14).
    render::DrawGrid(11, 3, w, h, 8, 2, px.data(), w);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool line = ((y + 3) % 8) < 2 || ((x + 11) % 8) < 2;
            const std::uint32_t was = before[static_cast<std::size_t>(y * w + x)];
            const std::uint32_t now = px[static_cast<std::size_t>(y * w + x)];
            if (!line) {
                EXPECT_EQ(was, now) << x << "," << y;
            } else if (was == 0xFFF0F0F0u) {
                EXPECT_EQ(0xFF787878u, now) << "half way to black " << x << "," << y;
            } else {
                EXPECT_EQ(0xFF878787u, now) << "half way to white " << x << "," << y;
            }
        }
    }
}
