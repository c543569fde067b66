// Big maps and whole-map work: an undo point with the stroke after it, a
// 10000 x 10000 map drawn on after 30 undo points, the paint bucket with an
// HQ, fills and clearing every unit.
//
// Memory is the heap growth measured with the allocator's statistics.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include "edit/Flood.h"
#include "edit/SetElement.h"
#include "edit/UndoHistory.h"
#include "model/Preferences.h"

namespace {

double HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

Map FilledMap(int side, int code) {
    Map map(side, side);
    map.Fill(Element(code));
    map.SetDirty(false);
    return map;
}

// A pencil stroke of 100 road cells, a staircase from (x0, y0).
void Stroke(Map& map, int x0, int y0) {
    edit::TileSetter setter(map);
    for (int i = 0; i < 100; ++i) setter.Place(x0 + (i + 1) / 2, y0 + i / 2, Element(1));
}

// An undo point and the first 100-cell stroke after it.
void BM_UndoPointAndStroke(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Map map = FilledMap(side, 0);
    UndoHistory history;
    int round = 0;
    double heap = 0;
    for (auto _ : state) {
        const double before = HeapInUse();
        history.AddUndoPoint(map, 30);
        Stroke(map, (round * 331) % (side - 60), (round * 977) % (side - 60));
        heap += HeapInUse() - before;
        ++round;
    }
    state.counters["new_heap_bytes_per_stroke"] = heap / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UndoPointAndStroke)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A 10000 x 10000 map: created, filled, then 30 strokes each after an undo
// point; the heap held at the end is the history's whole cost.
void BM_BigMapFillAndThirtyStrokes(benchmark::State& state) {
    for (auto _ : state) {
        const double before = HeapInUse();
        Map map(Map::kMaxSize, Map::kMaxSize);
        UndoHistory history;
        history.AddUndoPoint(map, 30);
        map.Fill(Element(0));
        for (int s = 0; s < 30; ++s) {
            history.AddUndoPoint(map, 30);
            Stroke(map, (s * 331) % (Map::kMaxSize - 60), (s * 977) % (Map::kMaxSize - 60));
        }
        state.counters["heap_bytes"] = HeapInUse() - before;
        benchmark::DoNotOptimize(history.UndoCount());
    }
}
BENCHMARK(BM_BigMapFillAndThirtyStrokes)->Unit(benchmark::kMillisecond)->Iterations(3);

// The paint bucket with an HQ over a plains map: every placed HQ replaces
// the one placed before it.
void BM_BucketHeadquarters(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const Map plains = FilledMap(side, 0);
    for (auto _ : state) {
        state.PauseTiming();
        Map map = plains;
        state.ResumeTiming();
        const edit::Region region = edit::FloodRegion(map, side / 2, side / 2);
        edit::TileSetter setter(map, edit::TileSetter::Collect::BoundsOnly);
        setter.PlaceEach(region, Element(310));
        benchmark::DoNotOptimize(setter.InvalidatedBounds());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(side) * side);
}
BENCHMARK(BM_BucketHeadquarters)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

// Map > Fill on a sea map, as the Map menu does it.
void BM_FillWholeMap(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const Map sea = FilledMap(side, 60);
    for (auto _ : state) {
        Map map = sea;
        map.Fill(Element(0));
        benchmark::DoNotOptimize(map.GetBackgroundDraw(1, 1));
    }
}
BENCHMARK(BM_FillWholeMap)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Delete All Units on a map with a unit on every eighth cell.
void BM_DeleteAllUnits(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Map units = FilledMap(side, 0);
    for (int x = 0; x < side; x += 2)
        for (int y = 0; y < side; y += 4) units.SetForeground(x, y, Element(500));
    for (auto _ : state) {
        Map map = units;
        map.ClearUnits();
        benchmark::DoNotOptimize(map.GetForeground(0, 0));
    }
}
BENCHMARK(BM_DeleteAllUnits)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
