// Symmetric drawing on big areas, each beside the same work done without a
// mode: the paint bucket on a 1000 x 1000 map in four ways, and a 255 x 255
// paste stamped in point mode.
//
// The bucket: on a sea covering the whole map the four images of the
// region are the region itself (Whole); on a sea cut into quarters by two
// roads the images are the other three quarters, and the work without a
// mode is four clicks, one per quarter (Quarters).
// The paste: stamped where its half turn lies elsewhere on a 600 x 600 map,
// the work without a mode is two stamps, the piece and its half-turned
// image (Apart); stamped over a whole 255 x 255 map its image is the piece's
// own area (Over).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "BusyMap.h"
#include "edit/Flood.h"
#include "edit/Selection.h"
#include "edit/SetElement.h"
#include "edit/StatusReport.h"
#include "edit/Symmetry.h"
#include "io/ClipboardPayload.h"
#include "model/Map.h"

namespace {

using edit::Symmetry;

constexpr int kBucketSide = 1000;

// A sea, or a sea cut into four quarters by a road along each axis.
Map SeaMap(bool quarters) {
    Map map(kBucketSide, kBucketSide);
    map.Fill(Element(codes::kSea));
    if (quarters) {
        Grid background = map.GetBackground();
        for (int i = 0; i < kBucketSide; ++i) {
            for (const int axis : {kBucketSide / 2 - 1, kBucketSide / 2}) {
                background.At(axis, i) = Element(codes::kRoad);
                background.At(i, axis) = Element(codes::kRoad);
            }
        }
        map.SetBackground(background);
    }
    return map;
}

// One click of the bucket at (x, y): the region, then the placements (and
// their images in `mode`), as the document makes them.
void Bucket(Map& map, Symmetry mode, int x, int y) {
    const edit::Region region = edit::FloodRegion(map, x, y);
    edit::TileSetter setter(map, edit::TileSetter::Collect::BoundsOnly);
    edit::PlaceEachWithImages(setter, mode, region, Element(codes::kPlains));
    benchmark::DoNotOptimize(setter.InvalidatedBounds());
}

// range(0): 0 whole sea, 1 quarters; range(1): 0 without a mode (one click
// per quarter), 1 four ways (one click).
void BM_BucketFill(benchmark::State& state) {
    const bool quarters = state.range(0) != 0;
    const bool fourWays = state.range(1) != 0;
    const Map sea = SeaMap(quarters);
    for (auto _ : state) {
        state.PauseTiming();
        Map map = sea;
        state.ResumeTiming();
        if (fourWays) {
            Bucket(map, Symmetry::FourWays, 0, 0);
        } else if (quarters) {
            const int far = kBucketSide - 1;
            for (const edit::Point<int> corner : {edit::Point<int>{0, 0}, edit::Point<int>{far, 0},
                                                  edit::Point<int>{0, far}, edit::Point<int>{far, far}})
                Bucket(map, Symmetry::None, corner.x, corner.y);
        } else {
            Bucket(map, Symmetry::None, 0, 0);
        }
        state.PauseTiming();
        map = Map(1, 1);  // free the copy outside the timing
        state.ResumeTiming();
    }
    state.SetLabel(std::string(quarters ? "quarters" : "whole sea") + (fourWays ? ", four ways" : ", no mode"));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBucketSide) * kBucketSide);
}
BENCHMARK(BM_BucketFill)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// A piece of plains crossed every few cells by roads, woods and mountains,
// with infantry of two armies and a city here and there.
Map VariedPiece(int side) {
    Map map(side, side);
    map.Fill(Element(codes::kPlains));
    for (int x = 0; x < side; ++x) {
        for (int y = 0; y < side; ++y) {
            if (y % 7 == 3 || x % 9 == 4) {
                map.SetBackground(x, y, Element(codes::kRoad), true);
            } else if ((x + y) % 5 == 0) {
                map.SetBackground(x, y, Element(codes::kWoods), true);
            } else if ((x * 3 + y) % 11 == 0) {
                map.SetBackground(x, y, Element(codes::kMountain), true);
            } else if ((x + 3 * y) % 17 == 0) {
                map.SetBackground(x, y, Element(codes::Building(codes::kCity, (x + y) % 2)), true);
            }
            if ((x + 2 * y) % 13 == 0) map.SetForeground(x, y, Element(codes::Unit(codes::kRifleman, x % 2)));
        }
    }
    return map;
}

io::ClipboardPayload PayloadOf(Map piece) {
    edit::FloatingSelection copy(piece, {[] {}});
    copy.Select(0, 0, piece.GetWidth(), piece.GetHeight());
    return *io::DecodeClipboardPayload(copy.EncodePayload());
}

// Pastes `payload` at (x, y) in `mode` and stamps it (the undo point not
// counted).
void PasteAndStamp(Map& map, Symmetry mode, const io::ClipboardPayload& payload, int x, int y) {
    edit::FloatingSelection selection(map, {[] {}});
    selection.SetSymmetry(mode);
    selection.Paste(payload, edit::PasteLayers::All, x, y);
    selection.CancelSelection(true, false);
}

constexpr int kPieceSide = 255;

// range(0): 0 apart on a 600 x 600 map, 1 over a whole 255 x 255 map;
// range(1): 0 without a mode, one stamp; 1 point mode, one stamp; 2 without
// a mode, the piece and its half turn (two stamps).
void BM_PastePoint(benchmark::State& state) {
    const bool over = state.range(0) != 0;
    const bool point = state.range(1) == 1;
    const bool byHand = state.range(1) == 2;
    const Map piece = VariedPiece(kPieceSide);
    const io::ClipboardPayload payload = PayloadOf(piece);
    // The half-turned piece, as a user would paste it by hand.
    Grid turnedBackground = piece.GetBackground();
    Grid turnedUnits = piece.GetForeground();
    edit::MirrorTiles(turnedBackground, turnedUnits, edit::Mirror::HalfTurn, Symmetry::Point);
    Map turned(kPieceSide, kPieceSide);
    turned.SetBackground(turnedBackground);
    turned.SetForeground(turnedUnits);
    const io::ClipboardPayload turnedPayload = PayloadOf(turned);

    const int side = over ? kPieceSide : 600;
    const int at = over ? 0 : 20;
    Map plains(side, side);
    plains.Fill(Element(codes::kPlains));
    for (auto _ : state) {
        state.PauseTiming();
        Map map = plains;
        state.ResumeTiming();
        if (point) {
            PasteAndStamp(map, Symmetry::Point, payload, at, at);
        } else {
            PasteAndStamp(map, Symmetry::None, payload, at, at);
            if (byHand)
                PasteAndStamp(map, Symmetry::None, turnedPayload, side - at - kPieceSide, side - at - kPieceSide);
        }
        benchmark::DoNotOptimize(map.GetBackground(at, at));
    }
    state.SetLabel(std::string(over ? "over the whole map" : "apart") + (point    ? ", point mode"
                                                                         : byHand ? ", no mode, two stamps"
                                                                                  : ", no mode"));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kPieceSide) * kPieceSide);
}
BENCHMARK(BM_PastePoint)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// The status report's check of a symmetric 1000 x 1000 map in each mode
// (every cell compared with each of its images).
void BM_CheckSymmetry(benchmark::State& state) {
    const auto mode = static_cast<Symmetry>(state.range(0));
    const Map map = SeaMap(true);
    for (auto _ : state) benchmark::DoNotOptimize(status::CheckSymmetry(map, mode).differing);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBucketSide) * kBucketSide);
}
BENCHMARK(BM_CheckSymmetry)
    ->Arg(static_cast<int>(Symmetry::LeftRight))
    ->Arg(static_cast<int>(Symmetry::FourWays))
    ->Unit(benchmark::kMillisecond);

// All four modes at once, as bdsmap status --json asks.
void BM_CheckSymmetries(benchmark::State& state) {
    const Map map = SeaMap(true);
    for (auto _ : state) benchmark::DoNotOptimize(status::CheckSymmetries(map)[3].differing);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBucketSide) * kBucketSide);
}
BENCHMARK(BM_CheckSymmetries)->Unit(benchmark::kMillisecond);

// The four modes on the busy 255 x 255 map of the map pack figures, where
// no chunk holds one code and most cells differ from their images.
void BM_CheckSymmetriesBusy(benchmark::State& state) {
    const Map map = BusyMap(255);
    for (auto _ : state) benchmark::DoNotOptimize(status::CheckSymmetries(map)[3].differing);
    state.SetItemsProcessed(state.iterations() * 255 * 255);
}
BENCHMARK(BM_CheckSymmetriesBusy)->Unit(benchmark::kMicrosecond);

}  // namespace
