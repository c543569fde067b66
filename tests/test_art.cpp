// The embedded images: sizes, masks, shared masks and which cells hold
// pictures.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/Element.h"
#include "render/Art.h"
#include "render/ArtImages.h"
#include "render/Compositor.h"
#include "render/Images.h"
#include "render/Xpm.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kKey = 0xFFFF00FFu;  // the colour written under transparent pixels

render::RgbaImage Decode(const char* const* xpm) {
    render::RgbaImage img;
    std::string error;
    EXPECT_TRUE(render::DecodeXpm(xpm, img, &error)) << error;
    return img;
}

int CharsPerPixel(const char* const* xpm) {
    int w, h, n, cpp;
    EXPECT_EQ(std::sscanf(xpm[0], "%d %d %d %d", &w, &h, &n, &cpp), 4);
    return cpp;
}

int ColourCount(const char* const* xpm) {
    int w, h, n, cpp;
    EXPECT_EQ(std::sscanf(xpm[0], "%d %d %d %d", &w, &h, &n, &cpp), 4);
    return n;
}

struct SheetSize {
    int sheet;
    int width;
    int height;
};
const SheetSize kSizes[] = {{0, 288, 128}, {1, 112, 192}, {2, 208, 160}, {3, 304, 128}, {4, 80, 128}};

// Whether any pixel of the w x h rectangle at (x, y) of a decoded sheet is opaque.
bool AnyOpaque(const render::Sheet& s, int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (s.Opaque(i, j)) return true;
    return false;
}

}  // namespace

TEST(ArtSheets, EveryImageAndMaskDecodesToTheSheetSize) {
    for (const auto& size : kSizes)
        for (int ts = 0; ts < 6; ++ts) {
            SCOPED_TRACE("sheet " + std::to_string(size.sheet) + " tileset " + std::to_string(ts));
            render::RgbaImage image = Decode(art::SheetImageXpm(size.sheet, ts));
            render::RgbaImage mask = Decode(art::SheetMaskXpm(size.sheet, ts));
            EXPECT_EQ(image.width, size.width);
            EXPECT_EQ(image.height, size.height);
            EXPECT_EQ(mask.width, size.width);
            EXPECT_EQ(mask.height, size.height);
            EXPECT_EQ(CharsPerPixel(art::SheetImageXpm(size.sheet, ts)), 2);
            EXPECT_LE(ColourCount(art::SheetImageXpm(size.sheet, ts)), 256);
        }
}

TEST(ArtSheets, SourceTablePicksTheNamedImages) {
    // Desert and Wasteland share the building sheet, BD1 and BD2 the extras,
    // the four modern tilesets the units and the cursor sheet.
    EXPECT_EQ(art::SheetImageXpm(1, 3), building_02_xpm);
    EXPECT_EQ(art::SheetImageXpm(2, 3), unit_00_xpm);
    EXPECT_EQ(art::SheetImageXpm(4, 3), misc_00_xpm);
    EXPECT_EQ(art::SheetImageXpm(3, 5), extra_04_xpm);
    EXPECT_EQ(art::SheetMaskXpm(0, 5), terrain_04m_xpm);
    EXPECT_EQ(art::SheetMaskXpm(0, 2), terrain_00m_xpm);
    EXPECT_EQ(art::SheetMaskXpm(3, 4), extra_00m_xpm);
    EXPECT_EQ(art::SheetMaskXpm(1, 5), building_05m_xpm);
    EXPECT_EQ(art::SheetMaskXpm(4, 4), misc_04m_xpm);
    // Ids outside the table fall back to sheet 0 and tileset 0.
    EXPECT_EQ(art::SheetImageXpm(1, 6), building_00_xpm);
    EXPECT_EQ(art::SheetImageXpm(1, -1), building_00_xpm);
    EXPECT_EQ(art::SheetImageXpm(7, 2), terrain_02_xpm);
    EXPECT_EQ(art::SheetMaskXpm(-3, 99), terrain_00m_xpm);
}

TEST(ArtSheets, MasksAreBlackAndWhiteInTheirOwnFormat) {
    struct MaskFormat {
        const char* const* xpm;
        const char* name;
        int cpp;
        bool grey;
    };
    const MaskFormat masks[] = {
        {terrain_00m_xpm, "terrain_00m", 2, false},   {terrain_04m_xpm, "terrain_04m", 2, false},
        {building_00m_xpm, "building_00m", 2, false}, {building_04m_xpm, "building_04m", 2, false},
        {building_05m_xpm, "building_05m", 2, false}, {unit_00m_xpm, "unit_00m", 2, false},
        {unit_04m_xpm, "unit_04m", 2, false},         {extra_00m_xpm, "extra_00m", 1, true},
        {misc_00m_xpm, "misc_00m", 1, false},         {misc_04m_xpm, "misc_04m", 2, false},
        {misc_05m_xpm, "misc_05m", 1, false}};
    for (const auto& m : masks) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(CharsPerPixel(m.xpm), m.cpp);
        std::set<std::uint32_t> colours;
        for (std::uint32_t p : Decode(m.xpm).px) colours.insert(p);
        std::set<std::uint32_t> allowed = {kBlack, kWhite};
        if (m.grey) allowed.insert(0xFF040404u);
        for (std::uint32_t c : colours) EXPECT_TRUE(allowed.count(c)) << std::hex << c;
        EXPECT_TRUE(colours.count(kWhite));
        EXPECT_TRUE(colours.count(kBlack));
    }
}

// An image shows the key colour exactly where its mask is white, so a mask
// shared by several images fits each of them.
TEST(ArtSheets, SharedMasksFitEveryImageThatUsesThem) {
    for (const auto& size : kSizes)
        for (int ts = 0; ts < 6; ++ts) {
            SCOPED_TRACE("sheet " + std::to_string(size.sheet) + " tileset " + std::to_string(ts));
            render::RgbaImage image = Decode(art::SheetImageXpm(size.sheet, ts));
            render::RgbaImage mask = Decode(art::SheetMaskXpm(size.sheet, ts));
            ASSERT_EQ(image.px.size(), mask.px.size());
            size_t misfits = 0;
            for (size_t i = 0; i < image.px.size(); ++i) misfits += (image.px[i] == kKey) != (mask.px[i] == kWhite);
            EXPECT_EQ(misfits, 0u);
        }
}

TEST(ArtSheets, EveryCodeInUseHasAPictureInEveryTileset) {
    std::vector<int> codes;
    for (int code = 0; code < 240; ++code)
        if (code % 30 < 18) codes.push_back(code);  // every terrain cell of the sheet
    for (int army = 0; army < 6; ++army)
        for (int kind = 0; kind < 7; ++kind) codes.push_back(300 + 10 * army + kind);
    for (int army = 0; army < 5; ++army)
        for (int kind = 0; kind < 33; ++kind)
            if (kind < 13 || kind >= 20) codes.push_back(500 + 40 * army + kind);
    for (int code : {900, 901, 902, 920, 921, 923, 904, 924, 925, 926, 946, 966, 986, 1026, 1046}) {
        codes.push_back(code);
        for (int dy = 0; dy < 4; ++dy)
            for (int dx = 0; dx < 4; ++dx) {
                Element e = Element(Element(code).GetTopLeft()).MakeFromLargeOffset(dx, dy);
                if (Element(code).GetSize() > 1 && dx < Element(code).GetSize() && dy < Element(code).GetSize())
                    codes.push_back(e.GetValue());
            }
    }
    codes.push_back(codes::kEraser);
    for (int ts = 0; ts < 6; ++ts)
        for (int code : codes) {
            Element e(code);
            ASSERT_TRUE(e.Drawable());
            const render::Sheet& s = render::GetSheet(e.GetSpritesheet(), ts);
            int x = 16 * e.GetDrawX(), y = 16 * e.GetDrawY();
            int h = e.DoubleHeight() ? 32 : 16;
            ASSERT_LE(y + h, s.height) << "code " << code;
            ASSERT_LE(x + 16, s.width) << code;
            // the tile's own cell (the lower one of a tall picture) has a picture
            EXPECT_TRUE(AnyOpaque(s, x, y + h - 16, 16, 16)) << "code " << code << " tileset " << ts;
        }
}

TEST(ArtSheets, TallPicturesReachIntoTheCellAbove) {
    for (int ts = 0; ts < 6; ++ts) {
        SCOPED_TRACE(ts);
        for (int code : {210, 923, 301, 350, 356}) {
            Element e(code);
            ASSERT_TRUE(e.DoubleHeight());
            const render::Sheet& s = render::GetSheet(e.GetSpritesheet(), ts);
            EXPECT_TRUE(AnyOpaque(s, 16 * e.GetDrawX(), 16 * e.GetDrawY(), 16, 16)) << code;
        }
        // the mountain's top keeps the sky clear around its peak
        const render::Sheet& t = render::GetSheet(0, ts);
        EXPECT_FALSE(t.Opaque(0, 6 * 16));
    }
}

TEST(ArtSheets, CursorRegionsHoldPictures) {
    struct Region {
        int x, y, w, h;
    };
    const Region regions[] = {{0, 0, 16, 16},  {16, 0, 32, 16},  {48, 0, 32, 16},
                              {0, 16, 18, 18}, {18, 16, 48, 48}, {0, 64, 64, 64}};
    for (int ts : {0, 4, 5})
        for (const auto& r : regions) {
            const render::Sheet& s = render::GetSheet(4, ts);
            EXPECT_TRUE(AnyOpaque(s, r.x, r.y, r.w, r.h)) << ts << " " << r.x << "," << r.y;
            // a frame leaves its inside clear
            if (r.w >= 18 && r.y >= 16) {
                EXPECT_FALSE(s.Opaque(r.x + r.w / 2, r.y + r.h / 2));
            }
        }
}

TEST(ArtImages, ToolbarHighlightAndIconSizes) {
    struct Named {
        const char* const* xpm;
        int w, h;
    };
    const Named images[] = {
        {xpmNew, 16, 15},    {xpmOpen, 16, 15},     {xpmSave, 16, 15},   {xpmCut, 16, 15},
        {xpmCopy, 16, 15},   {xpmPaste, 16, 15},    {xpmUndo, 16, 15},   {xpmRedo, 16, 15},
        {xpmPencil, 16, 15}, {xpmLine, 16, 15},     {xpmSquare, 16, 15}, {xpmSquarefill, 16, 15},
        {xpmBucket, 16, 15}, {xpmSelector, 16, 15}, {xpmWand, 16, 15},   {xpmNotebookSelected, 23, 23},
        {xpmIcon16, 16, 16}, {xpmIcon32, 32, 32},   {xpmIcon48, 48, 48}};
    for (const auto& n : images) {
        render::RgbaImage img = Decode(n.xpm);
        EXPECT_EQ(img.width, n.w);
        EXPECT_EQ(img.height, n.h);
        bool opaque = false;
        for (std::uint32_t p : img.px) opaque |= (p >> 24) != 0;
        EXPECT_TRUE(opaque);
    }
    // the lookups hand out the same arrays
    EXPECT_EQ(images::ToolbarXpm(images::kToolNew), xpmNew);
    EXPECT_EQ(images::ToolbarXpm(images::kToolSquarefill), xpmSquarefill);
    EXPECT_EQ(images::ToolbarXpm(images::kToolSelector), xpmSelector);
    EXPECT_EQ(images::ToolbarXpm(images::kToolWand), xpmWand);
    EXPECT_EQ(images::ToolbarXpm(static_cast<images::Tool>(15)), xpmNew);
    EXPECT_EQ(images::ToolbarXpm(static_cast<images::Tool>(-1)), xpmNew);
    EXPECT_EQ(images::NotebookSelectedXpm(), xpmNotebookSelected);
    EXPECT_EQ(images::IconXpm(16), xpmIcon16);
    EXPECT_EQ(images::IconXpm(48), xpmIcon48);
    EXPECT_EQ(images::IconXpm(64), xpmIcon32);
    render::RgbaImage hl = Decode(xpmNotebookSelected);
    EXPECT_EQ(hl.At(11, 11), 0xFFCFCBBDu);
    // sunken: darker at the top left than at the bottom right
    auto lum = [](std::uint32_t p) { return ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255); };
    EXPECT_LT(lum(hl.At(0, 11)), lum(hl.At(22, 11)));
    EXPECT_LT(lum(hl.At(11, 0)), lum(hl.At(11, 22)));
}

TEST(ArtXpm, DecoderRejectsMalformedData) {
    const char* badHeader[] = {"2 x 1 1"};
    const char* badColour[] = {"1 1 1 1", "a c #12345", "a"};
    const char* unknownPixel[] = {"2 1 1 1", "a c #000000", "ab"};
    const char* shortRow[] = {"3 1 1 1", "a c #000000", "aa"};
    const char* wideCode[] = {"1 1 1 3", "abc c #000000", "abc"};
    const char* unknownPair[] = {"2 1 1 2", "ab c #000000", "abcd"};
    const char* unprintablePair[] = {"1 1 1 2", "ab c #000000", "\x01\x02"};
    const char* unknownBytePair[] = {"1 1 1 2", "\xC3\xA9 c #000000", "\xC3\xAA"};
    for (const char* const* xpm :
         {static_cast<const char* const*>(badHeader), static_cast<const char* const*>(badColour),
          static_cast<const char* const*>(unknownPixel), static_cast<const char* const*>(shortRow),
          static_cast<const char* const*>(wideCode), static_cast<const char* const*>(unknownPair),
          static_cast<const char* const*>(unprintablePair), static_cast<const char* const*>(unknownBytePair)}) {
        render::RgbaImage img;
        std::string error;
        EXPECT_FALSE(render::DecodeXpm(xpm, img, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(img.px.empty());
    }
    const char* good[] = {"2 1 2 1", "a c None", "b c #0f8", "ab"};
    render::RgbaImage img;
    ASSERT_TRUE(render::DecodeXpm(good, img));
    EXPECT_EQ(img.px[0], 0u);
    EXPECT_EQ(img.px[1], 0xFF00FF88u);
    // Two characters a pixel, printable or any bytes.
    const char* pairs[] = {"3 1 3 2", "ab c None", "~~ c #102030", "  c #FFFFFF", "ab~~  "};
    ASSERT_TRUE(render::DecodeXpm(pairs, img));
    EXPECT_EQ(img.px, (std::vector<std::uint32_t>{0u, 0xFF102030u, 0xFFFFFFFFu}));
    const char* bytePairs[] = {"2 1 2 2", "\xC3\xA9 c #FFFFFF", "ab c #000000", "ab\xC3\xA9"};
    ASSERT_TRUE(render::DecodeXpm(bytePairs, img));
    EXPECT_EQ(img.px, (std::vector<std::uint32_t>{0xFF000000u, 0xFFFFFFFFu}));
}

namespace {

// Which pixels of a terrain cell differ from the plain cell beside them:
// the part of the picture that a road, river or pipe adds to the ground.
bool Marked(const render::Sheet& s, int code, int x, int y) {
    const int cx = 16 * (code % 30), cy = 16 * (code / 30);
    return s.px[static_cast<size_t>(cy + y) * s.width + cx + x] != s.px[static_cast<size_t>(y) * s.width + x];
}

enum : int { kN = 1, kS = 2, kW = 4, kE = 8 };
struct Piece {
    int code;
    int sides;
};

}  // namespace

// Every piece that joins a side meets every piece that joins the opposite
// side along exactly the same pixels, in every tileset.
TEST(ArtTerrain, ConnectedPiecesMeetAlongTheSameEdgePixels) {
    // clang-format off
    const std::vector<std::vector<Piece>> kinds = {
        {{1, kW | kE}, {31, kN | kS}, {61, 15}, {75, kE}, {105, kS}, {121, kS | kE}, {122, kS | kW},
         {151, kN | kS | kE}, {152, kN | kS | kW}, {181, kS | kW | kE}, {182, kN | kW | kE}, {211, kN | kE},
         {212, kN | kW}},
        {{3, kW | kE}, {33, kN | kS}, {63, 15}, {123, kS | kE}, {124, kS | kW}, {153, kN | kS | kE},
         {154, kN | kS | kW}, {183, kS | kW | kE}, {184, kN | kW | kE}, {213, kN | kE}, {214, kN | kW}},
        {{16, kW | kE}, {46, kN | kS}, {17, kS | kE}, {47, kS | kW}, {77, kN | kE}, {107, kN | kW},
         {76, kE}, {106, kW}, {136, kS}, {166, kN}, {226, kW | kE}, {196, kN | kS}, {227, kW | kE},
         {197, kN | kS}},
    };
    // clang-format on
    for (int ts = 0; ts < 6; ++ts) {
        const render::Sheet& s = render::GetSheet(0, ts);
        for (const auto& pieces : kinds)
            for (const Piece& a : pieces)
                for (const Piece& b : pieces) {
                    if ((a.sides & kE) && (b.sides & kW)) {
                        for (int y = 0; y < 16; ++y)
                            EXPECT_EQ(Marked(s, a.code, 15, y), Marked(s, b.code, 0, y))
                                << a.code << " west of " << b.code << " row " << y << " tileset " << ts;
                    }
                    if ((a.sides & kS) && (b.sides & kN)) {
                        for (int x = 0; x < 16; ++x)
                            EXPECT_EQ(Marked(s, a.code, x, 15), Marked(s, b.code, x, 0))
                                << a.code << " north of " << b.code << " column " << x << " tileset " << ts;
                    }
                }
    }
}

// Shore strips continue into the next sea cell along the same coast, and
// the corner pieces meet the strips of the cells beside them.
TEST(ArtTerrain, ShoreOverlaysJoinAlongTheCoast) {
    for (int ts = 0; ts < 6; ++ts) {
        const render::Sheet& s = render::GetSheet(0, ts);
        auto opaque = [&](int code, int x, int y) { return s.Opaque(16 * (code % 30) + x, 16 * (code / 30) + y); };
        for (int t = 0; t < 16; ++t) {
            EXPECT_EQ(opaque(125, t, 0), opaque(125, t, 15)) << ts;  // land to the west, cells stacked
            EXPECT_EQ(opaque(126, t, 0), opaque(126, t, 15)) << ts;
            EXPECT_EQ(opaque(155, 0, t), opaque(155, 15, t)) << ts;  // land to the north, side by side
            EXPECT_EQ(opaque(156, 0, t), opaque(156, 15, t)) << ts;
            // a land corner to the north-west continues the strips of the
            // cells west of and above the sea cell
            EXPECT_EQ(opaque(96, 0, t), opaque(155, 15, t)) << ts;
            EXPECT_EQ(opaque(96, t, 0), opaque(125, t, 15)) << ts;
            EXPECT_EQ(opaque(65, 15, t), opaque(156, 0, t)) << ts;
            EXPECT_EQ(opaque(65, t, 15), opaque(126, t, 0)) << ts;
        }
    }
}

namespace {

// The shoal pictures by the sides they face: land, more shoal, or open sea.
enum Side { kLand, kShoal, kOpen };
struct ShoalPiece {
    int code;
    Side n, s, w, e;
};
// clang-format off
const ShoalPiece kShoals[] = {
    {219, kOpen, kLand, kLand, kLand},   {189, kLand, kOpen, kLand, kLand},  {159, kLand, kLand, kOpen, kLand},
    {129, kLand, kLand, kLand, kOpen},   {73, kLand, kShoal, kLand, kShoal}, {71, kLand, kShoal, kLand, kOpen},
    {13, kLand, kOpen, kLand, kShoal},   {11, kLand, kOpen, kLand, kOpen},   {72, kLand, kShoal, kShoal, kLand},
    {14, kLand, kShoal, kOpen, kLand},   {74, kLand, kOpen, kShoal, kLand},  {12, kLand, kOpen, kOpen, kLand},
    {101, kShoal, kLand, kLand, kShoal}, {103, kShoal, kLand, kLand, kOpen}, {43, kOpen, kLand, kLand, kShoal},
    {41, kOpen, kLand, kLand, kOpen},    {102, kShoal, kLand, kShoal, kLand}, {104, kShoal, kLand, kOpen, kLand},
    {44, kOpen, kLand, kShoal, kLand},   {42, kOpen, kLand, kOpen, kLand},   {39, kLand, kOpen, kShoal, kShoal},
    {131, kLand, kOpen, kShoal, kOpen},  {132, kLand, kOpen, kOpen, kShoal}, {99, kLand, kOpen, kOpen, kOpen},
    {40, kOpen, kLand, kShoal, kShoal},  {161, kOpen, kLand, kShoal, kOpen}, {162, kOpen, kLand, kOpen, kShoal},
    {100, kOpen, kLand, kOpen, kOpen},   {9, kShoal, kShoal, kLand, kOpen},  {191, kShoal, kOpen, kLand, kOpen},
    {221, kOpen, kShoal, kLand, kOpen},  {69, kOpen, kOpen, kLand, kOpen},   {10, kShoal, kShoal, kOpen, kLand},
    {192, kShoal, kOpen, kOpen, kLand},  {222, kOpen, kShoal, kOpen, kLand}, {70, kOpen, kOpen, kOpen, kLand},
};
// clang-format on

// Whether a pixel of a terrain cell differs from open sea at that position.
bool NotSea(const render::Sheet& s, int code, int x, int y) {
    const int cx = 16 * (code % 30), cy = 16 * (code / 30);
    return s.px[static_cast<size_t>(cy + y) * s.width + cx + x] !=
           s.px[static_cast<size_t>(32 + y) * s.width + x];  // 60: column 0, row 2
}

}  // namespace

// Shoals along one coast continue into each other, and a shoal that faces
// open sea meets the shore strip of that sea cell.
TEST(ArtTerrain, ShoalsMeetTheirNeighbours) {
    for (int ts = 0; ts < 6; ++ts) {
        const render::Sheet& s = render::GetSheet(0, ts);
        auto overlay = [&](int code, int x, int y) { return s.Opaque(16 * (code % 30) + x, 16 * (code / 30) + y); };
        for (const auto& a : kShoals) {
            for (const auto& b : kShoals) {
                // side by side, a to the west, on the same coast
                if (a.e == kShoal && b.w == kShoal && a.n == b.n && a.s == b.s && (a.n == kLand || a.s == kLand)) {
                    for (int y = 0; y < 16; ++y)
                        EXPECT_EQ(NotSea(s, a.code, 15, y), NotSea(s, b.code, 0, y))
                            << a.code << " west of " << b.code << " row " << y << " tileset " << ts;
                }
                // stacked, a to the north
                if (a.s == kShoal && b.n == kShoal && a.w == b.w && a.e == b.e && (a.w == kLand || a.e == kLand)) {
                    for (int x = 0; x < 16; ++x)
                        EXPECT_EQ(NotSea(s, a.code, x, 15), NotSea(s, b.code, x, 0))
                            << a.code << " north of " << b.code << " column " << x << " tileset " << ts;
                }
            }
            // open sea to the east, the coast running on: the sea cell shows
            // the strip of the same land side
            if (a.e == kOpen && a.n == kLand && a.s != kLand) {
                for (int y = 0; y < 16; ++y)
                    EXPECT_EQ(NotSea(s, a.code, 15, y), overlay(155, 0, y)) << a.code << " " << ts;
            }
            if (a.w == kOpen && a.s == kLand && a.n != kLand) {
                for (int y = 0; y < 16; ++y)
                    EXPECT_EQ(NotSea(s, a.code, 0, y), overlay(156, 15, y)) << a.code << " " << ts;
            }
        }
    }
}
