// Recovery copies: the work of the writer thread (encoding and the write)
// and the time the editor's thread is held up handing a snapshot to it, on a
// native-size map and on a 4000 x 4000 map; and at the next start, what the
// question about a copy costs and what recovering its map costs.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "BusyMap.h"
#include "doc/Document.h"
#include "edit/UndoHistory.h"
#include "model/Preferences.h"
#include "model/TileCodes.h"
#include "recovery/RecoveryFile.h"
#include "recovery/RecoveryStore.h"
#include "recovery/RecoveryWriter.h"

namespace {

// A map with some variety: roads, woods and units scattered over plains.
const Map& ScatteredMap(int side) {
    static std::map<int, Map> maps;
    auto found = maps.find(side);
    if (found != maps.end()) return found->second;
    Map map(side, side);
    map.Fill(Element(0));
    for (int x = 0; x < side; x += 3) {
        for (int y = 0; y < side; y += 5) {
            map.SetBackground(x, y, Element((x + y) % 2 ? 1 : 90), false);
            if ((x + y) % 7 == 0) map.SetForeground(x, y, Element(500));
        }
    }
    map.SetName("Benchmark");
    map.SetDescription(std::string(2000, 'd'));
    return maps.emplace(side, map).first->second;
}

// A copy in a folder of the benchmark's own, removed when the program ends.
std::string TempPath() {
    static const struct Folder {
        std::string path;
        Folder() : path("/tmp/bds-bench-recovery-XXXXXX") {
            if (::mkdtemp(path.data()) == nullptr) std::abort();
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    return folder.path + "/copy.bdsrecover";
}

// The worker's share: encoding the snapshot.
void BM_RecoveryEncode(benchmark::State& state) {
    const Map& map = ScatteredMap(static_cast<int>(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        io::Bytes bytes = recovery::EncodeRecovery(map, "/maps/benchmark.bds", 1);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_RecoveryEncode)->Arg(255)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worker's whole job: encoding straight into the file, flushed to disk.
void BM_RecoveryEncodeAndWrite(benchmark::State& state) {
    const Map& map = ScatteredMap(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (recovery::WriteCopy(TempPath(), map, "/maps/benchmark.bds", 1) != recovery::FolderProblem::kNone)
            state.SkipWithError("write failed");
    }
    ::unlink(TempPath().c_str());
}
BENCHMARK(BM_RecoveryEncodeAndWrite)->Arg(255)->Arg(4000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The next start: the question needs the header and the file name only
// (Arg 0), the map is decoded after Recover (Arg 1), from the file.
void BM_RecoveryRead(benchmark::State& state) {
    const Map& map = ScatteredMap(static_cast<int>(state.range(0)));
    const bool whole = state.range(1) != 0;
    const std::string dir = TempPath() + ".d";
    {
        auto slot = recovery::Slot::Open(dir);
        if (!slot ||
            recovery::WriteCopy(slot->CopyPath(), map, "/maps/benchmark.bds", 1) != recovery::FolderProblem::kNone) {
            state.SkipWithError("write failed");
            return;
        }
    }
    std::vector<recovery::Orphan> orphans = recovery::FindOrphans(dir);
    if (orphans.size() != 1) {
        state.SkipWithError("no copy");
        return;
    }
    for (auto _ : state) {
        if (whole) {
            const recovery::DecodedRecovery read = orphans[0].Read();
            if (!read.recovered) state.SkipWithError("read failed");
        } else if (orphans[0].ReadSummary().error != recovery::ReadError::kNone) {
            state.SkipWithError("read failed");
        }
    }
    orphans[0].Remove();
    orphans.clear();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_RecoveryRead)
    ->Args({255, 0})
    ->Args({4000, 0})
    ->Args({255, 1})
    ->Args({4000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The editor's thread: handing a snapshot to the writer (the copy of the
// map and the hand-over), while the worker may still be busy with the last.
void BM_RecoverySubmit(benchmark::State& state) {
    const Map& map = ScatteredMap(static_cast<int>(state.range(0)));
    recovery::RecoveryWriter writer(TempPath());
    for (auto _ : state) writer.Submit(map, "/maps/benchmark.bds", 1);
    writer.Remove();
}
BENCHMARK(BM_RecoverySubmit)->Arg(255)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The editor's next stroke after a snapshot: an undo point and one tile.
// The undo point already shares the grids, so the first write copies them
// whether or not a recovery snapshot shares them too (Arg 1 with a snapshot
// held by the writer, Arg 0 without): the snapshot adds nothing.
void BM_StrokeAfterSnapshot(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const bool snapshot = state.range(1) != 0;
    Map map = ScatteredMap(side);
    UndoHistory history;
    recovery::RecoveryWriter writer(TempPath());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (snapshot) writer.Submit(map, "", 1);
        state.ResumeTiming();
        history.AddUndoPoint(map, 10);
        map.SetBackground((round * 7) % side, (round * 13) % side, Element(round % 2 ? 90 : 0), true);
        ++round;
    }
    writer.Remove();
}
BENCHMARK(BM_StrokeAfterSnapshot)->Args({4000, 0})->Args({4000, 1})->Unit(benchmark::kMillisecond);

// What a pause after a stroke costs: the 100-cell stroke (an undo point
// and a row of woods or plains) on the busy 4000 x 4000 map alone (Arg 0),
// and followed by the recovery copy the pause writes (Arg 1), the writer's
// thread included in the CPU time. The copy before it is on disk, so the
// copy adds what the stroke changed. bench/recovery_ratios.py prints the
// ratio.
void BM_StrokeAndCopy(benchmark::State& state) {
    static const Map busy = BusyMap(4000);
    const bool copy = state.range(0) != 0;
    doc::Document document(busy, [] { return 100; });
    recovery::RecoveryWriter writer(TempPath());
    writer.Submit(document.GetMap(), "/maps/busy.bds", 1);
    writer.Wait();
    int round = 0;
    const auto stroke = [&] {
        const Element tile(++round % 2 ? codes::kWoods : codes::kPlains);
        document.AddUndoPoint();
        for (int i = 0; i < 100; ++i) document.PlaceTile(1000 + i, 1000, tile);
    };
    for (int i = 0; i < 12; ++i) stroke();  // the history full, the chunks warm
    for (auto _ : state) {
        stroke();
        if (copy) {
            writer.Submit(document.GetMap(), "/maps/busy.bds", round);
            writer.Wait();
        }
    }
    if (writer.LastOutcome() != io::Outcome::kSuccess) state.SkipWithError("write failed");
    writer.Remove();
    state.SetLabel(copy ? "stroke + copy" : "stroke alone");
}
BENCHMARK(BM_StrokeAndCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Map > Fill on a 10000 x 10000 map, plains and sea in turn (Arg 0), and
// the fill followed by the copy it causes (Arg 1), the copy of the map
// before it on disk.
void BM_FillAndCopy(benchmark::State& state) {
    const int side = 10000;
    const bool copy = state.range(0) != 0;
    Map map(side, side);
    map.Fill(Element(codes::kSea));
    recovery::RecoveryWriter writer(TempPath());
    writer.Submit(map, "", 1);
    writer.Wait();
    int round = 0;
    for (auto _ : state) {
        map.Fill(Element(++round % 2 ? codes::kPlains : codes::kSea));
        benchmark::DoNotOptimize(map.GetBackgroundDraw(1, 1));
        if (copy) {
            writer.Submit(map, "", round);
            writer.Wait();
        }
    }
    if (writer.LastOutcome() != io::Outcome::kSuccess) state.SkipWithError("write failed");
    writer.Remove();
    state.SetLabel(copy ? "fill + copy" : "fill alone");
}
BENCHMARK(BM_FillAndCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
