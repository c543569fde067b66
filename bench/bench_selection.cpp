// The floating selection on big areas: stamping, a quarter turn, lifting,
// the clipboard payload both ways, and a paste of the whole busy map with
// the memory its grids hold.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "BusyMap.h"
#include "edit/Selection.h"
#include "io/ClipboardPayload.h"
#include "model/Map.h"

namespace {

// A map of plains crossed every few cells by roads, woods and mountains,
// with infantry here and there, so a stamp meets varied rules.
Map VariedMap(int side) {
    Map map(side, side);
    map.Fill(Element(0));
    for (int x = 0; x < side; ++x) {
        for (int y = 0; y < side; ++y) {
            // The first matching test wins, so roads take precedence over woods and woods over
            // mountains. Cell (4, 1) becomes road because 4 % 9 is 4, although (4 + 1) % 5 is 0 as
            // well. Cells that match no test keep the plains from Fill.
            if (y % 7 == 3 || x % 9 == 4) {
                map.SetBackground(x, y, Element(1), true);
            } else if ((x + y) % 5 == 0) {
                map.SetBackground(x, y, Element(90), true);
            } else if ((x * 3 + y) % 11 == 0) {
                map.SetBackground(x, y, Element(150), true);
            }
            // Tested apart from the terrain chain, so one cell can be given both: at (0, 0) the
            // chain sets 90 and this line then asks for a unit.
            if ((x + 2 * y) % 13 == 0) map.SetForeground(x, y, Element(500));
        }
    }
    return map;
}

edit::SelectionHooks NoHooks() {
    return {[] {}};
}

// Stamping a pasted area onto a plains map (undo point not counted).
void BM_StampSelection(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Map source = VariedMap(side);
    edit::FloatingSelection copied(source, NoHooks());
    copied.Select(0, 0, side, side);
    const auto payload = io::DecodeClipboardPayload(copied.EncodePayload());
    // The paste at (2, 2) leaves a margin of two cells on each side. With side 255 the map is 259
    // wide and the area covers 2 to 256, so the 5 x 5 refresh around its edge cells stays inside
    // the map.
    Map plains(side + 4, side + 4);
    plains.Fill(Element(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Each round needs an unstamped map. The copy shares its grids with plains until the first
        // write, so the timed stamp also pays for separating them.
        Map map = plains;
        edit::FloatingSelection selection(map, NoHooks());
        selection.Paste(*payload, edit::PasteLayers::All, 2, 2);
        state.ResumeTiming();
        selection.CancelSelection(true, false);
        benchmark::DoNotOptimize(map.GetBackground(3, 3));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(side) * side);
}
BENCHMARK(BM_StampSelection)->Arg(255)->Unit(benchmark::kMillisecond);

// A quarter turn clockwise of a floating area (already floating, so no erase).
void BM_RotateSelection(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Map source = VariedMap(side);
    edit::FloatingSelection copied(source, NoHooks());
    copied.Select(0, 0, side, side);
    const auto payload = io::DecodeClipboardPayload(copied.EncodePayload());
    // One cell is enough here, since the area only floats and is not stamped onto this map.
    Map map(1, 1);
    edit::FloatingSelection selection(map, NoHooks());
    selection.Paste(*payload, edit::PasteLayers::All, 0, 0);
    for (auto _ : state) {
        // Turns add up from round to round. The area is square, so its size stays the same and
        // each round moves equally many cells.
        selection.Rotate(edit::Turn::Clockwise);
        benchmark::DoNotOptimize(selection.GetFloating().GetBackground(0, 0));
        selection.TakeChanged();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(side) * side);
}
BENCHMARK(BM_RotateSelection)->Arg(1000)->Unit(benchmark::kMillisecond);

// Lifting the whole map (Select All).
void BM_SelectAll(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Map map = VariedMap(side);
    edit::FloatingSelection selection(map, NoHooks());
    for (auto _ : state) {
        selection.Select(0, 0, side, side);
        benchmark::DoNotOptimize(selection.GetFloating().GetBackground(0, 0));
        // Ends the selection so that the next round can lift again; this call is part of the
        // measured time.
        selection.CancelSelection(false, false);
        selection.TakeChanged();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(side) * side);
}
BENCHMARK(BM_SelectAll)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_EncodePayload(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const Map map = VariedMap(side);
    for (auto _ : state) {
        const std::vector<std::uint8_t> bytes = io::EncodeClipboardPayload(map);
        benchmark::DoNotOptimize(bytes.data());
    }
    // The size is worked out from the side because the encoded bytes live only inside the loop.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(io::ClipboardPayloadSize(side, side)));
}
BENCHMARK(BM_EncodePayload)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_DecodePayload(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    // Encoded once before the loop, so only decoding is timed.
    const std::vector<std::uint8_t> bytes = io::EncodeClipboardPayload(VariedMap(side));
    for (auto _ : state) {
        const auto payload = io::DecodeClipboardPayload(bytes);
        benchmark::DoNotOptimize(payload->cells.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodePayload)->Arg(1000)->Unit(benchmark::kMillisecond);

// The chunks of the map's three grids that `seen` does not hold yet, in MB;
// they are added to it.
double NewChunksMB(const Map& map, std::unordered_set<const void*>& seen) {
    std::size_t added = 0;
    for (const Grid* grid : {&map.GetBackground(), &map.GetBackgroundDraw(), &map.GetForeground()}) {
        for (int cx = 0; cx < grid->ChunksX(); ++cx)
            for (int cy = 0; cy < grid->ChunksY(); ++cy) added += seen.insert(grid->ChunkCells(cx, cy)).second;
    }
    return static_cast<double>(added * sizeof(Grid::Block)) / 1e6;
}

// Select All, Copy and Paste on the busy 4000 x 4000 map: the paste of the
// payload (Arg 0), as from another editor, and of this editor's own area
// (Arg 1). Reported besides the paste's time: what the map's grids hold
// (map_MB), and what the floating selection (floating_MB) and the
// clipboard's area (clipboard_MB) hold besides, chunks shared counted once.
void BM_PasteWholeBusyMap(benchmark::State& state) {
    const bool own = state.range(0) != 0;
    Map map = BusyMap(4000);
    edit::FloatingSelection selection(map, NoHooks());
    selection.SelectAll();
    const edit::SelectionArea area = selection.Snapshot();
    for (auto _ : state) {
        // Dropped, so that the paste has no selection to stamp first.
        state.PauseTiming();
        selection.CancelSelection(false, false);
        state.ResumeTiming();
        if (own) {
            selection.Paste(area, edit::PasteLayers::All, 0, 0);
        } else {
            const auto payload = io::DecodeClipboardPayload(area.EncodePayload());
            selection.Paste(*payload, edit::PasteLayers::All, 0, 0);
        }
        benchmark::DoNotOptimize(selection.GetFloating().GetBackground(1, 1));
    }
    std::unordered_set<const void*> seen;
    state.counters["map_MB"] = NewChunksMB(map, seen);
    state.counters["floating_MB"] = NewChunksMB(selection.GetFloating(), seen);
    state.counters["clipboard_MB"] = NewChunksMB(area.floating, seen);
    state.SetLabel(own ? "own area" : "payload");
}
BENCHMARK(BM_PasteWholeBusyMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
