// Cost of the undo history on maps of growing size: recording an undo point,
// the first edit after it (the grids are shared with the snapshot until then,
// so that edit pays for copying what it touches), and undo.
//
// Memory is the heap growth measured with the allocator's statistics: a
// snapshot itself costs almost nothing, the copies are made by the first
// edit of each grid after an undo point.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstddef>

#include "edit/UndoHistory.h"
#include "model/Preferences.h"

namespace {

constexpr int kLimit = 10;

// Bytes the program holds on the heap, small blocks and mapped ones.
double HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

Map PlainsMap(int side) {
    Map map(side, side);
    map.Fill(Element(codes::kPlains));
    map.SetDirty(false);
    return map;
}

// One edit of the kind the pencil makes: a tile and its drawn neighbours.
void EditOneTile(Map& map, int round) {
    const int side = map.GetWidth();
    const int x = (round * 7) % side;
    const int y = (round * 13) % side;
    map.SetBackground(x, y, Element(round % 2 ? 90 : 0), true);
}

void BM_AddUndoPoint(benchmark::State& state) {
    ResetPreferences();
    const int side = static_cast<int>(state.range(0));
    Map map = PlainsMap(side);
    UndoHistory history;
    // Fill the list to its limit first, so that every timed call also drops
    // the oldest snapshot as it does in use.
    for (int i = 0; i < kLimit; ++i) history.AddUndoPoint(map, kLimit);

    UndoHistory measured;
    const double before = HeapInUse();
    for (int i = 0; i < kLimit; ++i) measured.AddUndoPoint(map, kLimit);
    state.counters["heap_bytes_per_snapshot"] = (HeapInUse() - before) / kLimit;
    state.counters["grid_bytes"] = static_cast<double>(sizeof(Element)) * side * side;

    for (auto _ : state) {
        history.AddUndoPoint(map, kLimit);
        benchmark::DoNotOptimize(history.UndoCount());
    }
}
BENCHMARK(BM_AddUndoPoint)->Arg(255)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The first edit after an undo point copies the grids it changes (the
// background and the drawn background); the snapshot keeps the originals.
void BM_FirstEditAfterUndoPoint(benchmark::State& state) {
    ResetPreferences();
    const int side = static_cast<int>(state.range(0));
    Map map = PlainsMap(side);
    UndoHistory history;

    {
        history.AddUndoPoint(map, kLimit);
        const double before = HeapInUse();
        EditOneTile(map, 1);
        state.counters["heap_bytes_per_edit"] = HeapInUse() - before;
        history.Clear();
    }

    // A limit of one keeps a single snapshot alive, so that the copies of
    // earlier rounds are freed (outside the timing) instead of piling up.
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        history.AddUndoPoint(map, 1);
        state.ResumeTiming();
        EditOneTile(map, ++round);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FirstEditAfterUndoPoint)->Arg(255)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// For comparison: the same edit when no snapshot shares the grids.
void BM_EditWithoutUndoPoint(benchmark::State& state) {
    ResetPreferences();
    const int side = static_cast<int>(state.range(0));
    Map map = PlainsMap(side);
    int round = 0;
    for (auto _ : state) {
        EditOneTile(map, ++round);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EditWithoutUndoPoint)->Arg(255)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Undo followed by redo, on a history where the two maps differ by one edit;
// both move whole maps between the lists and copy no grid.
void BM_UndoRedo(benchmark::State& state) {
    ResetPreferences();
    const int side = static_cast<int>(state.range(0));
    Map map = PlainsMap(side);
    UndoHistory history;
    history.AddUndoPoint(map, kLimit);
    EditOneTile(map, 1);
    for (auto _ : state) {
        history.Undo(map);
        history.Redo(map);
        benchmark::DoNotOptimize(map.GetWidth());
    }
    state.SetLabel("undo + redo");
}
BENCHMARK(BM_UndoRedo)->Arg(255)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// A full history: ten edits, each after its undo point, the way a user
// draws; reports what the history holds on the heap per snapshot.
void BM_HistoryOfEdits(benchmark::State& state) {
    ResetPreferences();
    const int side = static_cast<int>(state.range(0));
    double perSnapshot = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Map map = PlainsMap(side);
        UndoHistory history;
        const double before = HeapInUse();
        state.ResumeTiming();
        for (int i = 1; i <= kLimit; ++i) {
            history.AddUndoPoint(map, kLimit);
            EditOneTile(map, i);
        }
        state.PauseTiming();
        perSnapshot = (HeapInUse() - before) / kLimit;
        history.Clear();
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_snapshot"] = perSnapshot;
    state.SetLabel("10 undo points, each followed by one edit");
}
BENCHMARK(BM_HistoryOfEdits)->Arg(255)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
