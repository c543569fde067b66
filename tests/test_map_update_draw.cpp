// Chunked grids and the whole-area paths built on them: copies against a flat
// reference, and every bulk path (area derivation, reading a file, the paint
// bucket, filling, clearing units) against the cell-by-cell path it replaces.
// Map sizes cross chunk edges so that cells beside them are exercised.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "MapFixture.h"
#include "edit/Flood.h"
#include "edit/SetElement.h"
#include "io/MapCodec.h"
#include "model/TileCodes.h"
#include "recovery/RecoveryFile.h"

namespace {

constexpr int kSide = Grid::kChunkSide;

// Strips across one and two chunk edges, and a small map.
const std::pair<int, int> kSizes[] = {
    {kSide, 6}, {kSide + 3, 5}, {7, kSide + 2}, {1, 2 * kSide + 3}, {2 * kSide + 5, 1}, {7, 9},
};

// Background codes of every kind the derivation treats differently, sea and
// plains weighted up, and a few codes outside every family.
const int kMixedCodes[] = {60,  60, 60,  60,  0,   0,   0,   1,    1,    1,     3,    3,  3,  3,
                           2,   32, 16,  16,  16,  226, 167, 167,  39,   39,    39,   30, 90, 150,
                           151, 33, 301, 300, 306, 316, 907, 1016, 1046, 65533, 7000, -3};

// A background of clustered codes: blobs grown from random seeds, so that
// rivers run, shoals touch shores and pipes meet seams.
Grid ClusteredBackground(int width, int height, std::mt19937& rng) {
    Grid grid(width, height, Element(60));
    const int blobs = 1 + width * height / 6;
    for (int b = 0; b < blobs; ++b) {
        const int code = kMixedCodes[rng() % std::size(kMixedCodes)];
        int x = static_cast<int>(rng() % static_cast<unsigned>(width));
        int y = static_cast<int>(rng() % static_cast<unsigned>(height));
        const int steps = 1 + static_cast<int>(rng() % 6);
        for (int s = 0; s < steps; ++s) {
            if (grid.Contains(x, y)) grid.At(x, y) = Element(code);
            (rng() % 2 ? x : y) += (rng() % 2) ? 1 : -1;
        }
    }
    return grid;
}

Map RandomMap(int width, int height, std::mt19937& rng) {
    Map map(width, height);
    map.SetBackground(ClusteredBackground(width, height, rng));
    const int units[] = {500, 501, 507, 508, 511, 525, 513};
    for (int i = 0; i < width * height / 8; ++i) {
        map.SetForeground(static_cast<int>(rng() % static_cast<unsigned>(width)),
                          static_cast<int>(rng() % static_cast<unsigned>(height)), Element(units[rng() % 7]));
    }
    map.SetDirty(false);
    return map;
}

std::vector<int> Codes(const Grid& grid) {
    std::vector<int> out;
    for (int x = 0; x < grid.GetWidth(); ++x)
        for (int y = 0; y < grid.GetHeight(); ++y) out.push_back(grid.At(x, y).GetValue());
    return out;
}

void ExpectSameMap(const Map& a, const Map& b) {
    ASSERT_EQ(a.GetWidth(), b.GetWidth());
    ASSERT_EQ(a.GetHeight(), b.GetHeight());
    EXPECT_EQ(Codes(a.GetBackground()), Codes(b.GetBackground()));
    EXPECT_EQ(Codes(a.GetForeground()), Codes(b.GetForeground()));
    EXPECT_EQ(fixture::DrawnCodes(a), fixture::DrawnCodes(b)) << fixture::DrawnDifferences(a, b);
    EXPECT_EQ(a.GetBackground(), b.GetBackground());
    EXPECT_EQ(a.GetBackgroundDraw(), b.GetBackgroundDraw());
    EXPECT_EQ(a.IsDirty(), b.IsDirty());
}

}  // namespace

class Chunks : public ModelTest {};

// Random edits on random copies of grids never show in another copy: every
// grid is checked against a flat column-major vector edited the same way.
TEST_F(Chunks, CopiesBehaveLikeIndependentFlatGrids) {
    struct Flat {
        int width = 0, height = 0;
        std::vector<int> cells;
        int& at(int x, int y) { return cells[static_cast<std::size_t>(x) * height + y]; }
    };
    std::mt19937 rng(2024);
    std::vector<Grid> grids(5, Grid(kSide + 9, kSide + 1, Element(60)));
    std::vector<Flat> flats(5, Flat{kSide + 9, kSide + 1, std::vector<int>((kSide + 9) * (kSide + 1), 60)});
    for (int step = 0; step < 3000; ++step) {
        const std::size_t i = rng() % grids.size();
        Grid& g = grids[i];
        Flat& f = flats[i];
        const int op = static_cast<int>(rng() % 20);
        if (op < 3) {  // a copy, as an undo point takes one
            const std::size_t j = rng() % grids.size();
            grids[j] = g;
            flats[j] = f;
        } else if (op == 3) {
            const int code = static_cast<int>(rng() % 4);
            g.Fill(Element(code));
            f.cells.assign(f.cells.size(), code);
        } else if (op == 4) {
            const int w = 1 + static_cast<int>(rng() % (2 * kSide + 10));
            const int h = 1 + static_cast<int>(rng() % (2 * kSide + 10));
            g.Resize(w, h, Element(40000));
            Flat resized{w, h, std::vector<int>(static_cast<std::size_t>(w) * h, 40000)};
            for (int x = 0; x < std::min(w, f.width); ++x)
                for (int y = 0; y < std::min(h, f.height); ++y) resized.at(x, y) = f.at(x, y);
            f = resized;
        } else if (op == 5) {
            // A whole chunk of one code, then a compaction of it.
            const int cx = static_cast<int>(rng() % static_cast<unsigned>(g.ChunksX()));
            const int cy = static_cast<int>(rng() % static_cast<unsigned>(g.ChunksY()));
            const int code = static_cast<int>(rng() % 3);
            for (int x = cx * kSide; x < std::min(f.width, cx * kSide + kSide); ++x)
                for (int y = cy * kSide; y < std::min(f.height, cy * kSide + kSide); ++y) {
                    g.Set(x, y, Element(code));
                    f.at(x, y) = code;
                }
            g.CompactChunk(cx, cy);
        } else {
            const int x = static_cast<int>(rng() % static_cast<unsigned>(f.width));
            const int y = static_cast<int>(rng() % static_cast<unsigned>(f.height));
            const int code = static_cast<int>(rng() % 5);
            if (op % 2) {
                g.Set(x, y, Element(code));
            } else {
                g.At(x, y) = Element(code);
            }
            f.at(x, y) = code;
        }
        if (step % 50 == 0 || step == 2999) {
            for (std::size_t k = 0; k < grids.size(); ++k) {
                ASSERT_EQ(grids[k].GetWidth(), flats[k].width);
                ASSERT_EQ(grids[k].GetHeight(), flats[k].height);
                ASSERT_EQ(Codes(grids[k]), flats[k].cells) << "grid " << k << " after step " << step;
                for (std::size_t m = 0; m < grids.size(); ++m) {
                    EXPECT_EQ(grids[k] == grids[m], flats[k].width == flats[m].width &&
                                                        flats[k].height == flats[m].height &&
                                                        flats[k].cells == flats[m].cells);
                }
            }
        }
    }
}

TEST_F(Chunks, FillingAndFreshGridsShareOneChunk) {
    Grid grid(10 * kSide, 10 * kSide, Element(60));
    const std::size_t table = grid.DistinctBlockBytes() - sizeof(Grid::Block);
    EXPECT_EQ(grid.DistinctBlockBytes(), sizeof(Grid::Block) + table);
    grid.At(5, 5) = Element(1);
    EXPECT_EQ(grid.DistinctBlockBytes(), 2 * sizeof(Grid::Block) + table);
    grid.Fill(Element(0));
    EXPECT_EQ(grid.DistinctBlockBytes(), sizeof(Grid::Block) + table);
    // A whole map of one code derives to chunks of one code.
    Map map(10 * kSide, 10 * kSide);
    map.Fill(Element(1));
    EXPECT_LE(map.GetBackgroundDraw().DistinctBlockBytes(), 50 * sizeof(Grid::Block));
    EXPECT_EQ(map.GetBackgroundDraw(5 * kSide, 5 * kSide), 61);
    EXPECT_EQ(map.GetBackgroundDraw(0, 0), 121);
}

// Deriving an area a chunk at a time gives what deriving each of its cells on
// its own gives, river cells the mouths store outside the area included.
TEST_F(Chunks, AreaDerivationMatchesCellByCell) {
    std::mt19937 rng(99);
    std::vector<std::pair<int, int>> sizes(std::begin(kSizes), std::end(kSizes));
    sizes.emplace_back(kSide + 2, kSide + 3);  // four chunks meeting
    for (const auto& [width, height] : sizes) {
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(testing::Message() << width << "x" << height << " round " << round);
            Map base = RandomMap(width, height, rng);
            for (int x = 0; x < width; ++x)
                for (int y = 0; y < height; ++y) base.SetBackgroundDraw(x, y, Element(-1));
            int x0 = -3, y0 = -3, w = width + 6, h = height + 6;
            if (round % 2) {
                x0 = static_cast<int>(rng() % static_cast<unsigned>(width)) - 2;
                y0 = static_cast<int>(rng() % static_cast<unsigned>(height)) - 2;
                w = 1 + static_cast<int>(rng() % static_cast<unsigned>(width + 2));
                h = 1 + static_cast<int>(rng() % static_cast<unsigned>(height + 2));
            }
            Map area = base;
            area.UpdateDraw(x0, y0, w, h);
            Map single = base;
            for (int x = x0; x < x0 + w; ++x)
                for (int y = y0; y < y0 + h; ++y) single.UpdateDrawElement(x, y);
            ASSERT_EQ(fixture::DrawnCodes(area), fixture::DrawnCodes(single))
                << fixture::DrawnDifferences(area, single);
        }
    }
}

// A river running into the sea across a chunk edge, on a map of one sea:
// the mouths on both sides of the edge.
TEST_F(Chunks, MouthsAcrossChunkEdges) {
    Map map(3 * kSide, 3 * kSide);
    map.Fill(Element(60));
    for (int x = kSide - 3; x < kSide + 3; ++x) map.SetBackground(x, kSide + 10, Element(3), false);
    for (int y = 2 * kSide - 2; y < 2 * kSide + 2; ++y) map.SetBackground(kSide + 20, y, Element(3), false);
    EXPECT_EQ(map.GetBackgroundDraw(kSide - 4, kSide + 10), 4);
    EXPECT_EQ(map.GetBackgroundDraw(kSide + 3, kSide + 10), 34);
    EXPECT_EQ(map.GetBackgroundDraw(kSide + 20, 2 * kSide - 3), 64);
    EXPECT_EQ(map.GetBackgroundDraw(kSide + 20, 2 * kSide + 2), 94);
    Map fresh = map;
    fresh.UpdateDraw();
    EXPECT_EQ(fixture::DrawnCodes(fresh), fixture::DrawnCodes(map));
}

namespace {

// Reading a file as the reader did before bulk edits: every background cell
// set on its own with its 5 x 5 refresh, then every unit.
Map ReadCellByCell(const io::Bytes& bytes) {
    const int type = Element::HeaderToMaptype(std::string(reinterpret_cast<const char*>(bytes.data()), 9));
    const bool native = type == kMapTypeNative;
    std::size_t at = native ? 13 : (type == kMapTypeBDDS ? 11 : 10);
    const int width = native ? bytes[10] : 30, height = native ? bytes[11] : 20;
    const io::DecodeResult decoded = io::Decode(bytes);  // for the texts and the tileset
    Map map(width, height);
    auto code = [&] {
        const int v = bytes[at] | (bytes[at + 1] << 8);
        at += 2;
        return v;
    };
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) map.SetBackground(x, y, Element(code(), type), false);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const Element unit(code(), type);
            if (unit.IsForeground()) map.SetForeground(x, y, unit);
        }
    }
    map.SetTileset(decoded.map->GetTileset());
    map.SetName(decoded.map->GetName());
    map.SetAuthor(decoded.map->GetAuthor());
    map.SetDescription(decoded.map->GetDescription());
    map.SetDirty(false);
    return map;
}

}  // namespace

TEST_F(Chunks, ReadingMatchesTheCellByCellReaderOnSamplesAndRandomMaps) {
    std::vector<std::pair<std::string, io::Bytes>> files;
    for (const char* name : {"armies", "coasts", "extras", "shoals", "terrain", "variants"}) {
        std::ifstream in(std::string(BDS_SAMPLES_DIR) + "/" + name + ".bds", std::ios::binary);
        ASSERT_TRUE(in) << name;
        files.emplace_back(name, io::Bytes(std::istreambuf_iterator<char>(in), {}));
    }
    std::mt19937 rng(5);
    for (int i = 0; i < 8; ++i) {
        const int w = 1 + static_cast<int>(rng() % 255), h = 1 + static_cast<int>(rng() % 140);
        const Map map = RandomMap(w, h, rng);
        files.emplace_back("random native " + std::to_string(i), io::Encode(map, kMapTypeNative).bytes);
        if (i < 3) {
            Map legacy = RandomMap(30, 20, rng);
            files.emplace_back("random BD2 " + std::to_string(i), io::Encode(legacy, kMapTypeBD2, {true, true}).bytes);
        }
    }
    // Any 16-bit code at all, with units on every kind of ground.
    io::Bytes noise = io::Encode(Map(90, 70), kMapTypeNative).bytes;
    for (std::size_t k = 13; k < 13 + 4 * 90 * 70; ++k)
        noise[k] = static_cast<std::uint8_t>(rng() % 3 ? rng() % 4 : rng());
    files.emplace_back("noise", noise);
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const io::DecodeResult decoded = io::Decode(bytes);
        ASSERT_TRUE(decoded.map.has_value());
        const Map reference = ReadCellByCell(bytes);
        ExpectSameMap(*decoded.map, reference);
        // Read with its drawn grid derived when first read.
        ExpectSameMap(*io::Decode(bytes, MapDefaults(), Map::Derive::kWhenRead).map, reference);
        EXPECT_EQ(decoded.map->GetName(), reference.GetName());
        EXPECT_EQ(decoded.map->GetTileset(), reference.GetTileset());
    }
}

// A new map of the size of `source` given its background (its drawn grid
// derived as `derive` says) and its units.
Map WithBackgroundOf(const Map& source, Map::Derive derive) {
    Map map(source.GetWidth(), source.GetHeight());
    map.SetBackground(source.GetBackground(), derive);
    map.SetForeground(source.GetForeground());
    map.SetDirty(false);
    return map;
}

// A map whose drawn grid waits to be derived until it is first read ends as
// the map that derived it at once, whatever is done to it first: every read
// of the drawn grid, every edit, a file and a recovery copy written from it.
TEST_F(Chunks, DrawnGridDerivedWhenFirstReadMatchesOneDerivedAtOnce) {
    struct Case {
        const char* name;
        std::function<void(Map&)> step;
    };
    const Element road(codes::kRoad), river(codes::kRiver), sea(codes::kSea);
    const Case cases[] = {
        {"nothing", [](Map&) {}},
        {"one drawn cell read", [](Map& m) { (void)m.GetBackgroundDraw(1, 1); }},
        {"cells set one by one",
         [&](Map& m) {
             for (int i = 0; i < m.GetWidth(); i += 3) m.SetBackground(i, i % m.GetHeight(), road, false);
             m.SetBackground(0, 0, river, false);
         }},
        {"a bulk edit",
         [&](Map& m) {
             Map::BulkEdit bulk(m);
             for (int i = 0; i < m.GetHeight(); ++i) m.SetBackground(m.GetWidth() / 2, i, river, false);
         }},
        {"a drawn cell stored", [](Map& m) { m.SetBackgroundDraw(0, 0, Element(codes::kBridge)); }},
        {"a drawn grid stored",
         [](Map& m) { m.SetBackgroundDraw(Grid(m.GetWidth(), m.GetHeight(), Element(codes::kPlains))); }},
        {"a background stored at once", [&](Map& m) { m.SetBackground(Grid(m.GetWidth(), m.GetHeight(), sea)); }},
        {"resized", [](Map& m) { m.SetSize(m.GetWidth() + 3, m.GetHeight() - 1, Element(codes::kRiver)); }},
        {"filled", [](Map& m) { m.Fill(Element(codes::kShoal)); }},
        {"units set", [](Map& m) { m.SetForeground(0, 0, Element(codes::Unit(codes::kRifleman, 2))); }},
    };
    std::mt19937 rng(41);
    for (const auto& [width, height] : kSizes) {
        const Map source = RandomMap(width, height, rng);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << width << "x" << height << ": " << c.name);
            Map atOnce = WithBackgroundOf(source, Map::Derive::kAtOnce);
            Map whenRead = WithBackgroundOf(source, Map::Derive::kWhenRead);
            const Map copyBefore = whenRead;
            c.step(atOnce);
            c.step(whenRead);
            // Files and recovery copies are written before anything else
            // reads the drawn grid.
            EXPECT_EQ(io::Encode(atOnce, kMapTypeNative).bytes, io::Encode(whenRead, kMapTypeNative).bytes);
            EXPECT_EQ(recovery::EncodeRecovery(atOnce, "a.bds", 7), recovery::EncodeRecovery(whenRead, "a.bds", 7));
            ExpectSameMap(atOnce, whenRead);
            // A copy taken while the drawn grid waited derives its own.
            ExpectSameMap(WithBackgroundOf(source, Map::Derive::kAtOnce), copyBefore);
        }
    }
}

// Threads reading one map whose drawn grid waits all see it derived.
TEST_F(Chunks, ThreadsReadingAWaitingDrawnGridAllSeeItDerived) {
    std::mt19937 rng(43);
    const Map source = RandomMap(2 * kSide + 5, kSide + 3, rng);
    const Map expected = WithBackgroundOf(source, Map::Derive::kAtOnce);
    for (int round = 0; round < 4; ++round) {
        const Map map = WithBackgroundOf(source, Map::Derive::kWhenRead);
        std::vector<std::vector<int>> seen(4);
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < seen.size(); ++t)
            threads.emplace_back([&map, &seen, t] { seen[t] = fixture::DrawnCodes(map); });
        for (std::thread& thread : threads) thread.join();
        for (const std::vector<int>& codes : seen) EXPECT_EQ(fixture::DrawnCodes(expected), codes);
    }
}

// The paint bucket as one bulk edit ends exactly as placing its tiles one by
// one does, cascades, HQ moves and large extras included; so do the copies
// taken before it, which stay as they were.
TEST_F(Chunks, BucketAsOneBulkEditMatchesCellByCell) {
    const int tiles[] = {0, 60, 1, 3, 2, 16, 226, 39, 30, 90, 150, 300, 316, 356, 904, 1046, 1016, 500, 507, 65535};
    std::mt19937 rng(31);
    for (const auto& [width, height] : kSizes) {
        for (int round = 0; round < 12; ++round) {
            const Element tile(tiles[rng() % std::size(tiles)]);
            SCOPED_TRACE(testing::Message() << width << "x" << height << " tile " << tile.GetValue());
            const Map base = RandomMap(width, height, rng);
            const int x = static_cast<int>(rng() % static_cast<unsigned>(width));
            const int y = static_cast<int>(rng() % static_cast<unsigned>(height));
            edit::Placement how;
            how.keepOtherHeadquarters = rng() % 4 == 0;
            const edit::Region region = edit::FloodRegion(base, x, y);
            const std::vector<int> before = Codes(base.GetBackground());
            const std::vector<int> drawnBefore = fixture::DrawnCodes(base);

            Map bulk = base;
            edit::TileSetter bulkSetter(bulk);
            bulkSetter.PlaceEach(region, tile, how);

            Map single = base;
            edit::TileSetter singleSetter(single);
            for (edit::Point<int> cell : region) singleSetter.Place(cell.x, cell.y, tile, how);

            ExpectSameMap(bulk, single);
            EXPECT_EQ(bulkSetter.Invalidated(), singleSetter.Invalidated());
            EXPECT_EQ(Codes(base.GetBackground()), before);
            EXPECT_EQ(fixture::DrawnCodes(base), drawnBefore);
        }
    }
}

TEST_F(Chunks, FillsAndClearingUnitsMatchCellByCell) {
    std::mt19937 rng(8);
    for (const auto& [width, height] : kSizes) {
        const Map base = RandomMap(width, height, rng);
        for (int code : {0, 60, 1, 90, 150, 30, 39, 3, 300, 907, 904, 1046, 500}) {
            SCOPED_TRACE(testing::Message() << width << "x" << height << " fill " << code);
            Map filled = base;
            filled.Fill(Element(code));
            Map single = base;
            for (int x = 0; x < width; ++x)
                for (int y = 0; y < height; ++y) single.SetBackground(x, y, Element(code), true);
            single.SetDirty(true);
            ExpectSameMap(filled, single);
        }
        Map cleared = base;
        cleared.ClearUnits();
        Map single = base;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) single.SetForeground(x, y, Element(codes::kNoUnit));
        ExpectSameMap(cleared, single);
    }
}

// The one-HQ rule finds the army's other HQs and labs through the map's
// index, which follows every change, on copies too.
TEST_F(Chunks, HeadquartersIndexFollowsEditsAndCopies) {
    Map map(3 * kSide, 2 * kSide);
    map.Fill(Element(0));
    edit::PlaceTile(map, 10, 10, Element(310));
    const Map snapshot = map;
    edit::PlaceTile(map, 2 * kSide + 5, kSide + 3, Element(316));
    EXPECT_EQ(map.GetBackground(10, 10), 0);
    EXPECT_EQ(map.GetBackground(2 * kSide + 5, kSide + 3), 316);
    EXPECT_EQ(snapshot.GetBackground(10, 10), 310);
    Map restored = snapshot;
    EXPECT_EQ(restored.FindBackground(0, 310, 316), 10 * restored.GetHeight() + 10);
    edit::PlaceTile(restored, kSide, 1, Element(316));
    EXPECT_EQ(restored.GetBackground(10, 10), 0);
    EXPECT_EQ(restored.FindBackground(0, 310, 316), static_cast<std::int64_t>(kSide) * restored.GetHeight() + 1);
    EXPECT_EQ(map.FindBackground(0, 310, 316), static_cast<std::int64_t>(2 * kSide + 5) * map.GetHeight() + kSide + 3);
    // Codes outside the index are found by a scan.
    EXPECT_EQ(map.FindBackground(0, 0, 0), 0);
    EXPECT_EQ(map.FindBackground(0, 77, 78), -1);
}
