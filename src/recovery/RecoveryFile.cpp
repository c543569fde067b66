/*
 * Turns a map, its file name and a time into a recovery copy and back. A copy is a header of fixed
 * size followed by one zlib stream. Encoding pushes the fields through a small buffer and the
 * compressor into a sink, and makes the header last, because it holds the lengths and the checksum
 * of what went before. Decoding checks the header, then inflates the fields in the same order and
 * builds the map only after the end of the stream and its checksum have matched. Read errors come
 * back as a ReadError; the encoder lets its exceptions through to the caller.
 */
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

// 2 when every cell fits into 16 bits, else 4. A chunk of one code is
// looked at once.
int CellWidth(const Grid& grid) {
    for (int cx = 0; cx < grid.ChunksX(); ++cx) {
        // A chunk at the right edge may reach past the map. Only the columns inside the map are
        // looked at, as only they are written.
        const int w = std::min(Grid::kChunkSide, grid.GetWidth() - (cx << Grid::kChunkShift));
        for (int cy = 0; cy < grid.ChunksY(); ++cy) {
            Element code;
            if (grid.ChunkIsUniform(cx, cy, code)) {
                // Compared as unsigned, so a negative code counts as a big one: -1 becomes
                // 0xFFFFFFFF and asks for 4 bytes, which keep its sign when it is read back.
                if (static_cast<std::uint32_t>(code.GetValue()) > 0xFFFFu) return 4;
                continue;
            }
            const int h = std::min(Grid::kChunkSide, grid.GetHeight() - (cy << Grid::kChunkShift));
            const Element* cells = grid.ChunkCells(cx, cy);
            for (int i = 0; i < w; ++i) {
                for (int j = 0; j < h; ++j) {
                    // A chunk holds its cells column by column, so column i starts at i <<
                    // kChunkShift.
                    if (static_cast<std::uint32_t>(cells[(i << Grid::kChunkShift) + j].GetValue()) > 0xFFFFu) return 4;
                }
            }
        }
    }
    return 2;
}

// Writes `count` cells of `width` bytes for the codes at `cells`, or `count`
// times `code` when `cells` is null; returns the end of what was written.
std::uint8_t* PutCells(std::uint8_t* out, const Element* cells, Element code, int count, int width) {
    // Needed before the fill below, which writes its first cell without looking at the count.
    if (count <= 0) return out;
    if (cells == nullptr) {
        // One cell, then the bytes written so far doubled until all are there.
        const auto v = static_cast<std::uint32_t>(code.GetValue());
        for (int b = 0; b < width; ++b) out[b] = static_cast<std::uint8_t>(v >> (8 * b));
        const std::size_t total = static_cast<std::size_t>(count) * static_cast<std::size_t>(width);
        std::size_t done = static_cast<std::size_t>(width);
        // With 5 cells of 2 bytes, total is 10 and done goes 2, 4, 8, 10. The last step copies
        // just the 2 bytes left. A step never copies more than is already there, so source and
        // target do not overlap.
        while (done < total) {
            const std::size_t n = std::min(done, total - done);
            std::memcpy(out + done, out, n);
            done += n;
        }
        return out + total;
    }
    for (int j = 0; j < count; ++j) {
        const auto v = static_cast<std::uint32_t>(cells[j].GetValue());
        out[0] = static_cast<std::uint8_t>(v);
        out[1] = static_cast<std::uint8_t>(v >> 8);
        // With a width of 2 the upper half of the code is dropped, so the width must come from
        // CellWidth over the same grid.
        if (width == 4) {
            out[2] = static_cast<std::uint8_t>(v >> 16);
            out[3] = static_cast<std::uint8_t>(v >> 24);
        }
        out += width;
    }
    return out;
}

// Compresses the payload as it is produced, so that a big map never needs
// its whole payload, plain or compressed, in memory.
class Compressor {
public:
    // The zeroed stream makes zlib use its own default allocator. Level 1 is zlib's fastest
    // compression, at the price of a larger copy.
    explicit Compressor(Sink& sink) : m_sink(sink) {
        std::memset(&m_stream, 0, sizeof m_stream);
        if (deflateInit(&m_stream, 1) != Z_OK) throw std::bad_alloc();
    }
    ~Compressor() { deflateEnd(&m_stream); }
    // The zlib state belongs to this one object: a copy would end the same stream a second time.
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    // The checksum and the length are taken from the plain bytes, before compression, because the
    // reader checks them against what it has inflated. PackedLength counts the other side, in
    // Feed.
    void Write(const std::uint8_t* data, std::size_t size) {
        m_crc = Crc(m_crc, data, size);
        m_length += size;
        while (size > 0) {
            const std::size_t n = std::min<std::size_t>(size, 1u << 30);
            Feed(data, n, Z_NO_FLUSH);
            data += n;
            size -= n;
        }
    }
    // Call it once, after the last Write. Until then zlib may hold data back, and PackedLength is
    // not final.
    void Finish() { Feed(nullptr, 0, Z_FINISH); }
    std::uint32_t CrcValue() const { return m_crc; }
    std::uint64_t Length() const { return m_length; }
    std::uint64_t PackedLength() const { return m_packed; }

private:
    void Feed(const std::uint8_t* data, std::size_t size, int flush) {
        // The cast is for zlib's field type only; deflate does not write to its input.
        m_stream.next_in = const_cast<Bytef*>(data);
        m_stream.avail_in = static_cast<uInt>(size);
        std::uint8_t chunk[kChunkBytes];
        for (;;) {
            m_stream.next_out = chunk;
            m_stream.avail_out = sizeof chunk;
            const int rc = deflate(&m_stream, flush);
            if (rc == Z_STREAM_ERROR) throw std::bad_alloc();
            const std::size_t produced = sizeof chunk - m_stream.avail_out;
            if (produced > 0) m_sink.Write(chunk, produced);
            m_packed += produced;
            // While writing, input used up is not enough to stop: a full output piece may mean
            // that more is waiting, so deflate is asked again until it leaves room. When
            // finishing, only Z_STREAM_END tells that the last bytes are out.
            if (flush == Z_FINISH ? rc == Z_STREAM_END : (m_stream.avail_in == 0 && m_stream.avail_out != 0)) break;
        }
    }

    Sink& m_sink;
    z_stream m_stream;
    std::uint32_t m_crc = CrcStart();
    std::uint64_t m_length = 0;
    std::uint64_t m_packed = 0;
};

// Collects small values before they go to the compressor.
class PayloadWriter {
public:
    explicit PayloadWriter(Compressor& z) : m_z(z) {}
    // Does not flush: what is still in the buffer is lost unless Flush was called before the
    // compressor's Finish.
    ~PayloadWriter() = default;
    void U(std::uint64_t v, int bytes) {
        Put(m_buffer, v, bytes);
        FlushIfFull();
    }
    void Text(const std::string& s) {
        // Refused before a byte of it is written. The reader has the same limit, so a longer text
        // would make a copy that cannot be read back.
        if (s.size() > kMaxTextBytes) throw std::length_error("text too long for a recovery copy");
        U(s.size(), 4);
        // The text goes straight to the compressor, past the buffer. Its length and all earlier
        // values must go first, or the order of the payload would be wrong.
        Flush();
        m_z.Write(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    }
    // Column-major, as the reader expects: a column at a time from the
    // chunks, a chunk of one code without looking at its cells.
    void Cells(const Grid& grid) {
        // Each grid has its own width, stored in one byte ahead of its cells. A single code above
        // 0xFFFF makes all cells of that grid take 4 bytes.
        const int width = CellWidth(grid);
        U(static_cast<std::uint64_t>(width), 1);
        Flush();
        std::vector<std::uint8_t> column(static_cast<std::size_t>(grid.GetHeight()) * static_cast<std::size_t>(width));
        for (int x = 0; x < grid.GetWidth(); ++x) {
            const int cx = x >> Grid::kChunkShift;
            const int i = x & Grid::kChunkMask;
            std::uint8_t* out = column.data();
            for (int cy = 0; cy < grid.ChunksY(); ++cy) {
                // The bottom chunk gives only the rows inside the map, so the runs of one column
                // add up to the grid's height and fill the buffer exactly.
                const int h = std::min(Grid::kChunkSide, grid.GetHeight() - (cy << Grid::kChunkShift));
                Element code;
                const bool uniform = grid.ChunkIsUniform(cx, cy, code);
                out = PutCells(out, uniform ? nullptr : grid.ChunkCells(cx, cy) + (i << Grid::kChunkShift), code, h,
                               width);
            }
            m_z.Write(column.data(), column.size());
        }
    }
    void Flush() {
        if (m_buffer.empty()) return;
        m_z.Write(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }

private:
    void FlushIfFull() {
        if (m_buffer.size() >= 60000) Flush();
    }
    Compressor& m_z;
    io::Bytes m_buffer;
};

// Appends to a vector owned by the caller, which must outlive the sink.
class VectorSink : public Sink {
public:
    explicit VectorSink(io::Bytes& out) : m_out(out) {}
    void Write(const std::uint8_t* data, std::size_t size) override { m_out.insert(m_out.end(), data, data + size); }

private:
    io::Bytes& m_out;
};

// The payload decompressed as it is read from the source: never more than
// the header announced, and the checks of its end in Finish.
class Inflater {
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
        // A failure is final: later reads fail as well and leave the first error in place, so
        // callers can chain reads with || and ask for Error once.
        if (m_failed) return false;
        if (size > m_rawLeft || m_ended) return Fail(ReadError::kDamaged);
        m_stream.next_out = out;
        m_stream.avail_out = static_cast<uInt>(size);
        while (m_stream.avail_out > 0) {
            if (!Step()) return false;
            // The compressed stream ended before the output was full, so fewer bytes came than the
            // header announced.
            if (m_ended && m_stream.avail_out > 0) return Fail(ReadError::kDamaged);
        }
        m_crc = Crc(m_crc, out, size);
        m_rawLeft -= size;
        return true;
    }
    // At most 8 bytes, the size of the local buffer.
    bool ReadU(std::uint64_t& v, int bytes) {
        std::uint8_t b[8];
        if (!Read(b, static_cast<std::size_t>(bytes))) return false;
        v = Get(b, bytes);
        return true;
    }
    bool ReadI32(int& v) {
        std::uint64_t u = 0;
        if (!ReadU(u, 4)) return false;
        // Narrowed to 32 bits first and then made signed, so that FF FF FF FF reads as -1 and not
        // as 4294967295.
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(u));
        return true;
    }
    // A length and that many bytes, grown only as the bytes arrive.
    bool ReadText(std::string& s) {
        std::uint64_t n = 0;
        if (!ReadU(n, 4)) return false;
        // A claimed length beyond the limit, or beyond what the payload still has, is refused
        // before any of the text is read.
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
        // All announced bytes may be out while zlib has yet to read the end of its stream. It gets
        // room for one spare byte: a proper end leaves that byte unused.
        while (!m_ended) {
            m_stream.next_out = &spare;
            m_stream.avail_out = 1;
            if (!Step()) return false;
            if (m_stream.avail_out == 0) return Fail(ReadError::kDamaged);  // more data than announced
        }
        // Three things must hold: no input left in the buffer, nothing left to take from the
        // source, and the checksum of the inflated bytes equal to the header's.
        if (m_stream.avail_in != 0 || m_packedLeft != 0 || m_crc != expectedCrc) return Fail(ReadError::kDamaged);
        return true;
    }
    ReadError Error() const { return m_error; }
    bool Fail(ReadError error) {
        // Only the first error is kept, since it names the cause and later ones merely follow from
        // it.
        if (!m_failed) m_error = error;
        m_failed = true;
        return false;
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
    bool m_failed = false;
    ReadError m_error = ReadError::kNone;
};

// The cells of one grid, column-major. Columns are stored chunk by chunk;
// a cell that holds what its chunk already holds leaves the chunk shared,
// and each finished band of chunk columns is compacted, so that a grid of
// few codes costs little more than its chunk table whatever its size.
Element CellAt(const std::uint8_t* p, std::size_t width) {
    std::uint32_t v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8;
    if (width == 4) v |= static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    // A code of 4 bytes gets its sign back here; one of 2 bytes lies between 0 and 65535.
    return Element(static_cast<int>(v));
}

// On false the reason is kept in `in`, and the grid may be partly filled. The caller must have
// checked width and height, since buffers and grid are sized from them.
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
            // The run is compared with itself moved by one cell, which matches only when each cell
            // equals the next. With 4 cells of 2 bytes, bytes 2 to 7 are held against bytes 0 to
            // 5. A run of one cell compares nothing and passes on its first code alone.
            if (grid.ChunkIsUniform(cx, cy, code) && CellAt(run, cw) == code &&
                std::memcmp(run + cw, run, runBytes - cw) == 0) {
                continue;
            }
            Element* cells = grid.MutableChunkCells(cx, cy) + i;
            for (int j = 0; j < h; ++j, run += cw) cells[j] = CellAt(run, cw);
        }
        // A chunk is filled one column at a time, so it is compacted when its last column is in.
        // The second test catches the final band when the map ends inside a chunk.
        if ((x & Grid::kChunkMask) == Grid::kChunkMask || x == width - 1) {
            for (int cy = 0; cy < grid.ChunksY(); ++cy) grid.CompactChunk(cx, cy);
        }
    }
    return true;
}

// The lengths and the checksum may be used only when error is kNone.
struct ParsedHeader {
    ReadError error = ReadError::kNone;
    std::uint64_t rawLength = 0;
    std::uint64_t packedLength = 0;
    std::uint32_t payloadCrc = 0;
};

// Reads and checks the header of a copy of `size` bytes.
ParsedHeader ReadHeader(Source& source, std::uint64_t size) {
    ParsedHeader h;
    std::uint8_t header[kHeaderSize];
    std::size_t got = 0;
    // A source may hand over less than was asked for, so reading goes on until the header is full
    // or the data end.
    while (got < kHeaderSize) {
        const long long n = source.Read(header + got, kHeaderSize - got);
        if (n < 0) {
            h.error = ReadError::kUnreadable;
            return h;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // The magic is tested before the checksum, so that a foreign file is told apart from a damaged
    // copy. A file that ends after the magic but inside the header counts as damaged.
    if (got < kMagicSize || std::memcmp(header, kMagic, kMagicSize) != 0) {
        h.error = ReadError::kNotRecovery;
        return h;
    }
    // The last 4 bytes of the header are the checksum of the 36 before them. It comes ahead of the
    // version test, so a damaged version number is not taken for a newer one.
    if (got < kHeaderSize || Get(header + 36, 4) != Crc(CrcStart(), header, 36)) {
        h.error = ReadError::kDamaged;
        return h;
    }
    if (Get(header + 10, 2) > kVersion) {
        h.error = ReadError::kNewerVersion;
        return h;
    }
    if (size > kMaxCopySize) {
        h.error = ReadError::kTooLarge;
        return h;
    }
    h.rawLength = Get(header + 16, 8);
    h.packedLength = Get(header + 24, 8);
    h.payloadCrc = static_cast<std::uint32_t>(Get(header + 32, 4));
    // The size test stands first so that the subtraction cannot wrap. The packed length must be
    // exactly the rest of the copy. The extra 1024 leaves room for tiny payloads: 100 packed bytes
    // may claim up to 100 * 1040 + 1024 = 105024.
    if (size < kHeaderSize || h.packedLength != size - kHeaderSize || h.rawLength > kMaxPayloadSize ||
        h.rawLength > h.packedLength * kMaxRatio + 1024) {
        h.error = ReadError::kDamaged;
    }
    return h;
}

DecodedRecovery Failed(ReadError error) {
    DecodedRecovery r;
    r.error = error;
    return r;
}

// Reads the fields in the order EncodeRecoveryTo writes them. It may throw when memory runs out;
// DecodeRecovery turns that into an error.
DecodedRecovery Decode(Source& source, std::uint64_t size) {
    const ParsedHeader header = ReadHeader(source, size);
    if (header.error != ReadError::kNone) return Failed(header.error);
    Inflater in(source, header.packedLength, header.rawLength);
    std::uint64_t time = 0;
    std::string fileName, name, author, description;
    int width = 0, height = 0, tileset = 0;
    if (!in.ReadU(time, 8) || !in.ReadText(fileName) || !in.ReadI32(width) || !in.ReadI32(height) ||
        !in.ReadI32(tileset)) {
        return Failed(in.Error());
    }
    // Checked before the sizes are multiplied or used for memory, as they come straight from the
    // payload.
    if (width < Map::kMinSize || width > Map::kMaxSize || height < Map::kMinSize || height > Map::kMaxSize) {
        return Failed(ReadError::kDamaged);
    }
    // Every cell needs at least two bytes: a payload too short for the
    // size is refused before any grid is made.
    const std::uint64_t cells = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // Three grids, each with one byte for its cell width and at least 2 bytes a cell: 100 cells
    // need 3 * 201 = 603 bytes.
    if (header.rawLength < 3 * (1 + 2 * cells)) return Failed(ReadError::kDamaged);
    if (!in.ReadText(name) || !in.ReadText(author) || !in.ReadText(description)) return Failed(in.Error());
    Grid background, drawn, units;
    if (!ReadCells(in, width, height, background) || !ReadCells(in, width, height, drawn) ||
        !ReadCells(in, width, height, units) || !in.Finish(header.payloadCrc)) {
        // One exit for the grids and the end of the stream: no map is made from cells whose
        // checksum has not matched.
        return Failed(in.Error());
    }
    RecoveredMap recovered{Map(width, height), std::move(fileName), static_cast<std::int64_t>(time)};
    Map& map = recovered.map;
    // The drawn grid is taken as it was, not derived again.
    map.SetBackground(background);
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

}  // namespace

// Gives what is left when more is asked for, and 0 at the end, which readers take as the end of
// the data. It does not report a read error.
long long MemorySource::Read(std::uint8_t* buffer, std::size_t size) {
    const std::size_t n = std::min(size, m_size - m_pos);
    if (n > 0) std::memcpy(buffer, m_data + m_pos, n);
    m_pos += n;
    return static_cast<long long>(n);
}

// The sink receives only the compressed payload. The header is returned, and the caller has to put
// it in front. A text over the limit or a lack of memory ends in an exception, with part of the
// payload perhaps already in the sink.
Header EncodeRecoveryTo(Sink& sink, const Map& map, const std::string& fileName, std::int64_t writtenAt) {
    Compressor z(sink);
    PayloadWriter w(z);
    w.U(static_cast<std::uint64_t>(writtenAt), 8);
    w.Text(fileName);
    w.U(static_cast<std::uint32_t>(map.GetWidth()), 4);
    w.U(static_cast<std::uint32_t>(map.GetHeight()), 4);
    w.U(static_cast<std::uint32_t>(map.GetTileset()), 4);
    w.Text(map.GetName());
    w.Text(map.GetAuthor());
    w.Text(map.GetDescription());
    w.Cells(map.GetBackground());
    w.Cells(map.GetBackgroundDraw());
    w.Cells(map.GetForeground());
    w.Flush();
    // Must come before the lengths and the checksum are read for the header.
    z.Finish();
    io::Bytes bytes;
    bytes.insert(bytes.end(), kMagic, kMagic + kMagicSize);
    Put(bytes, kVersion, 2);
    // Four zero bytes that bring the lengths to offset 16. The reader takes no value from them,
    // though the header's checksum covers them.
    Put(bytes, 0, 4);
    Put(bytes, z.Length(), 8);
    Put(bytes, z.PackedLength(), 8);
    Put(bytes, z.CrcValue(), 4);
    // The checksum is worked out before Put appends it, so it covers the 36 bytes already there
    // and not itself.
    Put(bytes, Crc(CrcStart(), bytes.data(), bytes.size()), 4);
    Header header{};
    std::copy(bytes.begin(), bytes.end(), header.begin());
    return header;
}

io::Bytes EncodeRecovery(const Map& map, const std::string& fileName, std::int64_t writtenAt) {
    // Room for the header is left at the front and filled in at the end, so the payload need not
    // be moved.
    io::Bytes out(kHeaderSize, 0);
    VectorSink sink(out);
    const Header header = EncodeRecoveryTo(sink, map, fileName, writtenAt);
    std::copy(header.begin(), header.end(), out.begin());
    return out;
}

// Inflates only the start of the payload, where the time and the file name stand. The payload's
// checksum is not tested, so a copy with a good summary can still fail in DecodeRecovery.
CopySummary ReadRecoverySummary(Source& source, std::uint64_t size) {
    CopySummary summary;
    try {
        const ParsedHeader header = ReadHeader(source, size);
        if (header.error != ReadError::kNone) {
            summary.error = header.error;
            return summary;
        }
        Inflater in(source, header.packedLength, header.rawLength);
        std::uint64_t time = 0;
        if (!in.ReadU(time, 8) || !in.ReadText(summary.fileName)) {
            summary.error = in.Error();
            // A text that broke off may have left its first part here.
            summary.fileName.clear();
            return summary;
        }
        summary.writtenAt = static_cast<std::int64_t>(time);
    } catch (const std::bad_alloc&) {
        summary = CopySummary();
        summary.error = ReadError::kNoMemory;
    }
    return summary;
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
