// Cost of an undo point and of an undo on maps of growing size.
#include <benchmark/benchmark.h>

#include "edit/UndoHistory.h"
#include "model/Preferences.h"

namespace {

void BM_AddUndoPoint(benchmark::State& state) {
    ResetPreferences();
    const int side = static_cast<int>(state.range(0));
    Map map(side, side);
    UndoHistory history;
    for (auto _ : state) {
        history.AddUndoPoint(map, 10);
        benchmark::DoNotOptimize(history.UndoCount());
    }
    // Every snapshot holds three grids of 32-bit codes.
    state.counters["bytes_per_snapshot"] = 3.0 * 4.0 * side * side;
}
BENCHMARK(BM_AddUndoPoint)->Arg(255)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_Undo(benchmark::State& state) {
    ResetPreferences();
    const int side = static_cast<int>(state.range(0));
    Map map(side, side);
    UndoHistory history;
    history.AddUndoPoint(map, 10);
    for (auto _ : state) {
        // Undo then redo keeps one snapshot on each side for the next round.
        history.Undo(map);
        history.Redo(map);
    }
    state.SetLabel("undo + redo");
}
BENCHMARK(BM_Undo)->Arg(255)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
