// The map dialogs' work on big maps: the status report of a 1000 x 1000 map
// (one pass over the map), and the settings dialog's resize of a 30 x 20 map
// to the largest size, 10000 x 10000, with the memory it takes.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "BusyMap.h"
#include "StatusCount.h"
#include "edit/StatusReport.h"
#include "model/Map.h"
#include "model/Preferences.h"

namespace {

void BM_StatusReport(benchmark::State& state) {
    const Map map = BusyMap(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        status::Report report = status::Compute(map);
        benchmark::DoNotOptimize(report);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_StatusReport)->Arg(255)->Arg(1000)->Unit(benchmark::kMillisecond);

// The old per-cell counting (one scan of the map for every cell of the
// table), for comparison: 36 cells, the HQ and Lab tests, seams, silos and
// the total.
void BM_StatusByCounting(benchmark::State& state) {
    const Map map = BusyMap(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int sum = 0;
        for (int row = 0; row < status::kArmies; ++row) {
            for (int probe : status::kColumnProbes) sum += status::Count(map, Element(probe), row);
            sum += status::Count(map, Element(300), row) + status::Count(map, Element(306), row);
        }
        sum += status::Count(map, Element(226), -1) + status::Count(map, Element(350), -1) +
               status::Count(map, Element(301), -2);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StatusByCounting)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// What the settings dialog's OK does: the width, then the height, on the
// main window's copy of the map (the original stays alive, as in the undo
// list).
void BM_ResizeToLargest(benchmark::State& state) {
    const Map original(30, 20);
    const long before = PeakRssKiB();
    for (auto _ : state) {
        Map copy = original;
        copy.SetWidth(10000);
        copy.SetHeight(10000);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        copy = Map(1, 1);
        state.ResumeTiming();
    }
    state.counters["peak_rss_growth_MiB"] = static_cast<double>(PeakRssKiB() - before) / 1024.0;
    state.counters["grid_MiB"] = 3.0 * 10000.0 * 10000.0 * sizeof(Grid::Cell) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ResizeToLargest)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
