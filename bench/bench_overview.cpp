// The map's miniature: drawn whole (opening the overview, or after a whole
// map changed) and one cell redrawn after an edit, on the largest map and a
// small one. The busy map is the worst case: every chunk holds units and
// mixed terrain, so no chunk is skipped as empty.
#include <benchmark/benchmark.h>

#include <map>

#include "BusyMap.h"
#include "model/Preferences.h"
#include "render/Overview.h"

namespace {

// Built once per size: a busy 10000 x 10000 map takes seconds and 1.2 GB.
const Map& Busy(int side) {
    static std::map<int, Map> maps;
    auto it = maps.find(side);
    if (it == maps.end()) it = maps.emplace(side, BusyMap(side)).first;
    return it->second;
}

// The largest map filled with plains, with a few hundred strokes of roads
// and units: what a map under way on a big canvas looks like.
const Map& Filled() {
    static const Map map = [] {
        Map m(Map::kMaxSize, Map::kMaxSize);
        m.Fill(Element(codes::kPlains));
        for (int s = 0; s < 300; ++s)
            for (int i = 0; i < 100; ++i) {
                const int x = (s * 331) % 9800 + i, y = (s * 977) % 9800 + i / 2;
                m.SetBackground(x, y, Element(codes::kRoad), false);
                if (i % 10 == 0) m.SetForeground(x, y, Element(codes::Unit(codes::kLightTank, s % 5)));
            }
        return m;
    }();
    return map;
}

void BM_OverviewBuild(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const Map& map = state.range(1) ? Busy(side) : Filled();
    render::GetOverviewColours(map.GetTileset());  // worked out once per program
    render::Overview overview;
    for (auto _ : state) {
        overview.Build(map);
        benchmark::DoNotOptimize(overview.GetImage().px.data());
    }
    state.counters["cells_per_pixel"] = overview.GetScale().cellsPerPixel;
}
// Args: map side, busy (1) or filled with strokes (0, always 10000).
BENCHMARK(BM_OverviewBuild)->Args({10000, 1})->Args({10000, 0})->Args({255, 1})->Unit(benchmark::kMillisecond);

void BM_OverviewUpdateOneCell(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const Map& map = Busy(side);
    render::Overview overview;
    overview.Build(map);
    int i = 0;
    for (auto _ : state) {
        const int x = (i * 7919) % side, y = (i * 104729) % side;
        // An edit reports the cell and the two rings of drawn cells around it.
        benchmark::DoNotOptimize(overview.Update(map, {x - 2, y - 2, 5, 5}));
        ++i;
    }
}
BENCHMARK(BM_OverviewUpdateOneCell)->Arg(10000)->Arg(255)->Unit(benchmark::kMicrosecond);

void BM_OverviewColours(benchmark::State& state) {
    // What the first miniature of a tileset costs on top: its colours from
    // the sprite sheets (one tileset per round, all six then cached).
    int tileset = 0;
    for (auto _ : state) {
        if (tileset < render::kTilesets) {
            benchmark::DoNotOptimize(render::GetOverviewColours(tileset).army[0]);
        }
        ++tileset;
    }
}
BENCHMARK(BM_OverviewColours)->Iterations(render::kTilesets)->Unit(benchmark::kMillisecond);

}  // namespace
