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

#include "edit/UndoHistory.h"
#include "model/Preferences.h"
#include "recovery/RecoveryFile.h"
#include "recovery/RecoveryStore.h"
#include "recovery/RecoveryWriter.h"

namespace {

// A map with some variety: roads, woods and units scattered over plains.
const Map& BusyMap(int side) {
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
    const Map& map = BusyMap(static_cast<int>(state.range(0)));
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
    const Map& map = BusyMap(static_cast<int>(state.range(0)));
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
    const Map& map = BusyMap(static_cast<int>(state.range(0)));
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
    const Map& map = BusyMap(static_cast<int>(state.range(0)));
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
    Map map = BusyMap(side);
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

}  // namespace
