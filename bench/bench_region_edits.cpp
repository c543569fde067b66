// Selections of any shape and the edits by what the cells hold, on a
// 1000 x 1000 map, each beside its rectangular equivalent:
//   the wand's connected cells and lifting them    vs  lifting their bounding rectangle
//   every cell of a kind (select same) and lifting  vs  lifting the whole map
//   replacing every woods by mountains, the lake   vs  the same placements as a filled area
//   by plains
//   moving a shaped selection of 500 000 cells      vs  a rectangle of as many cells
// bench/region_ratios.py prints the ratios.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "edit/Flood.h"
#include "edit/RegionEdits.h"
#include "edit/Selection.h"
#include "edit/SetElement.h"
#include "model/Map.h"
#include "model/TileCodes.h"

namespace {

constexpr int kSide = 1000;

// Plains with a winding lake filling about half the map (a comb of wide
// columns joined at the top), and woods every few cells off the lake.
Map LakeMap() {
    Map map(kSide, kSide);
    map.Fill(Element(codes::kPlains));
    Grid background = map.GetBackground();
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            const bool lake = (y < 40 && x < kSide - 10) || (x % 20 < 10 && y < kSide - 10);
            if (lake)
                background.At(x, y) = Element(codes::kSea);
            else if ((x + 3 * y) % 7 == 0)
                background.At(x, y) = Element(codes::kWoods);
        }
    }
    map.SetBackground(background);
    return map;
}

const Map& Lake() {
    static const Map map = LakeMap();
    return map;
}

edit::SelectionHooks NoHooks() {
    return {[] {}};
}

void BM_WandCells(benchmark::State& state) {
    const Map& map = Lake();
    for (auto _ : state) {
        const edit::Region cells = edit::SameTileCells(map, 0, 0, edit::TileLayer::Background, state.range(0) != 0);
        benchmark::DoNotOptimize(cells.Size());
    }
}
BENCHMARK(BM_WandCells)->ArgName("wholeMap")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The wand's click: the cells, then the shaped selection lifted.
void BM_WandSelect(benchmark::State& state) {
    Map map = Lake();
    for (auto _ : state) {
        edit::FloatingSelection selection(map, NoHooks());
        const edit::Region cells = edit::SameTileCells(map, 0, 0, edit::TileLayer::Background, state.range(0) != 0);
        selection.SelectCells(cells);
        benchmark::DoNotOptimize(selection.HeldCount());
    }
}
BENCHMARK(BM_WandSelect)->ArgName("wholeMap")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The rectangular equivalent: lifting the lake's bounding rectangle (the
// whole map but a margin) as the selection tool does.
void BM_RectangleSelect(benchmark::State& state) {
    Map map = Lake();
    for (auto _ : state) {
        edit::FloatingSelection selection(map, NoHooks());
        selection.Select(0, 0, kSide, kSide - 10);
        benchmark::DoNotOptimize(selection.HeldCount());
    }
}
BENCHMARK(BM_RectangleSelect)->Unit(benchmark::kMillisecond);

// Every woods to mountains over the whole map (about 1 cell in 14).
void BM_ReplaceTiles(benchmark::State& state) {
    const edit::ReplaceRule rule{Element(codes::kWoods), Element(codes::kMountain), false};
    for (auto _ : state) {
        state.PauseTiming();
        Map map = Lake();
        state.ResumeTiming();
        edit::TileSetter setter(map, edit::TileSetter::Collect::BoundsOnly);
        const edit::EditCounts counts = edit::ReplaceTiles(setter, nullptr, rule);
        benchmark::DoNotOptimize(counts.changed);
    }
}
BENCHMARK(BM_ReplaceTiles)->Unit(benchmark::kMillisecond);

// The lake, half the map, to plains: the replace at its largest.
void BM_ReplaceLake(benchmark::State& state) {
    const edit::ReplaceRule rule{Element(codes::kSea), Element(codes::kPlains), false};
    for (auto _ : state) {
        state.PauseTiming();
        Map map = Lake();
        state.ResumeTiming();
        edit::TileSetter setter(map, edit::TileSetter::Collect::BoundsOnly);
        const edit::EditCounts counts = edit::ReplaceTiles(setter, nullptr, rule);
        benchmark::DoNotOptimize(counts.changed);
    }
}
BENCHMARK(BM_ReplaceLake)->Unit(benchmark::kMillisecond);

// Its equivalent: the filled area of the lake's cells placed as plains.
void BM_PlaceLakeCells(benchmark::State& state) {
    const edit::Region cells = edit::SameTileCells(Lake(), 0, 0, edit::TileLayer::Background, false);
    for (auto _ : state) {
        state.PauseTiming();
        Map map = Lake();
        state.ResumeTiming();
        edit::TileSetter setter(map, edit::TileSetter::Collect::BoundsOnly);
        setter.PlaceEach(cells, Element(codes::kPlains));
        benchmark::DoNotOptimize(map.GetBackground(0, 0));
    }
}
BENCHMARK(BM_PlaceLakeCells)->Unit(benchmark::kMillisecond);

// The same placements without looking for them: the cells known, placed as
// a filled area is.
void BM_PlaceSameCells(benchmark::State& state) {
    const edit::Region cells = edit::SameTileCells(Lake(), 3, 41, edit::TileLayer::Background, true);
    for (auto _ : state) {
        state.PauseTiming();
        Map map = Lake();
        state.ResumeTiming();
        edit::TileSetter setter(map, edit::TileSetter::Collect::BoundsOnly);
        setter.PlaceEach(cells, Element(codes::kMountain));
        benchmark::DoNotOptimize(map.GetBackground(3, 41));
    }
}
BENCHMARK(BM_PlaceSameCells)->Unit(benchmark::kMillisecond);

// Moving a lifted selection one cell (the first move erases the source):
// the shaped one holds every other column of a 1000 x 1000 rectangle
// (500 000 cells), the plain one a 1000 x 500 rectangle. The counter
// "repainted" is the cells of the rectangles reported for repainting.
void BM_MoveSelection(benchmark::State& state) {
    const bool shaped = state.range(0) != 0;
    Map base(kSide + 4, kSide + 4);
    base.Fill(Element(codes::kPlains));
    edit::Region cells(kSide + 4, kSide + 4);
    if (shaped) {
        for (int x = 0; x < kSide; x += 2) cells.InsertRun(x, 0, kSide - 1);
    }
    double repainted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Map map = base;
        edit::FloatingSelection selection(map, NoHooks());
        if (shaped)
            selection.SelectCells(cells);
        else
            selection.Select(0, 0, kSide, kSide / 2);
        selection.TakeChanged();
        state.ResumeTiming();
        selection.BeginMove(false);
        selection.MoveTo(1, 1, true);
        state.PauseTiming();
        repainted = 0;
        for (const Rect& r : selection.TakeChanged()) repainted += static_cast<double>(r.width) * r.height;
        state.ResumeTiming();
    }
    state.counters["repainted"] = repainted;
}
BENCHMARK(BM_MoveSelection)->ArgName("shaped")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
