#pragma once
// The recovery copy of a map with unsaved changes: a format of our own,
// lossless for every map the editor can hold (any size up to 10000 x 10000,
// any 32-bit tile code in all three layers, the texts exactly as bytes),
// with the map's file name and the time the copy was written.
//
// Layout (integers little-endian):
//   0  10  "BDSRecover"
//  10   2  format version (2)
//  12   4  0 (reserved)
//  16   8  length of the body that follows the header
//  24   8  the time the copy was written last (64-bit seconds since 1970)
//  32   4  CRC-32 of the body, the copy's one checksum
//  36   4  CRC-32 of bytes 0..35
//  40   …  the body: revisions, one after the other
// The first revision holds the whole map: a byte 1, the file name (32-bit
// length and bytes; empty for an untitled map), width, height and tileset
// (32-bit signed), name, author and description (length and bytes), then
// the chunks of the background, drawn and unit grids (Grid's chunks, each
// grid's column by column). Each later revision holds what changed since
// the one before: a byte 2, the tileset, a byte telling which of name,
// author and description follow (bits 0, 1, 2), those texts, the number of
// chunks that follow and each of them as its grid (a byte 0..2), its chunk
// column and row (16 bits each) and the chunk. A chunk is a byte 0 and the
// one code all its cells hold (32 bits), or a byte 2 or 4 (bytes per cell),
// the length of its cells packed with raw deflate (32 bits) and those bytes:
// the chunk's cells inside the map, column by column.
//
// A copy grows by a revision written after its body, then the header that
// counts it: until the header is written, the copy reads as it was. Bytes
// after the counted body are what such an addition left when it was cut
// short; they are ignored, up to kMaxTailBytes.
//
// Version 1 copies (a header with the payload's length, its packed length
// and its CRC-32, then the whole payload packed with zlib) are still read.
// Later versions keep the magic, the version and the header checksum where
// they are, so that this version can tell their copies from damaged ones.
// The file name comes first so that the question about a copy needs only
// the start of its body: a copy is decoded as it is read, never held whole
// in memory.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "io/MapCodec.h"
#include "model/Map.h"

namespace recovery {

inline constexpr char kMagic[] = "BDSRecover";
inline constexpr std::uint16_t kVersion = 2;
inline constexpr std::size_t kHeaderSize = 40;
// The longest text (file name, map name, author, description) a copy holds;
// longer ones cannot be typed, and the map files refuse them too.
inline constexpr std::uint64_t kMaxTextBytes = io::kMaxMapTextBytes;
// The most bytes that the cells of one chunk take packed (a loose form of
// raw deflate's own bound for 4-byte cells).
inline constexpr std::uint64_t kMaxPackedChunk =
    4 * std::uint64_t{Grid::kChunkCells} + 4 * std::uint64_t{Grid::kChunkCells} / 8 + 64;
// The chunks of the largest map, in all three grids.
inline constexpr std::uint64_t kMaxChunks = 3 *
                                            std::uint64_t{(Map::kMaxSize + Grid::kChunkSide - 1) / Grid::kChunkSide} *
                                            std::uint64_t{(Map::kMaxSize + Grid::kChunkSide - 1) / Grid::kChunkSide};
// The longest body: the largest map with every chunk of 4-byte cells that
// do not pack, every text at its longest. A copy that would grow beyond it
// is written whole again.
inline constexpr std::uint64_t kMaxBodySize = 1 + 4 * (4 + kMaxTextBytes) + 12 + kMaxChunks * (1 + 4 + kMaxPackedChunk);
// The most bytes an addition cut short may leave after the body: no
// revision added to a copy is longer.
inline constexpr std::uint64_t kMaxTailBytes = std::uint64_t{64} << 20;
// The largest copy that can exist. A larger file is no copy of ours and is
// refused by its size alone.
inline constexpr std::uint64_t kMaxCopySize = kHeaderSize + kMaxBodySize + kMaxTailBytes;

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
    // The map's size as the copy gives it (checked only when it is decoded).
    int width = 0;
    int height = 0;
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

// What a copy's body holds so far: its length and checksum, and the length
// of its first revision (the whole map).
struct Body {
    std::uint64_t length = 0;
    std::uint32_t crc = 0;
    std::uint64_t wholeLength = 0;
};

// The header of a copy with `body`, written last at `writtenAt`.
Header MakeHeader(const Body& body, std::int64_t writtenAt);

// Writes the body of a copy of the whole map into `sink` as it is produced
// (neither the whole body nor the map's cells are ever in memory at once)
// and returns the header that goes before it; `body` receives what the
// header counts. Throws std::length_error for a text longer than
// kMaxTextBytes, and what the sink throws.
Header EncodeRecoveryTo(Sink& sink, const Map& map, const std::string& fileName, std::int64_t writtenAt,
                        Body* body = nullptr);

// The bytes of a recovery copy. Throws std::bad_alloc when memory runs out.
io::Bytes EncodeRecovery(const Map& map, const std::string& fileName, std::int64_t writtenAt, Body* body = nullptr);

// The revision that turns a copy of `base` into one of `map`: the chunks
// whose cells differ (a chunk the two maps share is not looked at), the
// texts that differ, the tileset. Nothing when the copy must be written
// whole instead: the size differs. Throws std::length_error for a text
// longer than kMaxTextBytes.
std::optional<io::Bytes> EncodeChanges(const Map& base, const Map& map);

// Whether `revision` may be added to the body; false when the copy must be
// written whole instead: it would grow beyond what a copy may hold, or to
// more than four times its first revision and 4 MiB (so that rewriting it
// whole costs a few percent of the revisions' writing, and reading it a few
// times reading the map).
bool FitsIntoCopy(const Body& body, const io::Bytes& revision);
// Counts `revision` into the body.
void AddToBody(Body& body, const io::Bytes& revision);

// Adds to the copy `copy` (with `body`) of `base` the changes that make it
// one of `map`, written at `writtenAt`; false, and the copy as it was, when
// it must be written whole instead.
bool AppendRecovery(io::Bytes& copy, Body& body, const Map& base, const Map& map, std::int64_t writtenAt);

// Reads the header and the start of the body of a copy of `size` bytes:
// what the question about it needs. kTooLarge for a size no copy can have
// (a newer version's copy is told first); nothing is read beyond the file
// name and the map's size. Never throws.
CopySummary ReadRecoverySummary(Source& source, std::uint64_t size);

// Checks a copy of `size` bytes without decoding its map where the format
// allows: its header and its body's checksum (a copy of the first form is
// decoded, its checksum being over the unpacked payload). kNone for a sound
// copy; the error DecodeRecovery would give for most damage (a body whose
// checksum matches but whose values do not fit is found only by decoding).
// Never throws.
ReadError CheckRecovery(Source& source, std::uint64_t size);

// Reads a whole copy of `size` bytes as it decodes it: every length and
// value is checked against the data before it is used, nothing is read
// beyond it, and memory grows only with what the data hold (cells of one
// code everywhere in a chunk share one block). Never throws.
DecodedRecovery DecodeRecovery(Source& source, std::uint64_t size);
DecodedRecovery DecodeRecovery(const std::uint8_t* data, std::size_t size);
DecodedRecovery DecodeRecovery(const io::Bytes& data);

}  // namespace recovery
