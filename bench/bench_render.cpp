// The software compositor: a whole 255 x 255 map to an image, and the
// one-time decoding of the embedded sheets.

#include <benchmark/benchmark.h>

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

void BM_RenderMap255(benchmark::State& state) {
    Map map = BusyMap();
    map.SetTileset(static_cast<int>(state.range(0)));
    render::GetSheet(0, 0);  // decode the sheets outside the timing
    render::Image img(16 * map.GetWidth(), 16 * map.GetHeight());
    for (auto _ : state) {
        render::DrawMap(img, map);
        benchmark::DoNotOptimize(img.px.data());
    }
    state.SetItemsProcessed(state.iterations() * map.GetWidth() * map.GetHeight());
    state.SetLabel("items = map cells");
}
BENCHMARK(BM_RenderMap255)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

// RenderMap also allocates the 4080 x 4080 picture.
void BM_RenderMap255WithAllocation(benchmark::State& state) {
    Map map = BusyMap();
    render::GetSheet(0, 0);
    for (auto _ : state) {
        render::Image img = render::RenderMap(map);
        benchmark::DoNotOptimize(img.px.data());
    }
    state.SetItemsProcessed(state.iterations() * map.GetWidth() * map.GetHeight());
}
BENCHMARK(BM_RenderMap255WithAllocation)->Unit(benchmark::kMillisecond);

// The start-up cost: decoding every distinct sheet image with its mask.
void BM_DecodeAllSheets(benchmark::State& state) {
    for (auto _ : state) {
        for (int sheet = 0; sheet < render::kSheets; ++sheet)
            for (int ts : {0, 1, 2, 3, 4, 5}) {
                render::Sheet s;
                render::DecodeSheet(sheet, ts, s);
                benchmark::DoNotOptimize(s.px.data());
            }
    }
}
BENCHMARK(BM_DecodeAllSheets)->Unit(benchmark::kMillisecond);

}  // namespace
