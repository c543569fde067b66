#pragma once
// The recovery copy of a map with unsaved changes: a format of our own,
// lossless for every map the editor can hold (any size up to 10000 x 10000,
// any 32-bit tile code in all three layers, the texts exactly as bytes),
// with the map's file name and the time the copy was written.
//
// Layout (integers little-endian):
//   0  10  "BDSRecover"
//  10   2  format version (1)
//  12   4  0 (reserved)
//  16   8  length of the payload
//  24   8  length of the compressed payload that follows the header
//  32   4  CRC-32 of the payload
//  36   4  CRC-32 of bytes 0..35
//  40   …  the payload, compressed with zlib
// Payload: the time written (64-bit seconds since 1970), the file name
// (32-bit length and bytes; empty for an untitled map), width, height and
// tileset (32-bit signed), name, author and description (length and bytes),
// then the background, drawn and unit grids, each a byte 2 or 4 (bytes per
// cell) and the cells column-major.

#include <cstdint>
#include <optional>
#include <string>

#include "io/MapCodec.h"
#include "model/Map.h"

namespace recovery {

inline constexpr char kMagic[] = "BDSRecover";
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 40;

struct RecoveredMap {
    Map map;                     // marked modified
    std::string fileName;        // the map's file name as bytes; empty when it had none
    std::int64_t writtenAt = 0;  // seconds since 1970
};

enum class ReadError {
    kNone,
    kNotRecovery,   // not our magic
    kNewerVersion,  // written by a newer editor
    kDamaged,       // a checksum, a length or a value does not fit
};

struct DecodedRecovery {
    ReadError error = ReadError::kNone;
    std::optional<RecoveredMap> recovered;
};

// The bytes of a recovery copy. Throws std::bad_alloc when memory runs out.
io::Bytes EncodeRecovery(const Map& map, const std::string& fileName, std::int64_t writtenAt);

// Reads a recovery copy; every length and value is checked against the data
// before it is used, nothing is read beyond it.
DecodedRecovery DecodeRecovery(const std::uint8_t* data, std::size_t size);
DecodedRecovery DecodeRecovery(const io::Bytes& data);

}  // namespace recovery
