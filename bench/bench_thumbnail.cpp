// bdsmap thumbnail: the preview of a busy 255 x 255 map at the sizes file
// managers ask for, against rendering the whole picture and scaling it.

#include <benchmark/benchmark.h>

#include "BusyMap.h"
#include "cli/ThumbnailCommand.h"
#include "model/Map.h"
#include "render/Compositor.h"

namespace {

void BM_Thumbnail255(benchmark::State& state) {
    const Map map = BusyMap();
    render::GetSheet(0, 0);  // decode the sheets outside the timing
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Thumbnail(map, size));
}
BENCHMARK(BM_Thumbnail255)->Arg(128)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

// The straightforward way: the full 4080 x 4080 picture, then sampled.
void BM_FullRenderScaled255(benchmark::State& state) {
    const Map map = BusyMap();
    render::GetSheet(0, 0);
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(render::ScaleNearest(render::RenderMap(map), size, size));
}
BENCHMARK(BM_FullRenderScaled255)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
