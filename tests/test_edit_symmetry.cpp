// Symmetric drawing: where a cell's images lie in every mode, the army
// exchange, large extras mirrored whole, every placing tool of the document
// in every mode on small text-drawn maps (as the maps are saved), the one HQ
// per army rule at the images, one undo point per action, and the check of
// the status report.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "doc/Document.h"
#include "edit/Flood.h"
#include "edit/Selection.h"
#include "edit/Shapes.h"
#include "edit/StatusReport.h"
#include "edit/Symmetry.h"
#include "io/ClipboardPayload.h"
#include "io/MapCodec.h"
#include "model/Preferences.h"
#include "test_edit_fixture.h"

namespace {

using doc::Document;
using edit::Mirror;
using edit::Symmetry;
using edit_test::MapFromRows;
using edit_test::Rows;
using Cell = edit::Point<int>;

const char* Name(Symmetry mode) {
    switch (mode) {
        case Symmetry::None: return "none";
        case Symmetry::LeftRight: return "left and right";
        case Symmetry::TopBottom: return "top and bottom";
        case Symmetry::Point: return "point";
        case Symmetry::FourWays: return "four ways";
    }
    return "?";
}

// Units drawn as rows: '.' no unit, 'i' 'j' 'k' 'l' 'm' a rifleman of army
// 0, 1, 2, 3, 4.
int UnitCode(char c) { return c == '.' ? codes::kNoUnit : codes::Unit(codes::kRifleman, c - 'i'); }

char UnitChar(Element unit) {
    if (unit == codes::kNoUnit) return '.';
    const int army = unit.GetArmy();
    if (unit.Simplify() != codes::kRifleman || army < 0 || army > 4) return '?';
    return static_cast<char>('i' + army);
}

// A map of background rows (test_edit_fixture.h) and unit rows, stored as
// drawn without the placement rules.
Map MapOf(const std::vector<std::string>& background, const std::vector<std::string>& units = {}) {
    Map map = MapFromRows(background);
    if (!units.empty()) {
        Grid grid = map.GetForeground();
        for (int y = 0; y < map.GetHeight(); ++y)
            for (int x = 0; x < map.GetWidth(); ++x) grid.At(x, y) = Element(UnitCode(units[y][x]));
        map.SetForeground(grid);
        map.SetDirty(false);
    }
    return map;
}

std::vector<std::string> UnitRows(const Map& map) {
    std::vector<std::string> rows(map.GetHeight(), std::string(map.GetWidth(), ' '));
    for (int y = 0; y < map.GetHeight(); ++y)
        for (int x = 0; x < map.GetWidth(); ++x) rows[y][x] = UnitChar(map.GetForeground(x, y));
    return rows;
}

// The map as a native file holds it, read back.
Map Saved(const Map& map) {
    const io::EncodeResult file = io::Encode(map, kMapTypeNative);
    EXPECT_EQ(io::Outcome::kSuccess, file.outcome);
    io::DecodeResult read = io::Decode(file.bytes);
    EXPECT_TRUE(read.map.has_value());
    return read.map ? *read.map : Map(1, 1);
}

// ---------------------------------------------------------------------------
// Geometry

struct ImagesCase {
    Symmetry mode;
    int width;
    int height;
    Cell cell;
    std::vector<edit::CellImage> images;  // the identity first
};

TEST(SymmetryGeometry, EveryModeOnOddAndEvenSidesNarrowMapsAndCorners) {
    using M = Mirror;
    const ImagesCase cases[] = {
        {Symmetry::None, 6, 4, {3, 2}, {{{3, 2}, M::Identity}}},
        // Left and right: a corner, the middle column of an odd width, a
        // 1-wide map.
        {Symmetry::LeftRight, 6, 4, {0, 0}, {{{0, 0}, M::Identity}, {{5, 0}, M::LeftRight}}},
        {Symmetry::LeftRight, 6, 4, {2, 3}, {{{2, 3}, M::Identity}, {{3, 3}, M::LeftRight}}},
        {Symmetry::LeftRight, 5, 3, {2, 1}, {{{2, 1}, M::Identity}}},
        {Symmetry::LeftRight, 5, 3, {4, 2}, {{{4, 2}, M::Identity}, {{0, 2}, M::LeftRight}}},
        {Symmetry::LeftRight, 1, 3, {0, 2}, {{{0, 2}, M::Identity}}},
        // Top and bottom.
        {Symmetry::TopBottom, 6, 4, {5, 3}, {{{5, 3}, M::Identity}, {{5, 0}, M::TopBottom}}},
        {Symmetry::TopBottom, 5, 3, {4, 1}, {{{4, 1}, M::Identity}}},
        {Symmetry::TopBottom, 3, 1, {0, 0}, {{{0, 0}, M::Identity}}},
        // Half turn: the centre of an odd map is its own image, a cell of
        // the middle column goes to the other end of that column.
        {Symmetry::Point, 6, 4, {0, 0}, {{{0, 0}, M::Identity}, {{5, 3}, M::HalfTurn}}},
        {Symmetry::Point, 6, 4, {5, 0}, {{{5, 0}, M::Identity}, {{0, 3}, M::HalfTurn}}},
        {Symmetry::Point, 5, 3, {2, 1}, {{{2, 1}, M::Identity}}},
        {Symmetry::Point, 5, 3, {2, 0}, {{{2, 0}, M::Identity}, {{2, 2}, M::HalfTurn}}},
        {Symmetry::Point, 1, 1, {0, 0}, {{{0, 0}, M::Identity}}},
        // Four ways: four corners, on a map that is not square too; on an
        // axis two places; at the centre one.
        {Symmetry::FourWays,
         6,
         4,
         {0, 0},
         {{{0, 0}, M::Identity}, {{5, 0}, M::LeftRight}, {{0, 3}, M::TopBottom}, {{5, 3}, M::HalfTurn}}},
        {Symmetry::FourWays,
         7,
         4,
         {5, 3},
         {{{5, 3}, M::Identity}, {{1, 3}, M::LeftRight}, {{5, 0}, M::TopBottom}, {{1, 0}, M::HalfTurn}}},
        {Symmetry::FourWays, 5, 3, {2, 0}, {{{2, 0}, M::Identity}, {{2, 2}, M::TopBottom}}},
        {Symmetry::FourWays, 5, 3, {0, 1}, {{{0, 1}, M::Identity}, {{4, 1}, M::LeftRight}}},
        {Symmetry::FourWays, 5, 3, {2, 1}, {{{2, 1}, M::Identity}}},
        {Symmetry::FourWays, 1, 4, {0, 0}, {{{0, 0}, M::Identity}, {{0, 3}, M::TopBottom}}},
        {Symmetry::FourWays, 1, 1, {0, 0}, {{{0, 0}, M::Identity}}},
    };
    for (const ImagesCase& c : cases) {
        SCOPED_TRACE(std::string(Name(c.mode)) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                     " at " + std::to_string(c.cell.x) + "," + std::to_string(c.cell.y));
        const auto images = edit::CellImages(c.mode, c.width, c.height, c.cell.x, c.cell.y);
        ASSERT_EQ(c.images.size(), images.size());
        for (std::size_t i = 0; i < images.size(); ++i) {
            EXPECT_EQ(c.images[i].cell, images[i].cell) << i;
            EXPECT_EQ(c.images[i].mirror, images[i].mirror) << i;
        }
    }
}

TEST(SymmetryGeometry, RectanglesMirrorToTheirImagesBounds) {
    EXPECT_EQ(Rect({7, 1, 3, 2}), edit::MirrorRect(Mirror::LeftRight, 12, 8, {2, 1, 3, 2}));
    EXPECT_EQ(Rect({2, 5, 3, 2}), edit::MirrorRect(Mirror::TopBottom, 12, 8, {2, 1, 3, 2}));
    EXPECT_EQ(Rect({7, 5, 3, 2}), edit::MirrorRect(Mirror::HalfTurn, 12, 8, {2, 1, 3, 2}));
    // A rectangle on the axis of an odd side is its own image.
    EXPECT_EQ(Rect({1, 0, 3, 2}), edit::MirrorRect(Mirror::LeftRight, 5, 3, {1, 0, 3, 2}));
}

struct ExchangeCase {
    int code;
    Symmetry mode;
    Mirror mirror;
    int expected;
};

TEST(SymmetryArmies, TwoImagesSwapPairsFourWaysGivesEachQuarterItsArmy) {
    using codes::Building;
    using codes::Unit;
    const int hq = codes::kHeadquarters;
    const int rifle = codes::kRifleman;
    const ExchangeCase cases[] = {
        // Two images: 0 <-> 1 and 2 <-> 3, whichever the mirror.
        {Building(hq, 0), Symmetry::LeftRight, Mirror::LeftRight, Building(hq, 1)},
        {Building(hq, 1), Symmetry::TopBottom, Mirror::TopBottom, Building(hq, 0)},
        {Building(hq, 2), Symmetry::Point, Mirror::HalfTurn, Building(hq, 3)},
        {Unit(rifle, 3), Symmetry::LeftRight, Mirror::LeftRight, Unit(rifle, 2)},
        {Unit(codes::kBattleship, 0), Symmetry::Point, Mirror::HalfTurn, Unit(codes::kBattleship, 1)},
        // Four ways: top left 0, top right 1, bottom right 2, bottom left 3.
        {Building(hq, 0), Symmetry::FourWays, Mirror::LeftRight, Building(hq, 1)},
        {Building(hq, 0), Symmetry::FourWays, Mirror::TopBottom, Building(hq, 3)},
        {Building(hq, 0), Symmetry::FourWays, Mirror::HalfTurn, Building(hq, 2)},
        {Building(codes::kCity, 3), Symmetry::FourWays, Mirror::TopBottom, Building(codes::kCity, 0)},
        {Building(codes::kLab, 2), Symmetry::FourWays, Mirror::LeftRight, Building(codes::kLab, 3)},
        {Unit(rifle, 1), Symmetry::FourWays, Mirror::TopBottom, Unit(rifle, 2)},
        {Unit(rifle, 1), Symmetry::FourWays, Mirror::HalfTurn, Unit(rifle, 3)},
        // What has no army of the four stays.
        {Building(hq, 4), Symmetry::FourWays, Mirror::HalfTurn, Building(hq, 4)},
        {Unit(rifle, 4), Symmetry::LeftRight, Mirror::LeftRight, Unit(rifle, 4)},
        {Building(codes::kLab, codes::kNeutral), Symmetry::LeftRight, Mirror::LeftRight,
         Building(codes::kLab, codes::kNeutral)},
        {codes::kMissileSilo, Symmetry::FourWays, Mirror::TopBottom, codes::kMissileSilo},
        {codes::kRoad, Symmetry::LeftRight, Mirror::LeftRight, codes::kRoad},
        {codes::kBridgeNorthSouth, Symmetry::FourWays, Mirror::HalfTurn, codes::kBridgeNorthSouth},
        {codes::kAncientRuins, Symmetry::LeftRight, Mirror::LeftRight, codes::kAncientRuins},
        {codes::kNoUnit, Symmetry::LeftRight, Mirror::LeftRight, codes::kNoUnit},
        // The placement itself, and no mode, change nothing.
        {Building(hq, 0), Symmetry::FourWays, Mirror::Identity, Building(hq, 0)},
        {Building(hq, 0), Symmetry::None, Mirror::LeftRight, Building(hq, 0)},
    };
    for (const ExchangeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + Name(c.mode) + " mirror " + std::to_string(int(c.mirror)));
        EXPECT_EQ(c.expected, edit::ExchangeArmies(Element(c.code), c.mode, c.mirror).GetValue());
    }
}

// ---------------------------------------------------------------------------
// Large extras

// Every background code of the n x n block at (x, y).
std::vector<int> Block(const Map& map, int x, int y, int n) {
    std::vector<int> codes;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) codes.push_back(map.GetBackground(x + i, y + j).GetValue());
    return codes;
}

TEST(SymmetryLargeExtras, MirroredWholeWithTheirPiecesInOrder) {
    struct Case {
        const char* what;
        Symmetry mode;
        int width;
        int height;
        int icon;
        Cell at;         // where the icon is placed (offset (1, 1) of the footprint)
        Cell image;      // the top-left of the image's footprint
        bool twoPlaces;  // false: the image would overlap, placed once
    };
    const Case cases[] = {
        {"3x3 at columns 0-2 lands at W-3..W-1", Symmetry::LeftRight, 8, 5, codes::kAncientRuins, {1, 1}, {5, 0}, true},
        {"4x4 at columns 0-3 lands at W-4..W-1", Symmetry::LeftRight, 9, 6, codes::kVolcano, {1, 1}, {5, 0}, true},
        {"4x4 to the bottom", Symmetry::TopBottom, 6, 10, codes::kCastle, {2, 1}, {1, 6}, true},
        {"4x4 half turned", Symmetry::Point, 9, 8, codes::kMonument, {1, 2}, {5, 3}, true},
        {"3x3 across the middle column", Symmetry::LeftRight, 7, 5, codes::kAncientRuins, {3, 1}, {2, 0}, false},
        {"4x4 across the middle of an even width", Symmetry::LeftRight, 8, 6, codes::kVolcano, {3, 1}, {2, 0}, false},
        {"4x4 astride the axis off the middle", Symmetry::LeftRight, 8, 6, codes::kVolcano, {2, 1}, {1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Map plains(c.width, c.height);
        plains.Fill(Element(codes::kPlains));
        Document document(plains, [] { return 10; });
        document.SetSymmetry(c.mode);
        document.AddUndoPoint();
        document.PlaceTile(c.at.x, c.at.y, Element(c.icon));
        const Map& map = document.GetMap();
        const int n = Element(c.icon).GetSize();
        const std::vector<int> drawn = Block(map, c.at.x - 1, c.at.y - 1, n);
        // The pieces stand in their own arrangement where they were drawn...
        EXPECT_EQ(Element(c.icon).GetTopLeft(), drawn.front());
        EXPECT_EQ(Element(c.icon).GetTopLeft() + (n - 1) + 20 * (n - 1), drawn.back());
        // ...and, unless the two would overlap, the same at the image.
        int pieces = 0;
        for (int x = 0; x < c.width; ++x)
            for (int y = 0; y < c.height; ++y) pieces += map.GetBackground(x, y).IsExtra() ? 1 : 0;
        if (c.twoPlaces) {
            EXPECT_EQ(drawn, Block(map, c.image.x, c.image.y, n));
            EXPECT_EQ(2 * n * n, pieces);
            EXPECT_TRUE(status::CheckSymmetry(map, c.mode).symmetric);
        } else {
            EXPECT_EQ(n * n, pieces) << "placed once";
        }
        EXPECT_EQ(1u, document.GetHistory().UndoCount());
    }
}

TEST(SymmetryLargeExtras, AHalfTurnMovesThePieceWholeBothWays) {
    // A 6 x 5 piece of map holding a 4 x 4 object at its top left.
    Grid background(6, 5, Element(codes::kPlains));
    Grid units(6, 5, Element(codes::kNoUnit));
    const int topLeft = Element(codes::kVolcano).GetTopLeft();
    for (int m = 0; m < 4; ++m)
        for (int s = 0; s < 4; ++s) background.At(m, s) = Element(topLeft + m + 20 * s);
    units.At(5, 4) = Element(codes::Unit(codes::kRifleman, 0));
    edit::MirrorTiles(background, units, Mirror::HalfTurn, Symmetry::Point);
    for (int m = 0; m < 4; ++m)
        for (int s = 0; s < 4; ++s) EXPECT_EQ(topLeft + m + 20 * s, background.At(2 + m, 1 + s).GetValue());
    EXPECT_EQ(codes::Unit(codes::kRifleman, 1), units.At(0, 0).GetValue()) << "moved and of the other army";
}

// ---------------------------------------------------------------------------
// Every tool in every mode

// A drawing action as the canvas makes it: its undo point(s) and its
// placements, through the document.
using Action = std::function<void(Document&)>;

struct Tool {
    const char* name;
    std::vector<std::string> background;
    std::vector<std::string> units;
    Action action;
    std::size_t undoPoints;
};

// The payload of a piece of map, as the clipboard carries it.
io::ClipboardPayload PayloadOf(Map piece) {
    edit::FloatingSelection copy(piece, {[] {}});
    copy.Select(0, 0, piece.GetWidth(), piece.GetHeight());
    return *io::DecodeClipboardPayload(copy.EncodePayload());
}

std::vector<Tool> Tools() {
    const Element rifle0(codes::Unit(codes::kRifleman, 0));
    const Element rifle1(codes::Unit(codes::kRifleman, 1));
    const std::vector<std::string> plains64(4, "######");
    const std::vector<std::string> corners = {"#W##W#", "######", "######", "#W##W#"};
    const std::vector<std::string> cornerUnits = {"i....j", "......", "......", "l....k"};
    return {
        {"pencil stroke of units",
         plains64,
         {},
         [=](Document& d) {
             d.AddUndoPoint();
             for (const Cell c : {Cell{0, 0}, Cell{1, 0}, Cell{1, 1}}) d.PlaceTile(c.x, c.y, rifle0);
         },
         1},
        {"line of road over rivers",
         {"#~##~#", "#~##~#", "#~##~#", "#~##~#"},
         {},
         [](Document& d) {
             d.AddUndoPoint();
             d.PlaceTiles(edit::CellSet{{0, 1}, {1, 1}, {2, 1}}, Element(codes::kRoad), {},
                          Document::Report::EachPlacement);
         },
         1},
        {"square of units on an odd map",
         {"#####", "#####", "#####"},
         {},
         [=](Document& d) {
             d.AddUndoPoint();
             d.PlaceTiles(edit::CellSet{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, rifle1, {},
                          Document::Report::EachPlacement);
         },
         1},
        {"filled square of mountains",
         plains64,
         {},
         [](Document& d) {
             d.AddUndoPoint();
             d.PlaceTiles(edit::CellSet{{0, 0}, {0, 1}, {1, 0}, {1, 1}}, Element(codes::kMountain), {},
                          Document::Report::EachPlacement);
         },
         1},
        {"bucket of woods",
         {"..M###", "..M###", "MMM###", "######"},
         {},
         [](Document& d) {
             d.AddUndoPoint();
             d.PlaceTiles(edit::FloodRegion(d.GetMap(), 0, 0), Element(codes::kWoods), {}, Document::Report::Bounds);
         },
         1},
        {"paste and stamp",
         plains64,
         {},
         [=](Document& d) {
             Map piece = MapOf({"0W"}, {".i"});
             const io::ClipboardPayload payload = PayloadOf(piece);
             d.ChangeSelection(
                 [&](edit::FloatingSelection& s) { return s.Paste(payload, edit::PasteLayers::All, 0, 0); });
             d.ChangeSelection([](edit::FloatingSelection& s) { return s.CancelSelection(true, false); });
         },
         1},
        {"stamp astride the axis",
         {"#####", "#####", "#####"},
         {},
         [](Document& d) {
             const io::ClipboardPayload payload = PayloadOf(MapOf({"W0"}));
             d.ChangeSelection(
                 [&](edit::FloatingSelection& s) { return s.Paste(payload, edit::PasteLayers::All, 1, 0); });
             d.ChangeSelection([](edit::FloatingSelection& s) { return s.CancelSelection(true, false); });
         },
         1},
        {"delete units, then drop", corners, cornerUnits,
         [](Document& d) {
             d.ChangeSelection([](edit::FloatingSelection& s) { return s.Select(0, 0, 2, 1); });
             d.ChangeSelection([](edit::FloatingSelection& s) { return s.DeleteUnits(); });
             d.ChangeSelection([](edit::FloatingSelection& s) { return s.CancelSelection(true, false); });
         },
         2},
        {"remove selection", corners, cornerUnits,
         [](Document& d) {
             d.ChangeSelection([](edit::FloatingSelection& s) { return s.Select(0, 0, 2, 1); });
             d.ChangeSelection([](edit::FloatingSelection& s) { return s.CancelSelection(false, true); });
         },
         1},
    };
}

struct ToolCase {
    const char* tool;
    Symmetry mode;
    std::vector<std::string> background;
    std::vector<std::string> units;  // empty: no unit anywhere
};

// clang-format off
const ToolCase kToolCases[] = {
    // A stroke: the images take the exchanged armies (four ways: 1 right,
    // 3 below, 2 diagonally).
    {"pencil stroke of units", Symmetry::None, {"######", "######", "######", "######"},
                                               {"ii....", ".i....", "......", "......"}},
    {"pencil stroke of units", Symmetry::LeftRight, {"######", "######", "######", "######"},
                                                    {"ii..jj", ".i..j.", "......", "......"}},
    {"pencil stroke of units", Symmetry::TopBottom, {"######", "######", "######", "######"},
                                                    {"ii....", ".i....", ".j....", "jj...."}},
    {"pencil stroke of units", Symmetry::Point, {"######", "######", "######", "######"},
                                                {"ii....", ".i....", "....j.", "....jj"}},
    {"pencil stroke of units", Symmetry::FourWays, {"######", "######", "######", "######"},
                                                   {"ii..jj", ".i..j.", ".l..k.", "ll..kk"}},
    // Road over a river is carried by a bridge at every image, each turned
    // by its own neighbours.
    {"line of road over rivers", Symmetry::None, {"#~##~#", "R=R#~#", "#~##~#", "#~##~#"}, {}},
    {"line of road over rivers", Symmetry::LeftRight, {"#~##~#", "R=RR=R", "#~##~#", "#~##~#"}, {}},
    {"line of road over rivers", Symmetry::TopBottom, {"#~##~#", "R=R#~#", "R=R#~#", "#~##~#"}, {}},
    {"line of road over rivers", Symmetry::Point, {"#~##~#", "R=R#~#", "#~#R=R", "#~##~#"}, {}},
    {"line of road over rivers", Symmetry::FourWays, {"#~##~#", "R=RR=R", "R=RR=R", "#~##~#"}, {}},
    // The middle column and row are their own images; what the shape drew
    // there keeps its army.
    {"square of units on an odd map", Symmetry::None, {"#####", "#####", "#####"}, {"jjj..", "j.j..", "jjj.."}},
    {"square of units on an odd map", Symmetry::LeftRight, {"#####", "#####", "#####"}, {"jjjii", "j.j.i", "jjjii"}},
    {"square of units on an odd map", Symmetry::TopBottom, {"#####", "#####", "#####"}, {"jjj..", "j.j..", "jjj.."}},
    {"square of units on an odd map", Symmetry::Point, {"#####", "#####", "#####"}, {"jjjii", "j.j.i", "jjjii"}},
    {"square of units on an odd map", Symmetry::FourWays, {"#####", "#####", "#####"}, {"jjjii", "j.j.i", "jjjii"}},
    {"filled square of mountains", Symmetry::None, {"MM####", "MM####", "######", "######"}, {}},
    {"filled square of mountains", Symmetry::LeftRight, {"MM##MM", "MM##MM", "######", "######"}, {}},
    {"filled square of mountains", Symmetry::TopBottom, {"MM####", "MM####", "MM####", "MM####"}, {}},
    {"filled square of mountains", Symmetry::Point, {"MM####", "MM####", "####MM", "####MM"}, {}},
    {"filled square of mountains", Symmetry::FourWays, {"MM##MM", "MM##MM", "MM##MM", "MM##MM"}, {}},
    // The mirrored regions are the images of the clicked region, whatever
    // lies there.
    {"bucket of woods", Symmetry::None, {"WWM###", "WWM###", "MMM###", "######"}, {}},
    {"bucket of woods", Symmetry::LeftRight, {"WWM#WW", "WWM#WW", "MMM###", "######"}, {}},
    {"bucket of woods", Symmetry::TopBottom, {"WWM###", "WWM###", "WWM###", "WW####"}, {}},
    {"bucket of woods", Symmetry::Point, {"WWM###", "WWM###", "MMM#WW", "####WW"}, {}},
    {"bucket of woods", Symmetry::FourWays, {"WWM#WW", "WWM#WW", "WWM#WW", "WW##WW"}, {}},
    // The stamped piece is mirrored whole, its HQ and unit exchanged.
    {"paste and stamp", Symmetry::None, {"0W####", "######", "######", "######"}, {".i....", "......", "......", "......"}},
    {"paste and stamp", Symmetry::LeftRight, {"0W##W1", "######", "######", "######"},
                                             {".i..j.", "......", "......", "......"}},
    {"paste and stamp", Symmetry::TopBottom, {"0W####", "######", "######", "1W####"},
                                             {".i....", "......", "......", ".j...."}},
    {"paste and stamp", Symmetry::Point, {"0W####", "######", "######", "####W1"},
                                         {".i....", "......", "......", "....j."}},
    {"paste and stamp", Symmetry::FourWays, {"0W##W1", "######", "######", "3W##W2"},
                                            {".i..j.", "......", "......", ".l..k."}},
    // An image overlapping the stamped area leaves the stamped cells alone;
    // in four ways the half turn's image gives way to the top-bottom one.
    {"stamp astride the axis", Symmetry::None, {"#W0##", "#####", "#####"}, {}},
    {"stamp astride the axis", Symmetry::LeftRight, {"#W0W#", "#####", "#####"}, {}},
    {"stamp astride the axis", Symmetry::TopBottom, {"#W0##", "#####", "#W1##"}, {}},
    {"stamp astride the axis", Symmetry::Point, {"#W0##", "#####", "##1W#"}, {}},
    {"stamp astride the axis", Symmetry::FourWays, {"#W0W#", "#####", "#W3W#"}, {}},
    // Deleting the units of a lifted selection erases its source areas; the
    // drop stamps the piece and its images without units.
    {"delete units, then drop", Symmetry::None, {"#W##W#", "######", "######", "#W##W#"},
                                                {".....j", "......", "......", "l....k"}},
    {"delete units, then drop", Symmetry::LeftRight, {"#W##W#", "######", "######", "#W##W#"},
                                                     {"......", "......", "......", "l....k"}},
    {"delete units, then drop", Symmetry::TopBottom, {"#W##W#", "######", "######", "#W##W#"},
                                                     {".....j", "......", "......", ".....k"}},
    {"delete units, then drop", Symmetry::Point, {"#W##W#", "######", "######", "#W##W#"},
                                                 {".....j", "......", "......", "l....."}},
    {"delete units, then drop", Symmetry::FourWays, {"#W##W#", "######", "######", "#W##W#"},
                                                    {"......", "......", "......", "......"}},
    // Removing erases the source area and its images to the default terrain.
    {"remove selection", Symmetry::None, {"..##W#", "######", "######", "#W##W#"},
                                         {".....j", "......", "......", "l....k"}},
    {"remove selection", Symmetry::LeftRight, {"..##..", "######", "######", "#W##W#"},
                                              {"......", "......", "......", "l....k"}},
    {"remove selection", Symmetry::TopBottom, {"..##W#", "######", "######", "..##W#"},
                                              {".....j", "......", "......", ".....k"}},
    {"remove selection", Symmetry::Point, {"..##W#", "######", "######", "#W##.."},
                                          {".....j", "......", "......", "l....."}},
    {"remove selection", Symmetry::FourWays, {"..##..", "######", "######", "..##.."},
                                             {"......", "......", "......", "......"}},
};
// clang-format on

TEST(SymmetryTools, EveryToolInEveryModeGivesTheSavedGridsAndOneUndoPointPerAction) {
    const std::vector<Tool> tools = Tools();
    for (const ToolCase& c : kToolCases) {
        SCOPED_TRACE(std::string(c.tool) + ", " + Name(c.mode));
        const Tool* tool = nullptr;
        for (const Tool& t : tools) tool = std::string(t.name) == c.tool ? &t : tool;
        ASSERT_NE(nullptr, tool);
        const Map start = MapOf(tool->background, tool->units);
        Document document(start, [] { return 10; });
        document.SetSymmetry(c.mode);
        tool->action(document);

        const Map saved = Saved(document.GetMap());
        EXPECT_EQ(c.background, Rows(saved));
        const std::vector<std::string> noUnits(saved.GetHeight(), std::string(saved.GetWidth(), '.'));
        EXPECT_EQ(c.units.empty() ? noUnits : c.units, UnitRows(saved));

        // Each action is one step back, whatever number of places it touched.
        EXPECT_EQ(tool->undoPoints, document.GetHistory().UndoCount());
        for (std::size_t i = 0; i < tool->undoPoints; ++i) EXPECT_TRUE(document.Undo());
        EXPECT_EQ(Rows(start), Rows(document.GetMap()));
        EXPECT_EQ(UnitRows(start), UnitRows(document.GetMap()));
    }
}

TEST(SymmetryTools, WhatAnActionDrewStaysWhereAnImageOfItFalls) {
    // A stroke of army 0 across the whole row in left and right: the right
    // half was drawn too, so it stays army 0; cells only reached as images
    // (the row below) take army 1.
    Map plains(6, 2);
    plains.Fill(Element(codes::kPlains));
    Document document(plains, [] { return 10; });
    document.SetSymmetry(Symmetry::LeftRight);
    document.AddUndoPoint();
    const Element rifle0(codes::Unit(codes::kRifleman, 0));
    for (int x = 0; x < 6; ++x) document.PlaceTile(x, 0, rifle0);
    document.PlaceTile(1, 1, rifle0);
    EXPECT_EQ((std::vector<std::string>{"iiiiii", ".i..j."}), UnitRows(document.GetMap()));

    // The next action starts afresh: its images reach the cells the last
    // one drew.
    document.AddUndoPoint();
    document.PlaceTile(0, 0, Element(codes::Unit(codes::kRifleman, 2)));
    EXPECT_EQ((std::vector<std::string>{"kiiiil", ".i..j."}), UnitRows(document.GetMap()));
}

// ---------------------------------------------------------------------------
// One HQ per army

TEST(SymmetryHeadquarters, EachPlacementKeepsOneHqPerArmy) {
    struct Case {
        Symmetry mode;
        int tile;
        bool keepOthers;
        std::vector<std::string> expected;
    };
    const int hq0 = codes::Building(codes::kHeadquarters, 0);
    const int lab0 = codes::Building(codes::kLab, 0);
    // Old HQs of armies 0 and 1 and old labs of 2 and 3 lie about.
    const std::vector<std::string> start = {"0#####1", "#######", "#######", "c#####d"};
    const Case cases[] = {
        // Army 0's new HQ replaces its old one, army 1's at the image
        // replaces army 1's old one; 2 and 3 are not touched.
        {Symmetry::LeftRight, hq0, false, {"#######", "#0###1#", "#######", "c#####d"}},
        {Symmetry::LeftRight, hq0, true, {"0#####1", "#0###1#", "#######", "c#####d"}},
        // Four ways: four HQs, each replacing its army's HQ and lab.
        {Symmetry::FourWays, hq0, false, {"#######", "#0###1#", "#3###2#", "#######"}},
        // A lab replaces the army's HQ as well.
        {Symmetry::Point, lab0, false, {"#######", "#a#####", "#####b#", "c#####d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.mode)) + (c.keepOthers ? ", keeping the others" : ""));
        Document document(MapFromRows(start), [] { return 10; });
        document.SetSymmetry(c.mode);
        document.AddUndoPoint();
        document.PlaceTile(1, 1, Element(c.tile), edit::Placement{false, c.keepOthers});
        EXPECT_EQ(c.expected, Rows(Saved(document.GetMap())));
    }
}

// ---------------------------------------------------------------------------
// The status report's check

TEST(SymmetryReport, ASymmetricMapPassesAndAnAsymmetricOneNamesItsFirstCells) {
    // Drawn in each mode, a map is symmetric in it.
    for (const Symmetry mode : {Symmetry::LeftRight, Symmetry::TopBottom, Symmetry::Point, Symmetry::FourWays}) {
        SCOPED_TRACE(Name(mode));
        Map plains(9, 7);
        plains.Fill(Element(codes::kPlains));
        Document document(plains, [] { return 10; });
        document.SetSymmetry(mode);
        document.AddUndoPoint();
        document.PlaceTile(1, 1, Element(codes::Building(codes::kHeadquarters, 0)));
        document.PlaceTile(2, 1, Element(codes::Unit(codes::kRifleman, 1)));
        document.PlaceTiles(edit::CellSet{{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}}, Element(codes::kRoad), {},
                            Document::Report::EachPlacement);
        document.PlaceTile(4, 5, Element(codes::kAncientRuins));  // astride the middle column
        const status::SymmetryCheck check = status::CheckSymmetry(document.GetMap(), mode);
        EXPECT_TRUE(check.symmetric);
        EXPECT_EQ(0, check.differing);
        EXPECT_EQ("", status::SymmetryLine(check));
    }

    // Left and right: woods at (11, 3) with plains at its image (27, 3).
    Map map(39, 8);
    map.Fill(Element(codes::kPlains));
    map.SetBackground(11, 3, Element(codes::kWoods), true);
    // A road variant and a plain road count as the same road; the two
    // ways of a bridge do not.
    map.SetBackground(2, 6, Element(codes::kRoad), false);
    map.SetBackground(36, 6, Element(151), false);
    status::SymmetryCheck check = status::CheckSymmetry(map, Symmetry::LeftRight);
    EXPECT_FALSE(check.symmetric);
    EXPECT_EQ(2, check.differing);
    EXPECT_EQ(Cell(11, 3), check.first);
    EXPECT_EQ(Cell(27, 3), check.image);
    EXPECT_EQ("Not mirrored: (12, 4) and (28, 4)", status::SymmetryLine(check));
    EXPECT_TRUE(status::CheckSymmetry(map, Symmetry::None).symmetric);

    // A unit of the same army on both sides is not fair: the image should
    // hold the other army's.
    Map units(4, 1);
    units.Fill(Element(codes::kPlains));
    units.SetForeground(0, 0, Element(codes::Unit(codes::kRifleman, 0)));
    units.SetForeground(3, 0, Element(codes::Unit(codes::kRifleman, 0)));
    EXPECT_EQ(2, status::CheckSymmetry(units, Symmetry::LeftRight).differing);
    units.SetForeground(3, 0, Element(codes::Unit(codes::kRifleman, 1)));
    EXPECT_TRUE(status::CheckSymmetry(units, Symmetry::LeftRight).symmetric);
    EXPECT_FALSE(status::CheckSymmetry(units, Symmetry::FourWays).symmetric) << "four ways wants army 3 below";

    // Bridges, and an extra on one side only: its nine cells and their
    // nine images differ.
    Map bridges = MapFromRows({".=..|."});
    EXPECT_EQ(2, status::CheckSymmetry(bridges, Symmetry::LeftRight).differing);
    Map extra(8, 3);
    extra.Fill(Element(codes::kPlains));
    edit::PlaceTile(extra, 1, 1, Element(codes::kAncientRuins));
    EXPECT_EQ(18, status::CheckSymmetry(extra, Symmetry::LeftRight).differing);

    // The four modes at once give what each mode alone gives.
    for (const Map* m : {&map, &units, &bridges, &extra}) {
        const auto all = status::CheckSymmetries(*m);
        const Symmetry modes[] = {Symmetry::LeftRight, Symmetry::TopBottom, Symmetry::Point, Symmetry::FourWays};
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(Name(modes[i]));
            const status::SymmetryCheck one = status::CheckSymmetry(*m, modes[i]);
            EXPECT_EQ(one.symmetric, all[i].symmetric);
            EXPECT_EQ(one.differing, all[i].differing);
            EXPECT_EQ(one.first, all[i].first);
            EXPECT_EQ(one.image, all[i].image);
        }
    }
}

// The check of one mode by its rule, one cell and one image at a time: the
// image of a cell's background (a large extra's stands whole at its
// mirrored place) must hold the background with the armies exchanged,
// terrain of the same kind but the two ways of a bridge counting as the
// same; the image of its unit the unit with the armies exchanged.
status::SymmetryCheck CheckByRule(const Map& map, Symmetry mode) {
    std::vector<Mirror> mirrors;
    if (mode == Symmetry::LeftRight || mode == Symmetry::FourWays) mirrors.push_back(Mirror::LeftRight);
    if (mode == Symmetry::TopBottom || mode == Symmetry::FourWays) mirrors.push_back(Mirror::TopBottom);
    if (mode == Symmetry::Point || mode == Symmetry::FourWays) mirrors.push_back(Mirror::HalfTurn);
    const auto sameTile = [](Element expected, Element found) {
        if (expected == found) return true;
        const int kind = tile::Base(expected.GetValue());
        return expected.IsTerrain() && found.IsTerrain() && kind != codes::kBridgeWestEast &&
               kind == tile::Base(found.GetValue());
    };
    status::SymmetryCheck check;
    const int w = map.GetWidth(), h = map.GetHeight();
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const Element b = map.GetBackground(x, y), f = map.GetForeground(x, y);
            for (const Mirror mirror : mirrors) {
                const Cell place = edit::PlaceOfImage(mirror, w, h, x, y, b);
                const Cell cell = edit::MirrorCell(mirror, w, h, {x, y});
                Cell differs;
                if (!sameTile(edit::ExchangeArmies(b, mode, mirror), map.GetBackground(place.x, place.y))) {
                    differs = place;
                } else if (edit::ExchangeArmies(f, mode, mirror) != map.GetForeground(cell.x, cell.y)) {
                    differs = cell;
                } else {
                    continue;
                }
                if (check.symmetric) {
                    check.symmetric = false;
                    check.first = {x, y};
                    check.image = differs;
                }
                ++check.differing;
                break;
            }
        }
    }
    return check;
}

// Maps of every kind of code: dense ones, where nearly every cell differs
// from its images; sparse ones, plains with a few cells changed, where the
// first differing cells lie anywhere; and maps drawn symmetric in a mode,
// armies exchanged, with a few cells changed. Some hold codes of no tile,
// of more than 16 bits and negative.
TEST(SymmetryReport, EveryModeAgreesWithTheRuleOnRandomMaps) {
    enum class Kind { Dense, Sparse, Drawn };
    struct Case {
        int width, height;
        Kind kind;
        Symmetry drawnIn;  // for Kind::Drawn
        bool wideCodes;
    };
    // clang-format off
    const Case cases[] = {
        {1, 1, Kind::Dense, Symmetry::None, false},        {2, 3, Kind::Dense, Symmetry::None, false},
        {7, 5, Kind::Dense, Symmetry::None, true},         {8, 8, Kind::Sparse, Symmetry::None, false},
        {130, 9, Kind::Dense, Symmetry::None, false},      {9, 131, Kind::Sparse, Symmetry::None, false},
        {129, 4, Kind::Sparse, Symmetry::None, true},      {3, 257, Kind::Dense, Symmetry::None, false},
        {255, 255, Kind::Dense, Symmetry::None, false},    {254, 200, Kind::Sparse, Symmetry::None, false},
        {60, 61, Kind::Dense, Symmetry::None, true},
        {131, 40, Kind::Drawn, Symmetry::LeftRight, false}, {40, 131, Kind::Drawn, Symmetry::TopBottom, false},
        {57, 64, Kind::Drawn, Symmetry::Point, false},      {130, 131, Kind::Drawn, Symmetry::FourWays, false},
        {33, 20, Kind::Drawn, Symmetry::FourWays, true},
    };
    // clang-format on
    std::vector<int> pool;
    for (int code = 0; code < 1300; ++code) pool.push_back(code);
    for (const int code : {65533, 65534, 65535, 7000, 2048, 65519}) pool.push_back(code);
    const Symmetry modes[] = {Symmetry::LeftRight, Symmetry::TopBottom, Symmetry::Point, Symmetry::FourWays};
    std::mt19937 rng(17);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " kind " << static_cast<int>(c.kind)
                                        << " drawn in " << Name(c.drawnIn) << (c.wideCodes ? ", wide codes" : ""));
        // Units, terrain and buildings weighted up.
        const auto pick = [&](bool any) {
            if (c.wideCodes && rng() % 50 == 0) return rng() % 2 ? -3 : 70000;
            switch (rng() % 4) {
                case 0: return static_cast<int>(500 + rng() % 240);
                case 1: return static_cast<int>(rng() % 300);
                case 2: return static_cast<int>(300 + rng() % 60);
                default: return any ? pool[rng() % pool.size()] : static_cast<int>(rng() % 300);
            }
        };
        for (int round = 0; round < 3; ++round) {
            Map map(c.width, c.height);
            map.Fill(Element(codes::kPlains));
            Grid background = map.GetBackground(), units = map.GetForeground();
            const auto change = [&](int x, int y, bool any) {
                (rng() % 3 == 0 ? units : background).At(x, y) = Element(pick(any));
            };
            const auto anyCell = [&] {
                return Cell{static_cast<int>(rng() % static_cast<unsigned>(c.width)),
                            static_cast<int>(rng() % static_cast<unsigned>(c.height))};
            };
            if (c.kind == Kind::Drawn) {
                // Each cell with its images in the mode, no large extra
                // among them; then a few cells changed.
                for (int x = 0; x < c.width; ++x) {
                    for (int y = 0; y < c.height; ++y) {
                        const Element b(pick(false)), u(pick(false));
                        const Element unit = u.IsForeground() ? u : Element(codes::kNoUnit);
                        for (const edit::CellImage& image : edit::CellImages(c.drawnIn, c.width, c.height, x, y)) {
                            background.At(image.cell.x, image.cell.y) =
                                edit::ExchangeArmies(b, c.drawnIn, image.mirror);
                            units.At(image.cell.x, image.cell.y) = edit::ExchangeArmies(unit, c.drawnIn, image.mirror);
                        }
                    }
                }
                for (int i = 0; i < 3; ++i) {
                    const Cell cell = anyCell();
                    change(cell.x, cell.y, true);
                }
            } else {
                const int changes = c.kind == Kind::Dense ? c.width * c.height : 1 + static_cast<int>(rng() % 4);
                for (int i = 0; i < changes; ++i) {
                    const Cell cell = anyCell();
                    change(cell.x, cell.y, true);
                }
            }
            map.SetBackground(background);
            map.SetForeground(units);
            const auto all = status::CheckSymmetries(map);
            for (std::size_t i = 0; i < 4; ++i) {
                SCOPED_TRACE(Name(modes[i]));
                const status::SymmetryCheck rule = CheckByRule(map, modes[i]);
                for (const status::SymmetryCheck& found : {all[i], status::CheckSymmetry(map, modes[i])}) {
                    EXPECT_EQ(rule.symmetric, found.symmetric);
                    EXPECT_EQ(rule.differing, found.differing);
                    if (!rule.symmetric) {
                        EXPECT_EQ(rule.first, found.first);
                        EXPECT_EQ(rule.image, found.image);
                    }
                }
            }
        }
    }
}

}  // namespace
