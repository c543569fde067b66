// The map's problems on busy maps: every check at once, as `bdsmap lint`
// and the editor's problem list run them (with the legacy formats and a
// mode of symmetric drawing, so that no check is skipped), and each check
// alone, to see which one a slow run comes from.

#include <benchmark/benchmark.h>

#include <cstddef>

#include "BusyMap.h"
#include "analysis/Lint.h"

namespace {

analysis::LintOptions EveryCheck() {
    analysis::LintOptions options;
    options.targets = {kMapTypeBD1, kMapTypeBD2, kMapTypeBDDS};
    options.symmetry = edit::Symmetry::FourWays;
    return options;
}

// range(0): the map's side.
void BM_LintAll(benchmark::State& state) {
    const Map map = BusyMap(static_cast<int>(state.range(0)));
    const analysis::LintOptions options = EveryCheck();
    for (auto _ : state) benchmark::DoNotOptimize(analysis::Lint(map, options));
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_LintAll)->Arg(255)->Arg(1000)->Unit(benchmark::kMillisecond);

// range(0): the map's side; range(1): the check's row in the table.
void BM_LintOneCheck(benchmark::State& state) {
    const Map map = BusyMap(static_cast<int>(state.range(0)));
    const analysis::LintOptions options = EveryCheck();
    const analysis::CheckRow& row = analysis::Checks()[static_cast<std::size_t>(state.range(1))];
    state.SetLabel(row.code);
    for (auto _ : state) benchmark::DoNotOptimize(analysis::RunCheck(row, map, options));
}
void OneCheckArgs(benchmark::internal::Benchmark* b) {
    for (const int side : {255, 1000})
        for (std::size_t i = 0; i < analysis::Checks().size(); ++i) b->Args({side, static_cast<int>(i)});
}
BENCHMARK(BM_LintOneCheck)->Apply(OneCheckArgs)->Unit(benchmark::kMillisecond);

}  // namespace
