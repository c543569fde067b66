// Screenshots through the streaming writer: a busy 255 x 255 map to PNG,
// and a 4000 x 4000 map (64000 x 64000 pixels) at full and half size.
// Reported: time, raw pixel rate (MB/s of 24-bit pixels), the writer's own
// peak memory above what the process held before (peak_MB) and the file
// size. `bench_screenshot --write-busy-map FILE` saves the busy 255 x 255
// map for the whole-process figures of bench/process_times.py, and
// `bench_screenshot --write-empty-map FILE` an empty map of that size (the
// same window, nothing on it) for bench/startup_times.py;
// `bench_screenshot --write-busy-copy FOLDER SIDE` leaves the busy SIDE x SIDE
// map in FOLDER as the recovery copy of an editor that ended without saving
// (map files hold at most 255 x 255 cells), for bench/paste_memory.py.

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "BusyMap.h"
#include "image/ScreenshotWriter.h"
#include "io/MapFile.h"
#include "recovery/RecoveryStore.h"
#include "render/Compositor.h"

namespace {

// Resident and peak resident memory of this process in kB; the peak can be
// reset (Linux: clear_refs 5).
long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
    return 0;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::string OutputPath(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

void Shoot(benchmark::State& state, const Map& map, int divisor) {
    render::GetSheet(0, 0);  // decode the sheets outside the timing
    const std::string path = OutputPath("bench_screenshot.png");
    const image::ScreenshotPlan plan = image::PlanScreenshot(map, path, divisor);
    long peakKb = 0;
    for (auto _ : state) {
        const long before = StatusKb("VmRSS:");
        ResetPeak();
        if (image::WriteScreenshot(map, path, divisor) != image::ScreenshotOutcome::kWritten)
            state.SkipWithError("the screenshot was not written");
        peakKb = std::max(peakKb, StatusKb("VmHWM:") - before);
    }
    struct stat st {};
    ::stat(path.c_str(), &st);
    ::unlink(path.c_str());
    state.SetBytesProcessed(state.iterations() * 3LL * plan.width * plan.height);
    state.counters["peak_MB"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["file_MB"] = static_cast<double>(st.st_size) / (1024.0 * 1024.0);
    state.SetLabel(std::to_string(plan.width) + " x " + std::to_string(plan.height) + " px");
}

void BM_ScreenshotPng255(benchmark::State& state) {
    static const Map map = BusyMap(255);
    Shoot(state, map, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ScreenshotPng255)->Arg(1)->Arg(2)->Arg(-1)->Unit(benchmark::kMillisecond);

const Map& Big() {
    static const Map map = BusyMap(4000);
    return map;
}

void BM_ScreenshotPng4000(benchmark::State& state) { Shoot(state, Big(), static_cast<int>(state.range(0))); }
BENCHMARK(BM_ScreenshotPng4000)->Arg(1)->Arg(2)->Arg(-1)->Iterations(1)->Unit(benchmark::kSecond);

// The copy stays when its slot goes, with no lock file: the next editor
// started on the folder offers it.
int WriteBusyCopy(const std::string& dir, int side) {
    if (recovery::PrepareFolder(dir) != recovery::FolderProblem::kNone) return 1;
    const std::unique_ptr<recovery::Slot> slot = recovery::Slot::Open(dir);
    if (!slot) return 1;
    Map map = BusyMap(side);
    map.SetDirty(true);
    return recovery::WriteCopy(slot->CopyPath(), map, "", 1) == recovery::FolderProblem::kNone ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-busy-map") == 0)
        return io::SaveMapFile(BusyMap(255), argv[2]) == io::Outcome::kSuccess ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--write-empty-map") == 0)
        return io::SaveMapFile(Map(255, 255), argv[2]) == io::Outcome::kSuccess ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--write-busy-copy") == 0) return WriteBusyCopy(argv[2], std::atoi(argv[3]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
