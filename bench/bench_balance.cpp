// The race on foot to the neutral properties on the busy map of the other
// benchmarks (five armies of riflemen and snipers in every third cell, plus
// an HQ for each army spread over the map) at 255 x 255, 1000 x 1000 and
// 10000 x 10000.
//
// The floor is a plain breadth-first search per army over the same cells:
// the walkable cells and the starts already in flat arrays, four-byte steps,
// nothing else. Each run prints the floor's time and the ratio of the race
// to it, and the bytes the race keeps per cell and army.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "BusyMap.h"
#include "analysis/Balance.h"
#include "analysis/Territory.h"

namespace {

Map BattleMap(int side) {
    Map map = BusyMap(side);
    Grid background = map.GetBackground();
    for (int army = 0; army < analysis::kArmyCount; ++army) {
        const int x = side / 6 * (army + 1);
        const int y = (army % 2 == 0) ? side / 4 : side - side / 4;
        background.At(x, y) = Element(codes::Building(codes::kHeadquarters, army));
    }
    map.SetBackground(background);
    return map;
}

// The floor: the map read into flat arrays once, outside the timing.
struct PlainGrid {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> walkable;              // x * height + y
    std::vector<std::vector<std::uint32_t>> starts;  // per army
    explicit PlainGrid(const Map& map) : width(map.GetWidth()), height(map.GetHeight()) {
        walkable.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        starts.resize(analysis::kArmyCount);
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                const std::size_t i =
                    static_cast<std::size_t>(x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y);
                walkable[i] = analysis::IsWalkable(map.GetBackground(x, y)) ? 1 : 0;
                int army = analysis::StartArmyOfBackground(map.GetBackground(x, y));
                if (army >= 0) starts[static_cast<std::size_t>(army)].push_back(static_cast<std::uint32_t>(i));
                army = analysis::StartArmyOfUnit(map.GetForeground(x, y));
                if (army >= 0) starts[static_cast<std::size_t>(army)].push_back(static_cast<std::uint32_t>(i));
            }
        }
    }
};

// One plain search per army; returns the sum of the steps (so nothing is
// optimised away).
std::int64_t PlainSearches(const PlainGrid& g, std::vector<std::int32_t>& steps, std::vector<std::uint32_t>& queue) {
    std::int64_t sum = 0;
    const std::uint32_t h = static_cast<std::uint32_t>(g.height);
    const std::uint32_t cells = static_cast<std::uint32_t>(g.walkable.size());
    for (const std::vector<std::uint32_t>& starts : g.starts) {
        if (starts.empty()) continue;
        std::fill(steps.begin(), steps.end(), -1);
        queue.clear();
        for (const std::uint32_t s : starts) {
            if (g.walkable[s] && steps[s] < 0) {
                steps[s] = 0;
                queue.push_back(s);
            }
        }
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const std::uint32_t c = queue[head];
            const std::int32_t next = steps[c] + 1;
            const std::uint32_t y = c % h;
            auto visit = [&](std::uint32_t n) {
                if (g.walkable[n] && steps[n] < 0) {
                    steps[n] = next;
                    queue.push_back(n);
                    sum += next;
                }
            };
            if (c >= h) visit(c - h);
            if (c + h < cells) visit(c + h);
            if (y > 0) visit(c - 1);
            if (y + 1 < h) visit(c + 1);
        }
    }
    return sum;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_Balance(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const Map map = BattleMap(side);
    double race = 0;
    std::size_t fieldBytes = 0;
    std::size_t armies = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<analysis::Balance> balance = analysis::ComputeBalance(map);
        race += Seconds(std::chrono::steady_clock::now() - start);
        benchmark::DoNotOptimize(balance->fair);
        state.PauseTiming();
        fieldBytes = balance->field->Bytes();
        armies = balance->armies.size();
        balance.reset();  // freed outside the timing
        state.ResumeTiming();
    }
    race /= static_cast<double>(state.iterations());

    // The floor, as many times as the race ran (at least once).
    const PlainGrid grid(map);
    std::vector<std::int32_t> steps(grid.walkable.size());
    std::vector<std::uint32_t> queue;
    queue.reserve(grid.walkable.size());
    double floor = 0;
    const std::int64_t runs = std::max<std::int64_t>(1, std::min<std::int64_t>(state.iterations(), 50));
    for (std::int64_t i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(PlainSearches(grid, steps, queue));
        floor += Seconds(std::chrono::steady_clock::now() - start);
    }
    floor /= static_cast<double>(runs);

    const double cells = static_cast<double>(side) * static_cast<double>(side);
    state.counters["race_ms"] = race * 1e3;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["ratio"] = race / floor;
    state.counters["armies"] = static_cast<double>(armies);
    state.counters["kept_bytes_per_cell_army"] =
        static_cast<double>(fieldBytes) / (cells * static_cast<double>(armies));
}
BENCHMARK(BM_Balance)->Arg(255)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Balance)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The territory laid over a canvas of 1600 x 1000 pixels of the busy
// 1000 x 1000 map, at 25 %, 100 % and 400 % (cells of 4, 16 and 64 pixels):
// what a repaint of the whole view adds.
void BM_TintTerritory(benchmark::State& state) {
    const int cell = static_cast<int>(state.range(0));
    const std::optional<analysis::Balance> balance = analysis::ComputeBalance(BattleMap(1000));
    constexpr int kWidth = 1600;
    constexpr int kHeight = 1000;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight, 0xFF808080u);
    for (auto _ : state) {
        analysis::TintTerritory(*balance, 3 * cell, 5 * cell, kWidth, kHeight, cell, pixels.data(), kWidth);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_TintTerritory)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
