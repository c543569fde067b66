// The canvas's picture of a 1280 x 720 view at each zoom, without the
// toolkit: the painter writes the view's pixels as the backing store gets
// them. Arg 0 is the zoom in percent, Arg 1 the map's side (the busy
// pattern in its top-left 255 x 255 cells, plains beyond).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "BusyMap.h"
#include "layout/View.h"
#include "render/ViewPicture.h"

namespace {

Map BusyCorner(int side) {
    const Map busy = BusyMap(255);
    Map map(side, side);
    map.Fill(Element(0));
    Map::BulkEdit bulk(map);
    for (int x = 0; x < std::min(side, 255); ++x)
        for (int y = 0; y < std::min(side, 255); ++y) {
            map.SetBackground(x, y, busy.GetBackground(x, y), false);
            map.SetForeground(x, y, busy.GetForeground(x, y));
        }
    return map;
}

// A full repaint: every pixel of the view made afresh (cells kept from the
// paints before, as in the running editor). Arg 2 set: the kept cells are
// forgotten first, as at the first paint after a zoom step.
void BM_PaintView1280x720(benchmark::State& state) {
    const int zoom = static_cast<int>(state.range(0));
    const Map map = BusyCorner(static_cast<int>(state.range(1)));
    const bool fresh = state.range(2) != 0;
    const render::Scaling scaling = render::ScalingFor(layout::CellPixels(zoom));
    std::vector<std::uint32_t> view(1280 * 720);
    render::ViewPainter painter;
    painter.Paint(map, {}, true, scaling, 0, 0, 1280, 720, view.data(), 1280, 0xFF000000u);
    for (auto _ : state) {
        if (fresh) painter.Clear();
        painter.Paint(map, {}, true, scaling, 0, 0, 1280, 720, view.data(), 1280, 0xFF000000u);
        benchmark::DoNotOptimize(view.data());
    }
}
BENCHMARK(BM_PaintView1280x720)
    ->ArgsProduct({{25, 50, 100, 400}, {255, 10000}, {0}})
    ->Args({25, 255, 1})
    ->Args({50, 255, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
