// Reading and writing the largest native map in memory. Reading sets every
// background cell on its own, which re-derives a 5 x 5 block of drawn codes
// around it, so it costs far more than writing.

#include <benchmark/benchmark.h>

#include <random>

#include "BusyMap.h"
#include "io/MapCodec.h"

namespace {

// A 255 x 255 map of mixed terrain with roads, rivers, shoals and units.
Map LargestMap() {
    Map map(io::kNativeMaxSize, io::kNativeMaxSize);
    std::mt19937 random(7);
    const int terrain[] = {0, 0, 0, 1, 1, 3, 60, 60, 90, 150, 39, 16, 351};
    for (int x = 0; x < map.GetWidth(); ++x) {
        for (int y = 0; y < map.GetHeight(); ++y) {
            map.SetBackground(x, y, Element(terrain[random() % std::size(terrain)]), false);
            if (random() % 8 == 0) map.SetForeground(x, y, Element(codes::kRifleman));
        }
    }
    map.SetName("Benchmark");
    return map;
}

void BM_EncodeNative255(benchmark::State& state) {
    const Map map = LargestMap();
    for (auto _ : state) {
        io::EncodeResult r = io::Encode(map, kMapTypeNative);
        benchmark::DoNotOptimize(r.bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(io::Encode(map, kMapTypeNative).bytes.size()));
}
BENCHMARK(BM_EncodeNative255)->Unit(benchmark::kMillisecond);

void BM_DecodeNative255(benchmark::State& state) {
    const io::Bytes bytes = io::Encode(LargestMap(), kMapTypeNative).bytes;
    for (auto _ : state) {
        io::DecodeResult r = io::Decode(bytes);
        benchmark::DoNotOptimize(r.map->GetWidth());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeNative255)->Unit(benchmark::kMillisecond);

// The busy map of the map pack figures read with its drawn grid derived at
// once (0) or left to be derived when first read (1), as the commands that
// never draw read it.
void BM_DecodeBusy255(benchmark::State& state) {
    const io::Bytes bytes = io::Encode(BusyMap(255), kMapTypeNative).bytes;
    const Map::Derive derive = state.range(0) == 0 ? Map::Derive::kAtOnce : Map::Derive::kWhenRead;
    for (auto _ : state) {
        io::DecodeResult r = io::Decode(bytes, MapDefaults(), derive);
        benchmark::DoNotOptimize(r.map->GetWidth());
    }
    state.SetLabel(state.range(0) == 0 ? "derived at once" : "derived when read");
}
BENCHMARK(BM_DecodeBusy255)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DecodeLegacy30x20(benchmark::State& state) {
    Map map = LargestMap();
    map.SetSize(30, 20);
    const io::Bytes bytes = io::Encode(map, kMapTypeBDDS, {true, true}).bytes;
    for (auto _ : state) {
        io::DecodeResult r = io::Decode(bytes);
        benchmark::DoNotOptimize(r.map->GetWidth());
    }
}
BENCHMARK(BM_DecodeLegacy30x20)->Unit(benchmark::kMicrosecond);

}  // namespace
