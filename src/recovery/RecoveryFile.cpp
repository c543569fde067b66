#include "recovery/RecoveryFile.h"

#include <zlib.h>
#include <cstring>
#include <new>

namespace recovery {

namespace {

constexpr std::size_t kMagicSize = 10;
// zlib never compresses better than about 1032 : 1; a header that claims
// more is damaged (and must not make the reader allocate its claim).
constexpr std::uint64_t kMaxRatio = 1040;
constexpr std::uint64_t kMaxPayload = std::uint64_t{3} * (1 + 4ull * Map::kMaxSize * Map::kMaxSize) + 8 + 16 + 12 +
                                      4 * std::uint64_t{io::kMaxMapTextBytes} + 4096;

void Put(io::Bytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t Get(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
}

std::uint32_t Crc(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const auto n = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        crc = static_cast<std::uint32_t>(crc32(crc, data, n));
        data += n;
        size -= n;
    }
    return crc;
}

// 2 when every cell fits into 16 bits, else 4.
int CellWidth(const Grid& grid) {
    const auto cells = grid.Cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (static_cast<unsigned>(cells[i].GetValue()) > 0xFFFFu) return 4;
    }
    return 2;
}

// Compresses the payload as it is produced, so that a big map never needs
// its whole uncompressed payload in memory.
class Compressor {
public:
    explicit Compressor(io::Bytes& out) : m_out(out) {
        std::memset(&m_stream, 0, sizeof m_stream);
        if (deflateInit(&m_stream, 1) != Z_OK) throw std::bad_alloc();
    }
    ~Compressor() { deflateEnd(&m_stream); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    void Write(const std::uint8_t* data, std::size_t size) {
        m_crc = Crc(m_crc, data, size);
        m_length += size;
        Feed(data, size, Z_NO_FLUSH);
    }
    void Finish() { Feed(nullptr, 0, Z_FINISH); }
    std::uint32_t CrcValue() const { return m_crc; }
    std::uint64_t Length() const { return m_length; }

private:
    void Feed(const std::uint8_t* data, std::size_t size, int flush) {
        m_stream.next_in = const_cast<Bytef*>(data);
        m_stream.avail_in = static_cast<uInt>(size);
        std::uint8_t chunk[65536];
        for (;;) {
            m_stream.next_out = chunk;
            m_stream.avail_out = sizeof chunk;
            const int rc = deflate(&m_stream, flush);
            if (rc == Z_STREAM_ERROR) throw std::bad_alloc();
            m_out.insert(m_out.end(), chunk, chunk + (sizeof chunk - m_stream.avail_out));
            if (flush == Z_FINISH ? rc == Z_STREAM_END : (m_stream.avail_in == 0 && m_stream.avail_out != 0)) break;
        }
    }

    io::Bytes& m_out;
    z_stream m_stream;
    std::uint32_t m_crc = static_cast<std::uint32_t>(crc32(0, nullptr, 0));
    std::uint64_t m_length = 0;
};

// Collects small values before they go to the compressor.
class PayloadWriter {
public:
    explicit PayloadWriter(Compressor& z) : m_z(z) {}
    ~PayloadWriter() = default;
    void U(std::uint64_t v, int bytes) {
        Put(m_buffer, v, bytes);
        FlushIfFull();
    }
    void Text(const std::string& s) {
        U(s.size(), 4);
        Flush();
        m_z.Write(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    }
    void Cells(const Grid& grid) {
        const int width = CellWidth(grid);
        U(static_cast<std::uint64_t>(width), 1);
        const auto cells = grid.Cells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            Put(m_buffer, static_cast<std::uint32_t>(cells[i].GetValue()), width);
            FlushIfFull();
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

// Bounds-checked reading of the payload.
class PayloadReader {
public:
    PayloadReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool U(std::uint64_t& v, int bytes) {
        if (m_size - m_pos < static_cast<std::size_t>(bytes)) return false;
        v = Get(m_data + m_pos, bytes);
        m_pos += static_cast<std::size_t>(bytes);
        return true;
    }
    bool I32(int& v) {
        std::uint64_t u = 0;
        if (!U(u, 4)) return false;
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(u));
        return true;
    }
    bool Text(std::string& s) {
        std::uint64_t n = 0;
        if (!U(n, 4) || n > m_size - m_pos) return false;
        s.assign(reinterpret_cast<const char*>(m_data + m_pos), static_cast<std::size_t>(n));
        m_pos += static_cast<std::size_t>(n);
        return true;
    }
    bool Cells(Grid& grid) {
        std::uint64_t width = 0;
        if (!U(width, 1) || (width != 2 && width != 4)) return false;
        const auto cells = grid.Cells();
        if ((m_size - m_pos) / width < cells.size()) return false;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            cells[i] =
                Element(static_cast<int>(static_cast<std::uint32_t>(Get(m_data + m_pos, static_cast<int>(width)))));
            m_pos += width;
        }
        return true;
    }
    bool AtEnd() const { return m_pos == m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

DecodedRecovery Failed(ReadError error) {
    DecodedRecovery r;
    r.error = error;
    return r;
}

}  // namespace

io::Bytes EncodeRecovery(const Map& map, const std::string& fileName, std::int64_t writtenAt) {
    io::Bytes out(kHeaderSize, 0);
    {
        Compressor z(out);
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
        z.Finish();
        io::Bytes header;
        header.insert(header.end(), kMagic, kMagic + kMagicSize);
        Put(header, kVersion, 2);
        Put(header, 0, 4);
        Put(header, z.Length(), 8);
        Put(header, out.size() - kHeaderSize, 8);
        Put(header, z.CrcValue(), 4);
        Put(header, Crc(static_cast<std::uint32_t>(crc32(0, nullptr, 0)), header.data(), header.size()), 4);
        std::copy(header.begin(), header.end(), out.begin());
    }
    return out;
}

DecodedRecovery DecodeRecovery(const io::Bytes& data) { return DecodeRecovery(data.data(), data.size()); }

DecodedRecovery DecodeRecovery(const std::uint8_t* data, std::size_t size) {
    if (size < kMagicSize || std::memcmp(data, kMagic, kMagicSize) != 0) return Failed(ReadError::kNotRecovery);
    if (size < kHeaderSize) return Failed(ReadError::kDamaged);
    const std::uint32_t headerCrc = Crc(static_cast<std::uint32_t>(crc32(0, nullptr, 0)), data, 36);
    if (Get(data + 36, 4) != headerCrc) return Failed(ReadError::kDamaged);
    if (Get(data + 10, 2) > kVersion) return Failed(ReadError::kNewerVersion);
    const std::uint64_t rawLength = Get(data + 16, 8);
    const std::uint64_t packedLength = Get(data + 24, 8);
    if (packedLength != size - kHeaderSize || rawLength > kMaxPayload || rawLength > packedLength * kMaxRatio + 1024) {
        return Failed(ReadError::kDamaged);
    }

    io::Bytes raw(static_cast<std::size_t>(rawLength));
    uLongf produced = static_cast<uLongf>(raw.size());
    uLong consumed = static_cast<uLong>(packedLength);
    if (uncompress2(raw.data(), &produced, data + kHeaderSize, &consumed) != Z_OK || produced != raw.size() ||
        consumed != packedLength) {
        return Failed(ReadError::kDamaged);
    }
    if (Crc(static_cast<std::uint32_t>(crc32(0, nullptr, 0)), raw.data(), raw.size()) != Get(data + 32, 4)) {
        return Failed(ReadError::kDamaged);
    }

    PayloadReader in(raw.data(), raw.size());
    std::uint64_t time = 0;
    std::string fileName, name, author, description;
    int width = 0, height = 0, tileset = 0;
    if (!in.U(time, 8) || !in.Text(fileName) || !in.I32(width) || !in.I32(height) || !in.I32(tileset) ||
        !in.Text(name) || !in.Text(author) || !in.Text(description)) {
        return Failed(ReadError::kDamaged);
    }
    if (width < Map::kMinSize || width > Map::kMaxSize || height < Map::kMinSize || height > Map::kMaxSize) {
        return Failed(ReadError::kDamaged);
    }
    Grid background(width, height, Element(0)), drawn(width, height, Element(0)),
        units(width, height, Element(codes::kNoUnit));
    if (!in.Cells(background) || !in.Cells(drawn) || !in.Cells(units) || !in.AtEnd()) {
        return Failed(ReadError::kDamaged);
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

}  // namespace recovery
