// The software compositor: tall pictures, drawing order, sea-edge overlays,
// tileset fallback, codes without a picture, and screenshot sizes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Map.h"
#include "render/Compositor.h"

namespace {

using render::Image;

// A map drawn as text rows: '.' plains, '~' sea, 'r' road, 'v' river,
// 'p' pipe, 's' shoal, 'f' woods, 'm' mountain, 'b' bridge running
// west-east (2), 'B' bridge running north-south (32).
Map MapFromRows(const std::vector<std::string>& rows, int tileset = 0) {
    int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    Map map(w, h);
    map.SetTileset(tileset);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int code = 0;
            switch (rows[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
                case '~': code = 60; break;
                case 'r': code = 1; break;
                case 'v': code = 3; break;
                case 'p': code = 16; break;
                case 's': code = 39; break;
                case 'f': code = 90; break;
                case 'm': code = 150; break;
                case 'b': code = 2; break;
                case 'B': code = 32; break;
                default: code = 0; break;
            }
            map.SetBackground(x, y, Element(code), false);
        }
    return map;
}

// Places a unit without the placement rules (the compositor draws whatever
// the grid holds).
void PutUnit(Map& map, int x, int y, int code) {
    Grid g = map.GetForeground();
    g.At(x, y) = Element(code);
    map.SetForeground(g);
}

// The sprite of `code` drawn alone over a cell filled with `under`.
Image Expected(int tileset, Element under, std::vector<Element> over) {
    Image img(kCell, kCell);
    render::DrawElement(img, 0, 0, tileset, under);
    for (Element e : over) render::DrawElement(img, 0, 0, tileset, e);
    return img;
}

// The 16 x 16 cell (cx, cy) of `img`.
Image CellOf(const Image& img, int cx, int cy) {
    Image out(kCell, kCell);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) out.Set(x, y, img.At(cx * kCell + x, cy * kCell + y));
    return out;
}

bool SamePixels(const Image& a, const Image& b) { return a.width == b.width && a.height == b.height && a.px == b.px; }

}  // namespace

TEST(Compositor, RenderedImageIsSixteenPixelsPerCell) {
    Map map = MapFromRows({"....", "~~~~", "...."});
    Image img = render::RenderMap(map);
    EXPECT_EQ(img.width, 64);
    EXPECT_EQ(img.height, 48);
    EXPECT_TRUE(SamePixels(CellOf(img, 2, 0), Expected(0, Element(codes::kPlains), {})));
}

TEST(Compositor, BuildingInRowZeroDrawsOnlyItsLowerHalfInsideTheImage) {
    Map map = MapFromRows({"...", "..."});
    map.SetBackground(1, 0, Element(codes::kCity), false);
    Image img = render::RenderMap(map);
    // the cell shows the lower half of the 16 x 32 sprite over nothing else
    Image tall(kCell, 2 * kCell);
    render::DrawElement(tall, 0, kCell, 0, Element(codes::kCity));
    Image lower(kCell, kCell);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) lower.Set(x, y, tall.At(x, y + kCell));
    EXPECT_TRUE(SamePixels(CellOf(img, 1, 0), lower));
    // every other cell is plain
    Image plains = Expected(0, Element(codes::kPlains), {});
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            if (x != 1 || y != 0) {
                EXPECT_TRUE(SamePixels(CellOf(img, x, y), plains)) << x << "," << y;
            }
}

TEST(Compositor, BuildingCoversTheUnitAboveWhereItsPictureIsOpaque) {
    Map map = MapFromRows({"...", "..."});
    PutUnit(map, 1, 0, 502);
    map.SetBackground(1, 1, Element(321), false);
    Image img = render::RenderMap(map);
    // the upper half of the building, as it reaches into the cell above
    Image top(kCell, 2 * kCell, 0u);
    render::DrawElement(top, 0, kCell, 0, Element(321));
    Image unitCell = Expected(0, Element(codes::kPlains), {Element(codes::kLightTank)});
    Image cell = CellOf(img, 1, 0);
    int building = 0, unit = 0;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            std::uint32_t b = top.At(x, y);
            if (b != 0u) {
                EXPECT_EQ(cell.At(x, y), b);
                ++building;
            } else {
                EXPECT_EQ(cell.At(x, y), unitCell.At(x, y));
                unit += unitCell.At(x, y) != Expected(0, Element(codes::kPlains), {}).At(x, y);
            }
        }
    EXPECT_GT(building, 0);
    EXPECT_GT(unit, 0);  // the unit still shows beside the roof
}

// Sea-edge overlays of the centre cell of a 3 x 3 window; '#' marks land.
TEST(Compositor, SeaEdgeOverlaysFollowTheTableOrder) {
    struct Case {
        std::vector<std::string> rows;
        std::vector<int> overlays;
    };
    // clang-format off
    const Case cases[] = {
        {{"~~~", "~~~", "~~~"}, {}},
        {{"~~~", "#~~", "~~#"}, {125}},         // SE and W: the SE test reads W
        {{"~~~", "~~#", "~~#"}, {65, 126}},     // SE and E
        {{"~~~", "~~~", "#~~"}, {66}},          // SW only
        {{"~~~", "#~~", "#~~"}, {66, 125}},     // SW and W
        {{"#~~", "~~~", "~~~"}, {96}},
        {{"~~#", "~~~", "~~~"}, {95}},
        {{"#~~", "#~~", "~~~"}, {125}},         // NW with W land: no corner
        {{"~#~", "#~~", "~~~"}, {125, 155, 5}},
        {{"~#~", "~~#", "~~~"}, {155, 126, 6}},
        {{"~~~", "#~~", "~#~"}, {125, 156, 35}},
        {{"~~~", "~~#", "~#~"}, {126, 156, 36}},
        {{"###", "#~#", "###"}, {125, 155, 126, 156, 5, 6, 35, 36}},
        {{"#~#", "~~~", "#~#"}, {96, 95, 65, 66}},
    };
    // clang-format on
    for (const auto& c : cases) {
        std::vector<std::string> rows = c.rows;
        for (auto& r : rows)
            for (auto& ch : r) ch = ch == '#' ? '.' : '~';
        Map map = MapFromRows(rows);
        int overlays[12];
        int n = render::SeaEdgeOverlays(map, 1, 1, overlays);
        EXPECT_EQ(std::vector<int>(overlays, overlays + n), c.overlays)
            << c.rows[0] << "/" << c.rows[1] << "/" << c.rows[2];
    }
}

TEST(Compositor, OpenSeaGetsItsOverlaysOthersDoNot) {
    // SE and E land around (1, 1): sea, then 65, then 126.
    Map map = MapFromRows({"~~~", "~~.", "~~."});
    ASSERT_EQ(map.GetBackgroundDraw(1, 1), codes::kSea);
    Image img = render::RenderMap(map);
    EXPECT_TRUE(SamePixels(CellOf(img, 1, 1), Expected(0, Element(codes::kSea), {Element(65), Element(126)})));
    // Land all round: the drawn code is the enclosed sea 7, drawn as it is.
    Map pond = MapFromRows({"...", ".~.", "..."});
    ASSERT_EQ(pond.GetBackgroundDraw(1, 1), 7);
    EXPECT_TRUE(SamePixels(CellOf(render::RenderMap(pond), 1, 1), Expected(0, Element(7), {})));
    // Overlays come from the neighbours' stored backgrounds; outside the map is sea.
    Map corner = MapFromRows({"~.", ".."});
    ASSERT_EQ(corner.GetBackgroundDraw(0, 0), codes::kSea);
    EXPECT_TRUE(SamePixels(CellOf(render::RenderMap(corner), 0, 0),
                           Expected(0, Element(codes::kSea), {Element(126), Element(156), Element(36)})));
}

// A bridge that crosses a river shows the river's banks under its deck (the
// straight river piece, then the deck alone); a bridge over the sea, or one
// the river does not run through, keeps its own picture of water.
TEST(Compositor, BridgesOverARiverShowItsBanksUnderTheDeck) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
        int x, y;
        int river;  // the piece under the deck, 0 for the bridge's own picture
        // clang-format off
    } cases[] = {
        {"west-east bridge, river north-south", {".v.", "rbr", ".v."}, 1, 1, 33},
        {"north-south bridge, river west-east", {".r.", "vBv", ".r."}, 1, 1, 3},
        {"over the river's bends", {"vv.", "rbr", ".vv"}, 1, 1, 33},
        {"two bridges side by side, first", {".v.", "rbr", "rbr", ".v."}, 1, 1, 33},
        {"two bridges side by side, second", {".v.", "rbr", "rbr", ".v."}, 1, 2, 33},
        {"over the sea", {"~~~", "rbr", "~~~"}, 1, 1, 0},
        {"north-south bridge over the sea", {"~r~", "~B~", "~r~"}, 1, 1, 0},
        {"where the river meets the sea", {".v.", "rbr", "~~~"}, 1, 1, 0},
        {"a river along the road, not across it", {"...", "vbv", "..."}, 1, 1, 0},
        {"at the map's edge, outside is sea", {"rbr", ".v."}, 1, 0, 0},
        {"bridges side by side over the sea", {"~~~", "rbr", "rbr", "~~~"}, 1, 1, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        for (int ts = 0; ts < render::kTilesets; ++ts) {
            const Map map = MapFromRows(c.rows, ts);
            const Element bridge = map.GetBackgroundDraw(c.x, c.y);
            EXPECT_EQ(c.river, render::RiverUnderBridge(map, c.x, c.y, bridge)) << c.what;
            const Image cell = CellOf(render::RenderMap(map), c.x, c.y);
            const Image plain = Expected(ts, bridge, {});
            if (c.river == 0) {
                EXPECT_TRUE(SamePixels(cell, plain)) << c.what << ", tileset " << ts;
                continue;
            }
            const Element deck(bridge == codes::kBridgeWestEast ? 8 : 38);
            EXPECT_TRUE(SamePixels(cell, Expected(ts, Element(c.river), {deck}))) << c.what << ", tileset " << ts;
            EXPECT_FALSE(SamePixels(cell, plain)) << c.what << ", tileset " << ts;
            // The river's banks run on: the rows beyond the deck are those of
            // the river piece, and the deck's own rows those of the bridge.
            const Image river = Expected(ts, Element(c.river), {});
            for (int a = 0; a < kCell; ++a)
                for (int b : {0, 1, 2, 13, 14, 15}) {
                    const int x = bridge == codes::kBridgeWestEast ? a : b,
                              y = bridge == codes::kBridgeWestEast ? b : a;
                    EXPECT_EQ(river.At(x, y), cell.At(x, y)) << c.what << ", tileset " << ts << " at " << x << "," << y;
                }
            for (int a = 0; a < kCell; ++a)
                for (int b = 3; b <= 12; ++b) {
                    const int x = bridge == codes::kBridgeWestEast ? a : b,
                              y = bridge == codes::kBridgeWestEast ? b : a;
                    EXPECT_EQ(plain.At(x, y), cell.At(x, y)) << c.what << ", tileset " << ts << " at " << x << "," << y;
                }
            // Pictures made band by band show the same.
            Image band(kCell * map.GetWidth(), kCell);
            render::DrawBand(band, map, c.y);
            EXPECT_TRUE(SamePixels(CellOf(band, c.x, 0), cell)) << c.what << ", tileset " << ts;
        }
    }
    // Codes other than the two bridges have nothing under them.
    const Map river = MapFromRows({".v.", "vvv", ".v."});
    EXPECT_EQ(0, render::RiverUnderBridge(river, 1, 1, river.GetBackgroundDraw(1, 1)));
}

TEST(Compositor, TilesetOutsideTheTableDrawsAsNormal) {
    Map base = MapFromRows({"~.f", "vrm", "s~p"});
    base.SetBackground(0, 0, Element(codes::kCity), false);
    PutUnit(base, 1, 1, 505);
    Image normal = render::RenderMap(base);
    for (int ts : {6, 7, 255, -1, 1000000}) {
        Map m = base;
        m.SetTileset(ts);
        EXPECT_TRUE(SamePixels(render::RenderMap(m), normal)) << ts;
    }
    EXPECT_EQ(render::DrawTileset(5), 5);
    EXPECT_EQ(render::DrawTileset(6), 0);
    EXPECT_EQ(render::DrawTileset(-1), 0);
    // and a tileset inside the table does change the picture
    Map snow = base;
    snow.SetTileset(1);
    EXPECT_FALSE(SamePixels(render::RenderMap(snow), normal));
}

TEST(Compositor, CodesWithoutAPictureDrawNothing) {
    const int codes[] = {
        18,
        29,
        48,
        240,
        257,
        299,  // terrain columns and rows past the sheet
        307,
        309,
        360,
        499,  // building columns 7..9, rows past the sheet
        513,
        519,
        553,
        899,  // unit kinds 13..19 and 33..39
        919,
        939,
        1060,
        1299,  // extra column 19, rows past the sheet
        codes::kNoTerrain,
        codes::kNoUnit,
        1300,
        20000,
        65532,
        -5,  // not drawable
    };
    Image blank(3 * kCell, 3 * kCell, 0xFF123456u);
    for (int ts = -1; ts <= 6; ++ts)
        for (int code : codes) {
            Image img = blank;
            for (int x : {0, kCell, 2 * kCell, -8, 3 * kCell - 8})
                for (int y : {0, kCell, 2 * kCell, -8}) render::DrawElement(img, x, y, ts, Element(code));
            EXPECT_TRUE(SamePixels(img, blank)) << "code " << code << " tileset " << ts;
        }
}

TEST(Compositor, DrawingIsClippedToTheImage) {
    // Tiles partly or wholly outside the image draw only their inside part.
    Image img(kCell, kCell, 0xFF000000u);
    for (int code : {0, 301, 210, 1026, 505})
        for (int x : {-15, -16, -100, 15, 16, 100})
            for (int y : {-31, -32, -100, 15, 31, 100}) render::DrawElement(img, x, y, 0, Element(code));
    Image whole(kCell, kCell, 0xFF000000u);
    render::DrawElement(whole, 0, 0, 0, Element(codes::kPlains));
    Image partial(kCell, kCell, 0xFF000000u);
    render::DrawElement(partial, 8, 0, 0, Element(codes::kPlains));
    for (int y = 0; y < kCell; ++y) {
        EXPECT_EQ(partial.At(7, y), 0xFF000000u);
        EXPECT_EQ(partial.At(8, y), whole.At(0, y));
    }
}

TEST(Compositor, ScreenshotSizes) {
    struct Case {
        int cellsW, cellsH, divisor, w, h;
    };
    // clang-format off
    const Case cases[] = {
        {30, 20, 1, 480, 320}, {30, 20, 2, 240, 160}, {30, 20, -1, 190, 127},
        {40, 10, -1, 255, 63}, {1, 1, -1, 127, 127},  {255, 255, -1, 127, 127},
        {3, 3, 2, 24, 24},     {3, 3, 3, 16, 16},
    };
    // clang-format on
    for (const auto& c : cases) {
        int w = 0, h = 0;
        EXPECT_TRUE(render::ScreenshotSize(16 * c.cellsW, 16 * c.cellsH, c.divisor, w, h));
        EXPECT_EQ(w, c.w) << c.cellsW << "x" << c.cellsH << " / " << c.divisor;
        EXPECT_EQ(h, c.h) << c.cellsW << "x" << c.cellsH << " / " << c.divisor;
    }
    // a miniature side that would truncate to nothing keeps one pixel
    int w = 0, h = 0;
    EXPECT_TRUE(render::ScreenshotSize(16 * 300, 16, -1, w, h));
    EXPECT_EQ(w, 255);
    EXPECT_EQ(h, 1);
    EXPECT_TRUE(render::ScreenshotSize(16, 16 * 200, -1, w, h));
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 127);
}

TEST(Compositor, HalfSizeTakesTheTopLeftPixelOfEachBlock) {
    Image src(4, 2);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) src.Set(x, y, 0xFF000000u | static_cast<std::uint32_t>(10 * x + y));
    Image half = render::ScaleNearest(src, 2, 1);
    ASSERT_EQ(half.width, 2);
    EXPECT_EQ(half.At(0, 0), src.At(0, 0));
    EXPECT_EQ(half.At(1, 0), src.At(2, 0));
    Image up = render::ScaleNearest(src, 8, 4);
    EXPECT_EQ(up.At(7, 3), src.At(3, 1));
    EXPECT_EQ(up.At(2, 1), src.At(1, 0));
}

TEST(Compositor, SpriteRectangles) {
    struct Case {
        int code;
        bool found;
        int sheet, x, y, h, offsetY;
    };
    // clang-format off
    const Case cases[] = {
        {0, true, 0, 0, 0, 16, 0},          {210, true, 0, 0, 96, 32, -16},
        {codes::kEraser, true, 0, 0, 64, 16, 0},
        {227, true, 0, 272, 112, 16, 0},    {350, true, 1, 0, 160, 32, -16},
        {306, true, 1, 96, 0, 32, -16},     {300, true, 1, 0, 0, 32, -16},
        {532, true, 2, 192, 16, 16, 0},     {692, true, 2, 192, 144, 16, 0},
        {923, true, 3, 48, 0, 32, -16},     {1026, true, 3, 96, 80, 32, -16},
        {1058, true, 3, 288, 112, 16, 0},
        {codes::kNoUnit, false, 0, 0, 0, 0, 0}, {codes::kNoTerrain, false, 0, 0, 0, 0, 0},
        {18, false, 0, 0, 0, 0, 0},         {240, false, 0, 0, 0, 0, 0},
        {307, false, 0, 0, 0, 0, 0},        {366, false, 0, 0, 0, 0, 0},
        {513, false, 0, 0, 0, 0, 0},        {919, false, 0, 0, 0, 0, 0},
        {1060, false, 0, 0, 0, 0, 0},       {70000, false, 0, 0, 0, 0, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        render::SpriteRect r;
        ASSERT_EQ(render::FindSprite(Element(c.code), r), c.found) << c.code;
        if (!c.found) continue;
        EXPECT_EQ(r.sheet, c.sheet) << c.code;
        EXPECT_EQ(r.x, c.x) << c.code;
        EXPECT_EQ(r.y, c.y) << c.code;
        EXPECT_EQ(r.width, 16) << c.code;
        EXPECT_EQ(r.height, c.h) << c.code;
        EXPECT_EQ(r.offsetY, c.offsetY) << c.code;
    }
}

// A block of cells drawn on its own shows what the whole map shows there,
// except the last row, which lacks the tall pictures of the row below; a
// floating piece drawn at an offset takes its sea edges from itself.
TEST(Compositor, DrawCellsMatchesTheWholeMapAndShiftsPieces) {
    Map map = MapFromRows({"~~...", "~~.v.", ".~bvb", "..v.~", "....~"}, 1);
    map.SetBackground(3, 3, Element(codes::kCity), false);
    map.SetBackground(1, 4, Element(codes::kCity), false);
    PutUnit(map, 2, 2, 502);
    Image whole(5 * kCell, 5 * kCell);
    render::DrawMap(whole, map);

    // Columns 1..3, rows 1..4 at the image's origin.
    Image block(3 * kCell, 4 * kCell);
    render::DrawCells(block, map, map.GetTileset(), 1, 1, 4, 5, -1, -1);
    for (int cx = 0; cx < 3; ++cx)
        for (int cy = 0; cy < 3; ++cy)
            EXPECT_TRUE(SamePixels(CellOf(block, cx, cy), CellOf(whole, cx + 1, cy + 1))) << cx << "," << cy;

    // A 2 x 2 piece with its top-left at cell (2, 1) of a 4 x 3 image.
    const Map piece = MapFromRows({"~.", "~~"});
    Image alone(2 * kCell, 2 * kCell);
    render::DrawMap(alone, piece);
    Image shifted(4 * kCell, 3 * kCell);
    render::DrawCells(shifted, piece, 0, 0, 0, 2, 2, 2, 1);
    const Image black(kCell, kCell);
    for (int cx = 0; cx < 4; ++cx)
        for (int cy = 0; cy < 3; ++cy) {
            const bool inPiece = cx >= 2 && cy >= 1;
            EXPECT_TRUE(SamePixels(CellOf(shifted, cx, cy), inPiece ? CellOf(alone, cx - 2, cy - 1) : black))
                << cx << "," << cy;
        }
}
