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
//
// Later versions keep the magic, the version and the header checksum where
// they are, so that this version can tell their copies from damaged ones.
// The time and the file name come first so that the question about a copy
// needs only the start of its payload: a copy is decoded as it is read,
// never held whole in memory.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "io/MapCodec.h"
#include "model/Map.h"

namespace recovery {

inline constexpr char kMagic[] = "BDSRecover";
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 40;
// The longest text (file name, map name, author, description) a copy holds;
// longer ones cannot be typed, and the map files refuse them too.
inline constexpr std::uint64_t kMaxTextBytes = io::kMaxMapTextBytes;
// The largest payload: the largest map with 4-byte cells in every layer and
// every text at its longest.
inline constexpr std::uint64_t kMaxPayloadSize =
    8 + 4 * (4 + kMaxTextBytes) + 12 + 3 * (1 + 4 * std::uint64_t{Map::kMaxSize} * Map::kMaxSize);
// The largest copy that can exist: zlib never makes data larger than this
// (a loose form of its own bound). A larger file is no copy of ours and is
// refused by its size alone.
inline constexpr std::uint64_t kMaxCopySize =
    kHeaderSize + kMaxPayloadSize + kMaxPayloadSize / 8 + kMaxPayloadSize / 64 + 64;

struct RecoveredMap {
    Map map;                     // marked modified
    std::string fileName;        // the map's file name as bytes; empty when it had none
    std::int64_t writtenAt = 0;  // seconds since 1970
};

enum class ReadError {
    kNone,
    kNotRecovery,   // not our magic
    kNewerVersion,  // written by a newer editor: kept for it
    kDamaged,       // a checksum, a length or a value does not fit
    kTooLarge,      // larger than any copy can be (refused unread)
    kUnreadable,    // the file cannot be opened or the system fails reading it
    kNoMemory,      // a sound copy, but memory ran out while decoding it
};

// Whether a copy that gave `error` is set aside (moved out of the way, the
// user told): not one written by a newer editor, which is left for it, nor
// a sound one that did not fit into memory, which is kept for a later start.
bool SetsAside(ReadError error);

struct DecodedRecovery {
    ReadError error = ReadError::kNone;
    std::optional<RecoveredMap> recovered;
};

// What the question about a copy shows, read from its header and the start
// of its payload only.
struct CopySummary {
    ReadError error = ReadError::kNone;
    std::string fileName;
    std::int64_t writtenAt = 0;
};

// Where the bytes of a copy come from.
class Source {
public:
    virtual ~Source() = default;
    // Reads at most `size` bytes: the number read, 0 at the end of the data,
    // -1 when the system fails.
    virtual long long Read(std::uint8_t* buffer, std::size_t size) = 0;
};

// Bytes in memory as a source.
class MemorySource : public Source {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    long long Read(std::uint8_t* buffer, std::size_t size) override;

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// Where the payload of a copy goes as it is compressed. Write throws when
// the bytes cannot be kept (the writer's failure ends the encoding).
class Sink {
public:
    virtual ~Sink() = default;
    virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
};

using Header = std::array<std::uint8_t, kHeaderSize>;

// Compresses the payload of a copy into `sink` as it is produced (the whole
// payload is never in memory) and returns the header that goes before it.
// Throws std::length_error for a text longer than kMaxTextBytes, and what
// the sink throws.
Header EncodeRecoveryTo(Sink& sink, const Map& map, const std::string& fileName, std::int64_t writtenAt);

// The bytes of a recovery copy. Throws std::bad_alloc when memory runs out.
io::Bytes EncodeRecovery(const Map& map, const std::string& fileName, std::int64_t writtenAt);

// Reads the header and the start of the payload of a copy of `size` bytes:
// what the question about it needs. kTooLarge for a size no copy can have
// (a newer version's copy is told first); nothing is read beyond the file
// name. Never throws.
CopySummary ReadRecoverySummary(Source& source, std::uint64_t size);

// Reads a whole copy of `size` bytes as it decodes it: every length and
// value is checked against the data before it is used, nothing is read
// beyond it, and memory grows only with what the data hold (cells of one
// code everywhere in a chunk share one block). Never throws.
DecodedRecovery DecodeRecovery(Source& source, std::uint64_t size);
DecodedRecovery DecodeRecovery(const std::uint8_t* data, std::size_t size);
DecodedRecovery DecodeRecovery(const io::Bytes& data);

}  // namespace recovery
