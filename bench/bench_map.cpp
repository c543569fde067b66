// Speed of the map core: whole-map derivation of the drawn grid, a single
// cell change with its 5 x 5 refresh, copying a big map, and placement tests.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "model/Element.h"
#include "model/Grid.h"
#include "model/Map.h"
#include "model/Preferences.h"

namespace {

constexpr int kSide = 1000;

// A mixed map: sea with islands of plains, woods and mountains, crossed by
// roads, rivers and pipes, with shoals, bridges, buildings and extras.
Grid MixedBackground(int width, int height, unsigned seed) {
    struct Weighted {
        int code;
        int weight;
    };
    // clang-format off
    const Weighted mix[] = {
        {60, 30}, {0, 16}, {1, 9}, {3, 8}, {16, 5}, {226, 2}, {167, 2}, {39, 7}, {90, 5}, {150, 4},
        {2, 2},   {32, 2}, {30, 2}, {301, 2}, {304, 1}, {907, 1}, {1016, 1}, {151, 1},
    };
    // clang-format on
    int total = 0;
    for (const Weighted& w : mix) total += w.weight;
    std::mt19937 rng(seed);
    Grid grid(width, height, Element(codes::kSea));
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            int r = static_cast<int>(rng() % static_cast<unsigned>(total));
            int code = mix[0].code;
            for (const Weighted& w : mix) {
                if (r < w.weight) {
                    code = w.code;
                    break;
                }
                r -= w.weight;
            }
            grid.At(x, y) = Element(code);
        }
    }
    return grid;
}

const Map& MixedMap() {
    static const Map map = [] {
        Map m(kSide, kSide);
        m.SetBackground(MixedBackground(kSide, kSide, 12345));
        return m;
    }();
    return map;
}

void BM_UpdateDrawWholeMap(benchmark::State& state) {
    Map map = MixedMap();
    for (auto _ : state) {
        map.UpdateDraw();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSide) * kSide);
}
BENCHMARK(BM_UpdateDrawWholeMap)->Unit(benchmark::kMillisecond);

// The same on an all-sea map, the cheapest and most common case.
void BM_UpdateDrawOpenSea(benchmark::State& state) {
    Map map(kSide, kSide);
    for (auto _ : state) {
        map.UpdateDraw();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSide) * kSide);
}
BENCHMARK(BM_UpdateDrawOpenSea)->Unit(benchmark::kMillisecond);

// One background change with its 5 x 5 refresh, stored without the rules as
// the file reader does, and with the rules as the pencil does.
void BM_SetBackground(benchmark::State& state) {
    const bool enforce = state.range(0) != 0;
    Map map = MixedMap();
    const int codes[] = {1, 3, 16, 39, 60, 0};
    std::uint32_t i = 0;
    for (auto _ : state) {
        const int x = 100 + static_cast<int>(i % 800);
        const int y = 100 + static_cast<int>((i * 7) % 800);
        benchmark::DoNotOptimize(map.SetBackground(x, y, Element(codes[i % 6]), enforce));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetBackground)->Arg(0)->Arg(1);

// Copying a map, as every undo point and every dialog does. The grids are
// shared until changed, so the copy itself is cheap...
void BM_CopyMap(benchmark::State& state) {
    const Map& source = MixedMap();
    for (auto _ : state) {
        Map copy = source;
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyMap);

// ...and the first change after it pays for the grids it touches: the
// background and the drawn grid (the foreground stays shared).
void BM_CopyMapThenSetBackground(benchmark::State& state) {
    const Map& source = MixedMap();
    for (auto _ : state) {
        Map copy = source;
        copy.SetBackground(500, 500, Element(codes::kRoad), false);
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyMapThenSetBackground)->Unit(benchmark::kMillisecond);

void BM_AllowPlacement(benchmark::State& state) {
    const Map& map = MixedMap();
    const Element code(static_cast<int>(state.range(0)));
    std::uint32_t i = 0;
    for (auto _ : state) {
        const int x = static_cast<int>(i % kSide);
        const int y = static_cast<int>((i * 31) % kSide);
        benchmark::DoNotOptimize(map.AllowPlacement(x, y, code, true));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
// A shoal (eight neighbours) and a ground vehicle (the cell itself).
BENCHMARK(BM_AllowPlacement)->Arg(39)->Arg(501);

}  // namespace
