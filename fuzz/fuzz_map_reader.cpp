// libFuzzer target for the map file reader: any bytes must give either a
// rejection or a consistent map that can be written and read back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "io/MapCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const io::DecodeResult read = io::Decode(data, size);
    if (read.outcome != io::Outcome::kSuccess) {
        if (read.map) std::abort();
        return 0;
    }
    const Map& map = *read.map;
    if (map.GetWidth() < 1 || map.GetWidth() > io::kNativeMaxSize || map.GetHeight() < 1 ||
        map.GetHeight() > io::kNativeMaxSize || map.GetTileset() < 0 || map.GetTileset() > 5 || map.IsDirty()) {
        std::abort();
    }
    // What was accepted is written again in its own format and reads back.
    const io::EncodeResult written = io::Encode(map, read.maptype, {true, true});
    if (written.outcome != io::Outcome::kSuccess) std::abort();
    const io::DecodeResult again = io::Decode(written.bytes);
    if (again.outcome != io::Outcome::kSuccess || again.map->GetWidth() != map.GetWidth() ||
        again.map->GetHeight() != map.GetHeight()) {
        std::abort();
    }
    return 0;
}
