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
#include <string>

#include "BusyMap.h"
#include "doc/Document.h"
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
    state.counters["grid_bytes"] = static_cast<double>(sizeof(Grid::Cell)) * side * side;

    for (auto _ : state) {
        history.AddUndoPoint(map, kLimit);
        benchmark::DoNotOptimize(history.UndoCount());
    }
}
BENCHMARK(BM_AddUndoPoint)->Arg(255)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The first edit after an undo point copies the grids it changes (the
// background and the drawn background); the snapshot keeps the originals.
void BM_FirstEditAfterUndoPoint(benchmark::State& state) {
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

// A pencil stroke of 100 cells through the document on a 4000 x 4000 map,
// busy (first Arg 1: no chunk of it uniform) or all plains (0), after an
// undo point (second Arg 1) or without (0): the undo point's whole cost is
// what the stroke pays for sharing the map with the snapshot. The stroke
// runs west to east across a chunk border and alternates between two
// terrains, so that every cell changes every time. With the third Arg 0 the
// history is at its default limit, so that every undo point also drops the
// oldest snapshot, as while a user draws on; with 1 it is filling (emptied,
// untimed, when full), so that the copies go to memory the program did not
// hold yet, as in the first strokes on a map just opened.
const Map& Busy4000() {
    static const Map busy = BusyMap(4000);
    return busy;
}

void BM_Stroke4000(benchmark::State& state) {
    const Map& busy = Busy4000();
    static const Map plains = PlainsMap(4000);
    const bool undoPoint = state.range(1) != 0;
    const bool filling = state.range(2) != 0;
    const int limit = EditorPreferences().undoLimit;
    doc::Document document(state.range(0) ? busy : plains, [limit] { return limit; });
    const int x0 = 1000, y = 1000, cells = 100;
    int round = 0;
    auto stroke = [&] {
        const Element tile(++round % 2 ? codes::kWoods : codes::kPlains);
        if (undoPoint) document.AddUndoPoint();
        for (int i = 0; i < cells; ++i) document.PlaceTile(x0 + i, y, tile);
    };
    for (int i = 0; i < limit + 2; ++i) stroke();  // the history full, the chunks warm
    for (auto _ : state) {
        if (filling && round % limit == 0) {
            state.PauseTiming();
            document.Reset(document.GetMap());
            malloc_trim(0);  // what the snapshots held goes back to the system
            state.ResumeTiming();
        }
        stroke();
    }
    state.SetLabel(std::string(state.range(0) ? "busy map, " : "plains, ") +
                   (undoPoint ? "undo point + stroke" : "stroke alone") + (filling ? ", history filling" : ""));
}
BENCHMARK(BM_Stroke4000)->ArgsProduct({{1, 0}, {0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The memory of the busy 4000 x 4000 map's three grids (the distinct chunks
// and the chunk tables), against the floor of two bytes a cell per grid;
// the time is that of counting them.
void BM_GridBytes4000(benchmark::State& state) {
    const Map& busy = Busy4000();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = busy.GetBackground().DistinctBlockBytes() + busy.GetBackgroundDraw().DistinctBlockBytes() +
                busy.GetForeground().DistinctBlockBytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["grids_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["floor_MB"] = 3.0 * 2 * busy.GetWidth() * busy.GetHeight() / 1e6;
}
BENCHMARK(BM_GridBytes4000)->Unit(benchmark::kMillisecond);

}  // namespace
