// The software compositor: a whole 255 x 255 map to an image, and the
// one-time decoding of the embedded sheets.

#include <benchmark/benchmark.h>

#include "BusyMap.h"
#include "model/Map.h"
#include "render/Compositor.h"

namespace {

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
