// Selections of any shape and the edits by what the cells hold, on a
// 1000 x 1000 map, each beside its rectangular equivalent:
//   the wand's connected cells and lifting them    vs  lifting their bounding rectangle
//   every cell of a kind (select same) and lifting  vs  lifting the whole map
//   replacing every woods by mountains, the lake   vs  the same placements as a filled area
//   by plains
//   moving a shaped selection of 500 000 cells      vs  a rectangle of as many cells
// bench/region_ratios.py prints the ratios.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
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

// Replaces `from` by `to` over a fresh lake map at each step.
void TimeReplace(benchmark::State& state, int from, int to) {
    const edit::ReplaceRule rule{Element(from), Element(to), false};
    for (auto _ : state) {
        state.PauseTiming();
        Map map = Lake();
        state.ResumeTiming();
        edit::TileSetter setter(map, edit::TileSetter::Collect::BoundsOnly);
        const edit::EditCounts counts = edit::ReplaceTiles(setter, nullptr, rule);
        benchmark::DoNotOptimize(counts.changed);
    }
}

// Places `tile` on known cells of a fresh lake map at each step, as a
// filled area is placed: the replace's equivalent without the search.
void TimePlacing(benchmark::State& state, const edit::Region& cells, int tile) {
    for (auto _ : state) {
        state.PauseTiming();
        Map map = Lake();
        state.ResumeTiming();
        edit::TileSetter setter(map, edit::TileSetter::Collect::BoundsOnly);
        setter.PlaceEach(cells, Element(tile));
        benchmark::DoNotOptimize(map.GetBackground(0, 0));
    }
}

// Every woods to mountains over the whole map (about 1 cell in 14).
void BM_ReplaceTiles(benchmark::State& state) { TimeReplace(state, codes::kWoods, codes::kMountain); }
BENCHMARK(BM_ReplaceTiles)->Unit(benchmark::kMillisecond);

// The lake, half the map, to plains: the replace at its largest.
void BM_ReplaceLake(benchmark::State& state) { TimeReplace(state, codes::kSea, codes::kPlains); }
BENCHMARK(BM_ReplaceLake)->Unit(benchmark::kMillisecond);

// Its equivalent: the filled area of the lake's cells placed as plains.
void BM_PlaceLakeCells(benchmark::State& state) {
    TimePlacing(state, edit::SameTileCells(Lake(), 0, 0, edit::TileLayer::Background, false), codes::kPlains);
}
BENCHMARK(BM_PlaceLakeCells)->Unit(benchmark::kMillisecond);

// The woods' cells placed as mountains: the first replace without its search.
void BM_PlaceSameCells(benchmark::State& state) {
    TimePlacing(state, edit::SameTileCells(Lake(), 3, 41, edit::TileLayer::Background, true), codes::kMountain);
}
BENCHMARK(BM_PlaceSameCells)->Unit(benchmark::kMillisecond);

// Moving a lifted selection one cell (the first move erases the source):
// shape 0 a plain 1000 x 500 rectangle, 1 every other column of a
// 1000 x 1000 rectangle, 2 a slanted strip across it, each of about
// 500 000 cells. The counter "repainted" is the cells of the map covered by
// the rectangles reported for repainting (each counted once), "bounds" the
// cells of their bounding rectangle.
void BM_MoveSelection(benchmark::State& state) {
    const int shape = static_cast<int>(state.range(0));
    constexpr int kRoom = kSide + 4;
    Map base(kRoom, kRoom);
    base.Fill(Element(codes::kPlains));
    edit::Region cells(kRoom, kRoom);
    if (shape == 1) {
        for (int x = 0; x < kSide; x += 2) cells.InsertRun(x, 0, kSide - 1);
    } else if (shape == 2) {
        constexpr int kHalf = 292;  // |x - y| <= 292: 500 000 cells or so
        for (int x = 0; x < kSide; ++x) cells.InsertRun(x, std::max(0, x - kHalf), std::min(kSide - 1, x + kHalf));
    }
    double repainted = 0, bounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Map map = base;
        edit::FloatingSelection selection(map, NoHooks());
        if (shape != 0)
            selection.SelectCells(cells);
        else
            selection.Select(0, 0, kSide, kSide / 2);
        selection.TakeChanged();
        state.ResumeTiming();
        selection.BeginMove(false);
        selection.MoveTo(1, 1, true);
        state.PauseTiming();
        std::vector<bool> covered(static_cast<std::size_t>(kRoom) * kRoom, false);
        int x0 = kRoom, y0 = kRoom, x1 = 0, y1 = 0;
        for (const Rect& r : selection.TakeChanged()) {
            const int left = std::max(0, r.x), top = std::max(0, r.y);
            const int right = std::min(kRoom, r.x + r.width), bottom = std::min(kRoom, r.y + r.height);
            if (left >= right || top >= bottom) continue;
            x0 = std::min(x0, left), y0 = std::min(y0, top), x1 = std::max(x1, right), y1 = std::max(y1, bottom);
            for (int y = top; y < bottom; ++y)
                std::fill_n(covered.begin() + static_cast<std::ptrdiff_t>(y) * kRoom + left, right - left, true);
        }
        repainted = static_cast<double>(std::count(covered.begin(), covered.end(), true));
        bounds = x1 > x0 ? static_cast<double>(x1 - x0) * (y1 - y0) : 0.0;
        state.ResumeTiming();
    }
    state.counters["repainted"] = repainted;
    state.counters["bounds"] = bounds;
}
BENCHMARK(BM_MoveSelection)->ArgName("shape")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
