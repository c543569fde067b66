// bdsmap thumbnail: the preview of a busy 255 x 255 map at the sizes file
// managers ask for, against rendering the whole picture and scaling it.

#include <benchmark/benchmark.h>

#include "cli/ThumbnailCommand.h"
#include "model/Map.h"
#include "render/Compositor.h"

namespace {

// A busy 255 x 255 map: land and sea in bands (so most sea cells get shore
// overlays), roads, rivers, woods, mountains, buildings and a unit in every
// third cell.
Map BusyMap() {
    const int n = 255;
    Map map(n, n);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            int code = ((x / 3 + y / 5) % 4 == 0) ? 60 : 0;
            if (code == 0 && x % 7 == 0) code = 1;
            if (code == 0 && y % 11 == 0) code = 3;
            if (code == 0 && (x * 31 + y * 17) % 13 == 0) code = 90;
            if (code == 0 && (x * 7 + y * 3) % 29 == 0) code = 150;
            if (code == 0 && (x + y) % 37 == 0) code = 301 + 10 * (x % 6);
            map.SetBackground(x, y, Element(code), false);
        }
    Grid units = map.GetForeground();
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if ((x + 2 * y) % 3 == 0) units.At(x, y) = Element(500 + 40 * (x % 5) + (y % 13));
    map.SetForeground(units);
    return map;
}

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
