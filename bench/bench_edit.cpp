// Editing operations on big maps.

#include <benchmark/benchmark.h>

#include "edit/Flood.h"
#include "edit/SetElement.h"
#include "model/Map.h"

namespace {

Map FilledMap(int side, int code) {
    Map map(side, side);
    map.Fill(Element(code));
    return map;
}

// The paint bucket on a sea covering the whole map, painted with plains:
// the region, then SetElement for every cell.
void BM_BucketFillSeaWithPlains(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const Map sea = FilledMap(side, 60);
    for (auto _ : state) {
        state.PauseTiming();
        Map map = sea;
        state.ResumeTiming();
        const edit::Region region = edit::FloodRegion(map, side / 2, side / 2);
        edit::TileSetter setter(map, edit::TileSetter::Collect::BoundsOnly);
        setter.PlaceEach(region, Element(codes::kPlains));
        benchmark::DoNotOptimize(setter.InvalidatedBounds());
        state.PauseTiming();
        map = Map(1, 1);  // free the copy outside the timing
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(side) * side);
}
BENCHMARK(BM_BucketFillSeaWithPlains)->Arg(1000)->Unit(benchmark::kMillisecond);

// The region alone.
void BM_FloodRegion(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const Map sea = FilledMap(side, 60);
    for (auto _ : state) {
        const edit::Region region = edit::FloodRegion(sea, side / 2, side / 2);
        benchmark::DoNotOptimize(region.Size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(side) * side);
}
BENCHMARK(BM_FloodRegion)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// A pencil stroke of road over 100 plains cells (a diagonal staircase, so
// every new road meets the last one), on a 1000 x 1000 map.
void BM_PencilStrokeRoad(benchmark::State& state) {
    const Map plains = FilledMap(1000, 0);
    Map map = plains;
    for (auto _ : state) {
        state.PauseTiming();
        map = plains;
        state.ResumeTiming();
        edit::TileSetter setter(map);
        for (int i = 0; i < 100; ++i) setter.Place(400 + (i + 1) / 2, 400 + i / 2, Element(codes::kRoad));
        benchmark::DoNotOptimize(setter.Invalidated().size());
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PencilStrokeRoad)->Unit(benchmark::kMicrosecond);

// Placing an HQ on a 1000 x 1000 map: the whole-map scan for the army's other
// HQ and lab, which it finds and turns into plains. The two cells take turns.
void BM_PlaceHeadquarters(benchmark::State& state) {
    Map map = FilledMap(1000, 0);
    edit::PlaceTile(map, 10, 10, Element(310));
    edit::TileSetter setter(map);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        setter.Place(flip ? 990 : 10, flip ? 990 : 10, Element(310));
        setter.ClearInvalidated();
    }
}
BENCHMARK(BM_PlaceHeadquarters)->Unit(benchmark::kMicrosecond);

}  // namespace
