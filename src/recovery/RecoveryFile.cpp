#include "recovery/RecoveryFile.h"

#include <zlib.h>
#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace recovery {

namespace {

constexpr std::size_t kMagicSize = 10;
// zlib never compresses better than about 1032 : 1; a header that claims
// more is damaged (and must not make the reader expect its claim).
constexpr std::uint64_t kMaxRatio = 1040;
// The size of the compressor's output pieces and of the inflater's input buffer. Some of these
// buffers lie on the stack, so a much larger value would cost stack space in Feed and ReadText.
constexpr std::size_t kChunkBytes = 65536;

// Appends the low `bytes` bytes, lowest first, whatever the machine's own byte order: 0x1234 in 2
// bytes becomes 34 12. At most 8 bytes, since a shift by 64 or more is undefined.
void Put(io::Bytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The reverse of Put: 34 12 gives 0x1234. The caller sees to it that `bytes` bytes, at most 8, can
// be read at `p`.
std::uint64_t Get(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

// Carries a running checksum on over more data, so a payload checked in pieces gives the same
// value as one checked at once. zlib takes the length as a uInt, so a long run goes in steps of at
// most 1 GiB.
std::uint32_t Crc(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const auto n = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        crc = static_cast<std::uint32_t>(crc32(crc, data, n));
        data += n;
        size -= n;
    }
    return crc;
}

std::uint32_t CrcStart() { return static_cast<std::uint32_t>(crc32(0, nullptr, 0)); }

void PutGrid(io::Bytes& out, Element code) { Put(out, static_cast<std::uint32_t>(code.GetValue()), 4); }

// The cells of a chunk inside the grid: its width and height.
int ChunkWidth(const Grid& grid, int cx) {
    return std::min(Grid::kChunkSide, grid.GetWidth() - (cx << Grid::kChunkShift));
}
int ChunkHeight(const Grid& grid, int cy) {
    return std::min(Grid::kChunkSide, grid.GetHeight() - (cy << Grid::kChunkShift));
}

// Packs chunks with raw deflate (no checksum of its own: the body's one
// covers the packed bytes).
class ChunkPacker {
public:
    ChunkPacker() {
        std::memset(&m_stream, 0, sizeof m_stream);
        if (deflateInit2(&m_stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
    }
    ~ChunkPacker() { deflateEnd(&m_stream); }
    ChunkPacker(const ChunkPacker&) = delete;
    ChunkPacker& operator=(const ChunkPacker&) = delete;

    // Appends chunk (cx, cy) of `grid` to `out`: its one code when all its
    // cells inside the map hold it, else its cells packed.
    void PutChunk(io::Bytes& out, const Grid& grid, int cx, int cy) {
        Element code;
        if (grid.ChunkIsUniform(cx, cy, code)) {
            out.push_back(0);
            PutGrid(out, code);
            return;
        }
        const int w = ChunkWidth(grid, cx);
        const int h = ChunkHeight(grid, cy);
        const Grid::Cell* cells = grid.ChunkCells(cx, cy);
        const Grid::Cell first = cells[0];
        bool one = true;
        for (int i = 0; i < w; ++i) {
            const Grid::Cell* column = cells + (i << Grid::kChunkShift);
            for (int j = 0; j < h; ++j) one = one && column[j] == first;
        }
        if (one) {
            out.push_back(0);
            PutGrid(out, first);
            return;
        }
        // Every code a cell holds fits in two bytes; the format's four-byte
        // cells are only read.
        constexpr int width = 2;
        m_raw.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * width);
        std::uint8_t* p = m_raw.data();
        for (int i = 0; i < w; ++i) {
            const Grid::Cell* column = cells + (i << Grid::kChunkShift);
            for (int j = 0; j < h; ++j, p += width) {
                const int v = column[j].GetValue();
                p[0] = static_cast<std::uint8_t>(v);
                p[1] = static_cast<std::uint8_t>(v >> 8);
            }
        }
        if (deflateReset(&m_stream) != Z_OK) throw std::bad_alloc();
        const std::size_t bound = deflateBound(&m_stream, static_cast<uLong>(m_raw.size()));
        out.push_back(static_cast<std::uint8_t>(width));
        const std::size_t lengthAt = out.size();
        out.resize(lengthAt + 4 + bound);
        m_stream.next_in = m_raw.data();
        m_stream.avail_in = static_cast<uInt>(m_raw.size());
        m_stream.next_out = out.data() + lengthAt + 4;
        m_stream.avail_out = static_cast<uInt>(bound);
        if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END) throw std::bad_alloc();
        const std::size_t packed = bound - m_stream.avail_out;
        out.resize(lengthAt + 4 + packed);
        for (int b = 0; b < 4; ++b) out[lengthAt + b] = static_cast<std::uint8_t>(packed >> (8 * b));
    }

private:
    z_stream m_stream;
    std::vector<std::uint8_t> m_raw;
};

void PutText(io::Bytes& out, const std::string& s) {
    if (s.size() > kMaxTextBytes) throw std::length_error("text too long for a recovery copy");
    Put(out, s.size(), 4);
    out.insert(out.end(), s.begin(), s.end());
}

const Grid& Layer(const Map& map, int layer) {
    return layer == 0 ? map.GetBackground() : layer == 1 ? map.GetBackgroundDraw() : map.GetForeground();
}

// Whether the cells of chunk (cx, cy) inside the map are the same in both
// grids (of one size); a chunk they share is not looked at.
bool SameChunk(const Grid& a, const Grid& b, int cx, int cy) {
    const Grid::Cell* ca = a.ChunkCells(cx, cy);
    const Grid::Cell* cb = b.ChunkCells(cx, cy);
    if (ca == cb) return true;
    Element codeA, codeB;
    const bool uniformA = a.ChunkIsUniform(cx, cy, codeA);
    const bool uniformB = b.ChunkIsUniform(cx, cy, codeB);
    if (uniformA && uniformB) return codeA == codeB;
    const int w = ChunkWidth(a, cx);
    const auto h = static_cast<std::size_t>(ChunkHeight(a, cy));
    for (int i = 0; i < w; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) << Grid::kChunkShift;
        if (std::memcmp(ca + at, cb + at, h * sizeof(Grid::Cell)) != 0) return false;
    }
    return true;
}

constexpr std::uint8_t kWholeRevision = 1;
constexpr std::uint8_t kChangesRevision = 2;

// What both readers below share: the numbers of the recovery format
// (little-endian, `bytes` wide) read through the exact reads of `Reader`,
// and the first failure, after which every read fails.
template <class Reader>
class FormatReader {
public:
    bool ReadU(std::uint64_t& v, int bytes) {
        std::uint8_t b[8];
        if (!static_cast<Reader&>(*this).Read(b, static_cast<std::size_t>(bytes))) return false;
        v = Get(b, bytes);
        return true;
    }
    bool ReadI32(int& v) {
        std::uint64_t u = 0;
        if (!ReadU(u, 4)) return false;
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(u));
        return true;
    }
    ReadError Error() const { return m_error; }
    bool Fail(ReadError error) {
        if (!m_failed) m_error = error;
        m_failed = true;
        return false;
    }

protected:
    bool m_failed = false;

private:
    ReadError m_error = ReadError::kNone;
};

// The payload decompressed as it is read from the source: never more than
// the header announced, and the checks of its end in Finish.
class Inflater : public FormatReader<Inflater> {
public:
    // Both lengths come from the header and are used as budgets that count down: m_packedLeft
    // limits what is taken from the source, m_rawLeft what may be given out. Finish wants both at
    // zero.
    Inflater(Source& source, std::uint64_t packedLength, std::uint64_t rawLength)
        : m_source(source), m_packedLeft(packedLength), m_rawLeft(rawLength), m_in(kChunkBytes) {
        std::memset(&m_stream, 0, sizeof m_stream);
        if (inflateInit(&m_stream) != Z_OK) throw std::bad_alloc();
    }
    ~Inflater() { inflateEnd(&m_stream); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    // Exactly `size` bytes (at most kChunkBytes * 16 at once); false when
    // the data end or do not fit.
    bool Read(std::uint8_t* out, std::size_t size) {
        if (m_failed) return false;
        if (size > m_rawLeft || m_ended) return Fail(ReadError::kDamaged);
        m_stream.next_out = out;
        m_stream.avail_out = static_cast<uInt>(size);
        while (m_stream.avail_out > 0) {
            if (!Step()) return false;
            if (m_ended && m_stream.avail_out > 0) return Fail(ReadError::kDamaged);
        }
        m_crc = Crc(m_crc, out, size);
        m_rawLeft -= size;
        return true;
    }
    // A length and that many bytes, grown only as the bytes arrive.
    bool ReadText(std::string& s) {
        std::uint64_t n = 0;
        if (!ReadU(n, 4)) return false;
        if (n > kMaxTextBytes || n > m_rawLeft) return Fail(ReadError::kDamaged);
        s.clear();
        std::uint8_t chunk[kChunkBytes];
        while (n > 0) {
            const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(n, sizeof chunk));
            if (!Read(chunk, part)) return false;
            s.append(reinterpret_cast<const char*>(chunk), part);
            n -= part;
        }
        return true;
    }
    // The stream ends exactly here: all of the announced bytes were given,
    // the compressed data end with them, and the checksum matches.
    bool Finish(std::uint32_t expectedCrc) {
        if (m_failed) return false;
        if (m_rawLeft != 0) return Fail(ReadError::kDamaged);
        std::uint8_t spare = 0;
        while (!m_ended) {
            m_stream.next_out = &spare;
            m_stream.avail_out = 1;
            if (!Step()) return false;
            if (m_stream.avail_out == 0) return Fail(ReadError::kDamaged);  // more data than announced
        }
        if (m_stream.avail_in != 0 || m_packedLeft != 0 || m_crc != expectedCrc) return Fail(ReadError::kDamaged);
        return true;
    }

private:
    // One call of inflate, with more input first when it needs it.
    bool Step() {
        // More is read only when zlib has used up its input, as the buffer is overwritten from its
        // start. The source may give less than was asked for; the next step then fetches more.
        if (m_stream.avail_in == 0 && m_packedLeft > 0) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(m_packedLeft, m_in.size()));
            const long long got = m_source.Read(m_in.data(), want);
            if (got < 0) return Fail(ReadError::kUnreadable);
            if (got == 0) return Fail(ReadError::kDamaged);  // shorter than announced
            m_packedLeft -= static_cast<std::uint64_t>(got);
            m_stream.next_in = m_in.data();
            m_stream.avail_in = static_cast<uInt>(got);
        }
        const uInt before = m_stream.avail_out;
        const uInt inBefore = m_stream.avail_in;
        const int rc = inflate(&m_stream, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
            m_ended = true;
            return true;
        }
        if (rc == Z_MEM_ERROR) throw std::bad_alloc();
        // Z_BUF_ERROR only says that this call could not get further. It is no damage while there
        // is still input to fetch.
        if (rc != Z_OK && rc != Z_BUF_ERROR) return Fail(ReadError::kDamaged);
        // No progress and nothing more to give: the data end too early.
        if (m_stream.avail_out == before && m_stream.avail_in == inBefore && m_packedLeft == 0)
            return Fail(ReadError::kDamaged);
        return true;
    }

    Source& m_source;
    z_stream m_stream;
    std::uint64_t m_packedLeft;
    std::uint64_t m_rawLeft;
    std::vector<std::uint8_t> m_in;
    std::uint32_t m_crc = CrcStart();
    bool m_ended = false;
};

// The cells of one grid, column-major. Columns are stored chunk by chunk;
// a cell that holds what its chunk already holds leaves the chunk shared,
// and each finished band of chunk columns is compacted, so that a grid of
// few codes costs little more than its chunk table whatever its size. A
// four-byte code too wide for a cell is kept as the grid keeps it.
Element CellAt(const std::uint8_t* p, std::size_t width) {
    std::uint32_t v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
    if (width == 4) v |= static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    // A code of 4 bytes gets its sign back here; one of 2 bytes lies between 0 and 65535.
    return Element(static_cast<int>(v));
}

bool ReadCells(Inflater& in, int width, int height, Grid& grid) {
    std::uint64_t cellWidth = 0;
    if (!in.ReadU(cellWidth, 1)) return false;
    if (cellWidth != 2 && cellWidth != 4) return in.Fail(ReadError::kDamaged);
    const auto cw = static_cast<std::size_t>(cellWidth);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(height) * cw);
    for (int x = 0; x < width; ++x) {
        if (!in.Read(bytes.data(), bytes.size())) return false;
        // The grid starts filled with the first code read.
        if (x == 0) grid = Grid(width, height, CellAt(bytes.data(), cw));
        const int cx = x >> Grid::kChunkShift;
        const int i = (x & Grid::kChunkMask) << Grid::kChunkShift;
        for (int cy = 0; cy < grid.ChunksY(); ++cy) {
            const int y0 = cy << Grid::kChunkShift;
            const int h = std::min(Grid::kChunkSide, height - y0);
            const std::uint8_t* run = bytes.data() + static_cast<std::size_t>(y0) * cw;
            const std::size_t runBytes = static_cast<std::size_t>(h) * cw;
            // A run of the code its chunk holds everywhere leaves the chunk
            // as it is (bytes of a period of one cell are one code).
            Element code;
            if (grid.ChunkIsUniform(cx, cy, code) && CellAt(run, cw) == code &&
                std::memcmp(run + cw, run, runBytes - cw) == 0) {
                continue;
            }
            Grid::Cell* cells = grid.MutableChunkCells(cx, cy) + i;
            for (int j = 0; j < h; ++j, run += cw) cells[j] = CellAt(run, cw);
        }
        if ((x & Grid::kChunkMask) == Grid::kChunkMask || x == width - 1) {
            for (int cy = 0; cy < grid.ChunksY(); ++cy) grid.CompactChunk(cx, cy);
        }
    }
    return true;
}

struct ParsedHeader {
    ReadError error = ReadError::kNone;
    int version = 0;
    // Version 1: the payload's length, its packed length and its CRC.
    std::uint64_t rawLength = 0;
    std::uint64_t packedLength = 0;
    std::uint32_t payloadCrc = 0;
    // Version 2: the body's length and CRC, the time written.
    std::uint64_t bodyLength = 0;
    std::uint32_t bodyCrc = 0;
    std::int64_t writtenAt = 0;
};

// The largest payload of version 1: the largest map with 4-byte cells in
// every layer and every text at its longest.
constexpr std::uint64_t kMaxVersion1Payload =
    8 + 4 * (4 + kMaxTextBytes) + 12 + 3 * (1 + 4 * std::uint64_t{Map::kMaxSize} * Map::kMaxSize);

// Reads and checks the header of a copy of `size` bytes.
ParsedHeader ReadHeader(Source& source, std::uint64_t size) {
    ParsedHeader h;
    std::uint8_t header[kHeaderSize];
    std::size_t got = 0;
    while (got < kHeaderSize) {
        const long long n = source.Read(header + got, kHeaderSize - got);
        if (n < 0) {
            h.error = ReadError::kUnreadable;
            return h;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got < kMagicSize || std::memcmp(header, kMagic, kMagicSize) != 0) {
        h.error = ReadError::kNotRecovery;
        return h;
    }
    if (got < kHeaderSize || Get(header + 36, 4) != Crc(CrcStart(), header, 36)) {
        h.error = ReadError::kDamaged;
        return h;
    }
    const std::uint64_t version = Get(header + 10, 2);
    if (version > kVersion) {
        h.error = ReadError::kNewerVersion;
        return h;
    }
    if (size > kMaxCopySize) {
        h.error = ReadError::kTooLarge;
        return h;
    }
    h.version = static_cast<int>(version);
    if (version == 1) {
        h.rawLength = Get(header + 16, 8);
        h.packedLength = Get(header + 24, 8);
        h.payloadCrc = static_cast<std::uint32_t>(Get(header + 32, 4));
        if (size < kHeaderSize || h.packedLength != size - kHeaderSize || h.rawLength > kMaxVersion1Payload ||
            h.rawLength > h.packedLength * kMaxRatio + 1024) {
            h.error = ReadError::kDamaged;
        }
        return h;
    }
    h.bodyLength = Get(header + 16, 8);
    h.writtenAt = static_cast<std::int64_t>(Get(header + 24, 8));
    h.bodyCrc = static_cast<std::uint32_t>(Get(header + 32, 4));
    // Bytes after the body are what an addition cut short left: a revision
    // at most.
    if (version != 2 || Get(header + 12, 4) != 0 || size < kHeaderSize || h.bodyLength > size - kHeaderSize ||
        h.bodyLength > kMaxBodySize || size - kHeaderSize - h.bodyLength > kMaxTailBytes) {
        h.error = ReadError::kDamaged;
    }
    return h;
}

DecodedRecovery Failed(ReadError error) {
    DecodedRecovery r;
    r.error = error;
    return r;
}

// The decoded copy: `recovered`'s map gets the three grids as they were
// (the drawn one not derived again), the tileset and the texts, and counts
// as modified.
DecodedRecovery Recovered(RecoveredMap recovered, const Grid& background, const Grid& drawn, const Grid& units,
                          int tileset, const std::string& name, const std::string& author,
                          const std::string& description) {
    Map& map = recovered.map;
    // The drawn grid comes with the copy: deriving it from the background
    // first would only make a third grid that is thrown away at once.
    map.SetBackground(background, Map::Derive::kWhenRead);
    map.SetBackgroundDraw(drawn);
    map.SetForeground(units);
    map.SetTileset(tileset);
    map.SetName(name);
    map.SetAuthor(author);
    map.SetDescription(description);
    map.SetDirty(true);
    DecodedRecovery result;
    result.recovered = std::move(recovered);
    return result;
}

DecodedRecovery DecodeVersion1(Source& source, const ParsedHeader& header) {
    Inflater in(source, header.packedLength, header.rawLength);
    std::uint64_t time = 0;
    std::string fileName, name, author, description;
    int width = 0, height = 0, tileset = 0;
    if (!in.ReadU(time, 8) || !in.ReadText(fileName) || !in.ReadI32(width) || !in.ReadI32(height) ||
        !in.ReadI32(tileset)) {
        return Failed(in.Error());
    }
    if (width < Map::kMinSize || width > Map::kMaxSize || height < Map::kMinSize || height > Map::kMaxSize) {
        return Failed(ReadError::kDamaged);
    }
    // Every cell needs at least two bytes: a payload too short for the
    // size is refused before any grid is made.
    const std::uint64_t cells = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (header.rawLength < 3 * (1 + 2 * cells)) return Failed(ReadError::kDamaged);
    if (!in.ReadText(name) || !in.ReadText(author) || !in.ReadText(description)) return Failed(in.Error());
    Grid background, drawn, units;
    if (!ReadCells(in, width, height, background) || !ReadCells(in, width, height, drawn) ||
        !ReadCells(in, width, height, units) || !in.Finish(header.payloadCrc)) {
        return Failed(in.Error());
    }
    return Recovered({Map(width, height), std::move(fileName), static_cast<std::int64_t>(time)}, background, drawn,
                     units, tileset, name, author, description);
}

// The body of a version 2 copy as it is read from the source: never more
// than the header counts, read ahead in pieces, the checksum over all of it
// checked in Finish.
class BodyReader : public FormatReader<BodyReader> {
public:
    BodyReader(Source& source, std::uint64_t length) : m_source(source), m_left(length), m_buffer(kChunkBytes) {}

    // Exactly `size` bytes; false when the body ends first or the source fails.
    bool Read(std::uint8_t* out, std::size_t size) {
        if (m_failed) return false;
        while (size > 0) {
            if (m_pos == m_end && !Fill()) return false;
            const std::size_t n = std::min(size, m_end - m_pos);
            std::memcpy(out, m_buffer.data() + m_pos, n);
            m_pos += n;
            out += n;
            size -= n;
        }
        return true;
    }
    bool ReadText(std::string& s) {
        std::uint64_t n = 0;
        if (!ReadU(n, 4)) return false;
        if (n > kMaxTextBytes || n > Left()) return Fail(ReadError::kDamaged);
        s.resize(static_cast<std::size_t>(n));
        return Read(reinterpret_cast<std::uint8_t*>(s.data()), s.size());
    }
    // The bytes of the body not read yet.
    std::uint64_t Left() const { return m_left + (m_end - m_pos); }
    // The whole body was read and its checksum matches.
    bool Finish(std::uint32_t expectedCrc) {
        if (m_failed) return false;
        if (Left() != 0 || m_crc != expectedCrc) return Fail(ReadError::kDamaged);
        return true;
    }

private:
    bool Fill() {
        if (m_left == 0) return Fail(ReadError::kDamaged);
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(m_left, m_buffer.size()));
        std::size_t got = 0;
        while (got < want) {
            const long long n = m_source.Read(m_buffer.data() + got, want - got);
            if (n < 0) return Fail(ReadError::kUnreadable);
            if (n == 0) return Fail(ReadError::kDamaged);  // shorter than counted
            got += static_cast<std::size_t>(n);
        }
        m_crc = Crc(m_crc, m_buffer.data(), got);
        m_left -= got;
        m_pos = 0;
        m_end = got;
        return true;
    }

    Source& m_source;
    std::uint64_t m_left;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    std::uint32_t m_crc = CrcStart();
};

// Unpacks chunks into a grid.
class ChunkUnpacker {
public:
    ChunkUnpacker() : m_packed(kMaxPackedChunk), m_raw(4 * static_cast<std::size_t>(Grid::kChunkCells)) {
        std::memset(&m_stream, 0, sizeof m_stream);
        if (inflateInit2(&m_stream, -15) != Z_OK) throw std::bad_alloc();
    }
    ~ChunkUnpacker() { inflateEnd(&m_stream); }
    ChunkUnpacker(const ChunkUnpacker&) = delete;
    ChunkUnpacker& operator=(const ChunkUnpacker&) = delete;

    // Reads one chunk into chunk (cx, cy) of `grid`.
    bool ReadChunk(BodyReader& in, Grid& grid, int cx, int cy) {
        std::uint64_t form = 0;
        if (!in.ReadU(form, 1)) return false;
        if (form == 0) {
            std::uint64_t code = 0;
            if (!in.ReadU(code, 4)) return false;
            grid.SetChunkUniform(cx, cy, Element(static_cast<int>(static_cast<std::uint32_t>(code))));
            return true;
        }
        if (form != 2 && form != 4) return in.Fail(ReadError::kDamaged);
        const auto width = static_cast<std::size_t>(form);
        const int w = ChunkWidth(grid, cx);
        const int h = ChunkHeight(grid, cy);
        const std::size_t rawSize = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * width;
        std::uint64_t packed = 0;
        if (!in.ReadU(packed, 4)) return false;
        if (packed == 0 || packed > kMaxPackedChunk || packed > in.Left()) return in.Fail(ReadError::kDamaged);
        if (!in.Read(m_packed.data(), static_cast<std::size_t>(packed))) return false;
        if (inflateReset(&m_stream) != Z_OK) throw std::bad_alloc();
        m_stream.next_in = m_packed.data();
        m_stream.avail_in = static_cast<uInt>(packed);
        m_stream.next_out = m_raw.data();
        // One byte of room more than the cells need: packed data that give
        // more are damaged.
        m_stream.avail_out = static_cast<uInt>(rawSize + 1);
        const int rc = inflate(&m_stream, Z_FINISH);
        if (rc == Z_MEM_ERROR) throw std::bad_alloc();
        if (rc != Z_STREAM_END || m_stream.avail_in != 0 || m_stream.avail_out != 1)
            return in.Fail(ReadError::kDamaged);
        Grid::Cell* cells = grid.MutableChunkCells(cx, cy);
        const std::uint8_t* p = m_raw.data();
        for (int i = 0; i < w; ++i) {
            Grid::Cell* column = cells + (i << Grid::kChunkShift);
            for (int j = 0; j < h; ++j, p += width) column[j] = CellAt(p, width);
        }
        grid.CompactChunk(cx, cy);
        return true;
    }

private:
    z_stream m_stream;
    std::vector<std::uint8_t> m_packed;
    std::vector<std::uint8_t> m_raw;
};

DecodedRecovery DecodeVersion2(Source& source, const ParsedHeader& header) {
    BodyReader in(source, header.bodyLength);
    std::uint64_t kind = 0;
    std::string fileName, name, author, description;
    int width = 0, height = 0, tileset = 0;
    if (!in.ReadU(kind, 1)) return Failed(in.Error());
    if (kind != kWholeRevision) return Failed(ReadError::kDamaged);
    if (!in.ReadText(fileName) || !in.ReadI32(width) || !in.ReadI32(height) || !in.ReadI32(tileset))
        return Failed(in.Error());
    if (width < Map::kMinSize || width > Map::kMaxSize || height < Map::kMinSize || height > Map::kMaxSize) {
        return Failed(ReadError::kDamaged);
    }
    if (!in.ReadText(name) || !in.ReadText(author) || !in.ReadText(description)) return Failed(in.Error());
    // Every chunk needs at least five bytes: a body too short for the size
    // is refused before any grid is made.
    Grid grids[3];
    grids[0] = Grid(width, height, Element(0));
    const std::uint64_t chunks = 3 * static_cast<std::uint64_t>(grids[0].ChunksX()) * grids[0].ChunksY();
    if (in.Left() < 5 * chunks) return Failed(ReadError::kDamaged);
    grids[1] = grids[0];
    grids[2] = grids[0];
    ChunkUnpacker unpacker;
    for (Grid& grid : grids) {
        for (int cx = 0; cx < grid.ChunksX(); ++cx) {
            for (int cy = 0; cy < grid.ChunksY(); ++cy) {
                if (!unpacker.ReadChunk(in, grid, cx, cy)) return Failed(in.Error());
            }
        }
    }
    // The revisions that follow, each over the one before.
    while (in.Left() > 0) {
        std::uint64_t flags = 0, count = 0;
        if (!in.ReadU(kind, 1)) return Failed(in.Error());
        if (kind != kChangesRevision) return Failed(ReadError::kDamaged);
        if (!in.ReadI32(tileset) || !in.ReadU(flags, 1)) return Failed(in.Error());
        if (flags > 7) return Failed(ReadError::kDamaged);
        if (((flags & 1) && !in.ReadText(name)) || ((flags & 2) && !in.ReadText(author)) ||
            ((flags & 4) && !in.ReadText(description)) || !in.ReadU(count, 4)) {
            return Failed(in.Error());
        }
        if (count > chunks || count * 10 > in.Left()) return Failed(ReadError::kDamaged);
        for (std::uint64_t k = 0; k < count; ++k) {
            std::uint64_t layer = 0, cx = 0, cy = 0;
            if (!in.ReadU(layer, 1) || !in.ReadU(cx, 2) || !in.ReadU(cy, 2)) return Failed(in.Error());
            if (layer > 2 || cx >= static_cast<std::uint64_t>(grids[0].ChunksX()) ||
                cy >= static_cast<std::uint64_t>(grids[0].ChunksY())) {
                return Failed(ReadError::kDamaged);
            }
            if (!unpacker.ReadChunk(in, grids[layer], static_cast<int>(cx), static_cast<int>(cy)))
                return Failed(in.Error());
        }
    }
    if (!in.Finish(header.bodyCrc)) return Failed(in.Error());
    return Recovered({Map(width, height), std::move(fileName), header.writtenAt}, grids[0], grids[1], grids[2], tileset,
                     name, author, description);
}

DecodedRecovery Decode(Source& source, std::uint64_t size) {
    const ParsedHeader header = ReadHeader(source, size);
    if (header.error != ReadError::kNone) return Failed(header.error);
    return header.version == 1 ? DecodeVersion1(source, header) : DecodeVersion2(source, header);
}

// Appends to a vector owned by the caller, which must outlive the sink.
class VectorSink : public Sink {
public:
    explicit VectorSink(io::Bytes& out) : m_out(out) {}
    void Write(const std::uint8_t* data, std::size_t size) override { m_out.insert(m_out.end(), data, data + size); }

private:
    io::Bytes& m_out;
};

}  // namespace

// Gives what is left when more is asked for, and 0 at the end, which readers take as the end of
// the data. It does not report a read error.
long long MemorySource::Read(std::uint8_t* buffer, std::size_t size) {
    const std::size_t n = std::min(size, m_size - m_pos);
    if (n > 0) std::memcpy(buffer, m_data + m_pos, n);
    m_pos += n;
    return static_cast<long long>(n);
}

Header MakeHeader(const Body& body, std::int64_t writtenAt) {
    io::Bytes bytes;
    bytes.insert(bytes.end(), kMagic, kMagic + kMagicSize);
    Put(bytes, kVersion, 2);
    Put(bytes, 0, 4);
    Put(bytes, body.length, 8);
    Put(bytes, static_cast<std::uint64_t>(writtenAt), 8);
    Put(bytes, body.crc, 4);
    Put(bytes, Crc(CrcStart(), bytes.data(), bytes.size()), 4);
    Header header{};
    std::copy(bytes.begin(), bytes.end(), header.begin());
    return header;
}

Header EncodeRecoveryTo(Sink& sink, const Map& map, const std::string& fileName, std::int64_t writtenAt,
                        Body* bodyOut) {
    Body body;
    body.crc = CrcStart();
    io::Bytes out;
    const auto flush = [&] {
        body.crc = Crc(body.crc, out.data(), out.size());
        body.length += out.size();
        sink.Write(out.data(), out.size());
        out.clear();
    };
    out.push_back(kWholeRevision);
    PutText(out, fileName);
    Put(out, static_cast<std::uint32_t>(map.GetWidth()), 4);
    Put(out, static_cast<std::uint32_t>(map.GetHeight()), 4);
    Put(out, static_cast<std::uint32_t>(map.GetTileset()), 4);
    PutText(out, map.GetName());
    PutText(out, map.GetAuthor());
    PutText(out, map.GetDescription());
    ChunkPacker packer;
    for (int layer = 0; layer < 3; ++layer) {
        const Grid& grid = Layer(map, layer);
        for (int cx = 0; cx < grid.ChunksX(); ++cx) {
            for (int cy = 0; cy < grid.ChunksY(); ++cy) {
                packer.PutChunk(out, grid, cx, cy);
                if (out.size() >= (std::size_t{1} << 20)) flush();
            }
        }
    }
    flush();
    body.wholeLength = body.length;
    if (bodyOut) *bodyOut = body;
    return MakeHeader(body, writtenAt);
}

io::Bytes EncodeRecovery(const Map& map, const std::string& fileName, std::int64_t writtenAt, Body* body) {
    io::Bytes out(kHeaderSize, 0);
    VectorSink sink(out);
    const Header header = EncodeRecoveryTo(sink, map, fileName, writtenAt, body);
    std::copy(header.begin(), header.end(), out.begin());
    return out;
}

std::optional<io::Bytes> EncodeChanges(const Map& base, const Map& map) {
    if (base.GetWidth() != map.GetWidth() || base.GetHeight() != map.GetHeight()) return std::nullopt;
    io::Bytes out;
    out.push_back(kChangesRevision);
    Put(out, static_cast<std::uint32_t>(map.GetTileset()), 4);
    const bool name = base.GetName() != map.GetName();
    const bool author = base.GetAuthor() != map.GetAuthor();
    const bool description = base.GetDescription() != map.GetDescription();
    out.push_back(static_cast<std::uint8_t>((name ? 1 : 0) | (author ? 2 : 0) | (description ? 4 : 0)));
    if (name) PutText(out, map.GetName());
    if (author) PutText(out, map.GetAuthor());
    if (description) PutText(out, map.GetDescription());
    const std::size_t countAt = out.size();
    Put(out, 0, 4);
    std::uint32_t count = 0;
    ChunkPacker packer;
    for (int layer = 0; layer < 3; ++layer) {
        const Grid& before = Layer(base, layer);
        const Grid& grid = Layer(map, layer);
        for (int cx = 0; cx < grid.ChunksX(); ++cx) {
            for (int cy = 0; cy < grid.ChunksY(); ++cy) {
                if (SameChunk(before, grid, cx, cy)) continue;
                out.push_back(static_cast<std::uint8_t>(layer));
                Put(out, static_cast<std::uint32_t>(cx), 2);
                Put(out, static_cast<std::uint32_t>(cy), 2);
                packer.PutChunk(out, grid, cx, cy);
                ++count;
            }
        }
    }
    for (int b = 0; b < 4; ++b) out[countAt + b] = static_cast<std::uint8_t>(count >> (8 * b));
    return out;
}

bool FitsIntoCopy(const Body& body, const io::Bytes& revision) {
    const std::uint64_t grown = body.length + revision.size();
    return revision.size() <= kMaxTailBytes && grown <= kMaxBodySize &&
           grown <= 4 * body.wholeLength + (std::uint64_t{4} << 20);
}

void AddToBody(Body& body, const io::Bytes& revision) {
    body.crc = Crc(body.crc, revision.data(), revision.size());
    body.length += revision.size();
}

bool AppendRecovery(io::Bytes& copy, Body& body, const Map& base, const Map& map, std::int64_t writtenAt) {
    const std::optional<io::Bytes> revision = EncodeChanges(base, map);
    if (!revision || !FitsIntoCopy(body, *revision)) return false;
    copy.resize(kHeaderSize + body.length);
    copy.insert(copy.end(), revision->begin(), revision->end());
    AddToBody(body, *revision);
    const Header header = MakeHeader(body, writtenAt);
    std::copy(header.begin(), header.end(), copy.begin());
    return true;
}

CopySummary ReadRecoverySummary(Source& source, std::uint64_t size) {
    CopySummary summary;
    try {
        const ParsedHeader header = ReadHeader(source, size);
        if (header.error != ReadError::kNone) {
            summary.error = header.error;
            return summary;
        }
        if (header.version == 1) {
            Inflater in(source, header.packedLength, header.rawLength);
            std::uint64_t time = 0;
            if (!in.ReadU(time, 8) || !in.ReadText(summary.fileName) || !in.ReadI32(summary.width) ||
                !in.ReadI32(summary.height)) {
                const ReadError error = in.Error();
                summary = CopySummary();
                summary.error = error;
                return summary;
            }
            summary.writtenAt = static_cast<std::int64_t>(time);
            return summary;
        }
        BodyReader in(source, header.bodyLength);
        std::uint64_t kind = 0;
        if (!in.ReadU(kind, 1) || (kind != kWholeRevision && in.Fail(ReadError::kDamaged)) ||
            !in.ReadText(summary.fileName) || !in.ReadI32(summary.width) || !in.ReadI32(summary.height)) {
            const ReadError error = in.Error();
            summary = CopySummary();
            summary.error = error;
            return summary;
        }
        summary.writtenAt = header.writtenAt;
    } catch (const std::bad_alloc&) {
        summary = CopySummary();
        summary.error = ReadError::kNoMemory;
    }
    return summary;
}

ReadError CheckRecovery(Source& source, std::uint64_t size) {
    try {
        const ParsedHeader header = ReadHeader(source, size);
        if (header.error != ReadError::kNone) return header.error;
        if (header.version == 1) return DecodeVersion1(source, header).error;
        BodyReader in(source, header.bodyLength);
        std::vector<std::uint8_t> buffer(kChunkBytes);
        while (in.Left() > 0) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(in.Left(), buffer.size()));
            if (!in.Read(buffer.data(), n)) return in.Error();
        }
        return in.Finish(header.bodyCrc) ? ReadError::kNone : in.Error();
    } catch (const std::bad_alloc&) {
        return ReadError::kNoMemory;
    } catch (const std::length_error&) {
        return ReadError::kNoMemory;
    }
}

DecodedRecovery DecodeRecovery(Source& source, std::uint64_t size) {
    try {
        return Decode(source, size);
    } catch (const std::bad_alloc&) {
        // Nothing half read gets out: the map under way is gone with the exception, and the caller
        // receives only the error.
        return Failed(ReadError::kNoMemory);
    } catch (const std::length_error&) {
        return Failed(ReadError::kNoMemory);
    }
}

DecodedRecovery DecodeRecovery(const std::uint8_t* data, std::size_t size) {
    MemorySource source(data, size);
    return DecodeRecovery(source, size);
}

DecodedRecovery DecodeRecovery(const io::Bytes& data) { return DecodeRecovery(data.data(), data.size()); }

// True when the fault lies with the copy or with reading it. A copy of a newer version, or one
// that met a lack of memory, may be whole, so those two answer false.
bool SetsAside(ReadError error) {
    return error != ReadError::kNone && error != ReadError::kNewerVersion && error != ReadError::kNoMemory;
}

}  // namespace recovery
