#pragma once
// Recovery copies as a newer editor would write them.

#include <cstddef>
#include <cstdint>

#include "io/MapCodec.h"

// A copy's header with a new version number and the header checksum a
// newer writer would give it (CRC-32 of the first 36 bytes, worked out here
// bit by bit rather than by the code under test).
inline io::Bytes WithVersion(io::Bytes copy, std::uint8_t version) {
    copy[10] = version;
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < 36; ++i) {
        crc ^= copy[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) copy[36 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    return copy;
}
