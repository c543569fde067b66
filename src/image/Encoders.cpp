#include "image/Encoders.h"

#include "image/Workers.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <utility>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace image {

namespace {

// Colour to palette index for sorted colour lists: an open-addressing
// table, with the last colour remembered (map pictures are runs).
class ColourIndex {
public:
    void Build(const std::vector<std::uint32_t>& colours) {
        // The size is a power of two, so that m_mask can wrap a slot number, and at least four
        // times the number of colours, so that a probe soon meets an empty slot. For 200 colours
        // it is 1024.
        std::size_t size = 16;
        while (size < 4 * colours.size()) size *= 2;
        m_mask = size - 1;
        m_keys.assign(size, 0);
        // The value -1 marks an empty slot; the key cannot, because 0 is a possible colour.
        m_values.assign(size, -1);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            std::size_t slot = Hash(colours[i]);
            while (m_values[slot] >= 0 && m_keys[slot] != colours[i]) slot = (slot + 1) & m_mask;
            // A colour listed twice keeps one slot, and the later index wins.
            m_keys[slot] = colours[i];
            m_values[slot] = static_cast<int>(i);
        }
    }
    // The index of `colour`; 0 for a colour outside the list (the compositor
    // only copies sheet pixels, so that does not happen).
    int Find(std::uint32_t colour) {
        // The index test matters before the first hit, when m_lastColour is 0 and would match a
        // colour of 0.
        if (colour == m_lastColour && m_lastIndex >= 0) return m_lastIndex;
        std::size_t slot = Hash(colour);
        // This ends because Build leaves at least three quarters of the slots empty.
        while (m_values[slot] >= 0) {
            if (m_keys[slot] == colour) {
                m_lastColour = colour;
                m_lastIndex = m_values[slot];
                return m_lastIndex;
            }
            slot = (slot + 1) & m_mask;
        }
        return 0;
    }

private:
    // The multiplication wraps at 32 bits. Its lowest 8 bits depend on the blue byte alone, so the
    // shift discards them and the slot comes from bits that mix all channels.
    std::size_t Hash(std::uint32_t c) const { return (static_cast<std::size_t>(c * 2654435761u) >> 8) & m_mask; }

    std::size_t m_mask = 0;
    std::vector<std::uint32_t> m_keys;
    std::vector<int> m_values;
    std::uint32_t m_lastColour = 0;
    int m_lastIndex = -1;
};

// Little-endian whatever the host is. Bits above the low 16 are dropped, which lets Put32 pass its
// value whole.
void Put16(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

// 0x12345678 is stored as 78 56 34 12.
void Put32(std::uint8_t* at, std::uint32_t v) {
    Put16(at, v);
    Put16(at + 2, v >> 16);
}

// Rows of 24-bit pixels in blue, green, red order, padded to 4 bytes, as a
// BMP or an icon stores them.
std::size_t BgrStride(int width) { return (3 * static_cast<std::size_t>(width) + 3) / 4 * 4; }

// Writes exactly 3 * width bytes and leaves the row's padding alone, so callers must have zeroed
// it. A row of 5 pixels has 15 bytes of colour and a stride of 16.
void ToBgr(const std::uint32_t* px, int width, std::uint8_t* out) {
    for (int i = 0; i < width; ++i) {
        out[3 * i] = static_cast<std::uint8_t>(px[i]);
        out[3 * i + 1] = static_cast<std::uint8_t>(px[i] >> 8);
        out[3 * i + 2] = static_cast<std::uint8_t>(px[i] >> 16);
    }
}

void ToRgb(const std::uint32_t* px, int width, std::uint8_t* out) {
    for (int i = 0; i < width; ++i) {
        out[3 * i] = static_cast<std::uint8_t>(px[i] >> 16);
        out[3 * i + 1] = static_cast<std::uint8_t>(px[i] >> 8);
        out[3 * i + 2] = static_cast<std::uint8_t>(px[i]);
    }
}

// BITMAPINFOHEADER of a 24-bit picture with uncompressed rows.
void PutInfoHeader(std::uint8_t* at, int width, int height, std::uint32_t imageSize) {
    // The header's own size. Only its first 24 bytes are written here, so the caller has to pass
    // zeroed memory. A positive height means rows stored from the bottom up, which matches
    // BottomUp() in the encoders that use it.
    Put32(at, 40);
    Put32(at + 4, static_cast<std::uint32_t>(width));
    Put32(at + 8, static_cast<std::uint32_t>(height));
    Put16(at + 12, 1);   // planes
    Put16(at + 14, 24);  // bits per pixel
    Put32(at + 16, 0);   // no compression
    Put32(at + 20, imageSize);
    // resolution, colours used and important colours stay 0
}

// ---------------------------------------------------------------------------
// The image data of a PNG: one zlib stream of the filtered rows, compressed
// band by band on worker threads as parallel gzip tools do. Each band is a
// raw deflate stream primed with the last 32 KiB of the band before it (so
// that it packs as if the stream had gone on) and ended at a byte boundary
// (a sync flush), the last one finished; the stream's checksum is put
// together from the bands' own. At most a few bands are in memory at once,
// whatever the size of the picture.

class BandDeflater {
public:
    // `write` takes the stream's bytes in order; false ends the stream.
    BandDeflater(int level, std::function<bool(const std::uint8_t*, std::size_t)> write)
        : m_level(level),
          m_write(std::move(write)),
          m_workers(Workers::CountFor(kThreads)),
          m_inFlight(Workers::CountFor(kThreads)) {
        m_band.reserve(kBandBytes + (1u << 16));
    }
    BandDeflater(const BandDeflater&) = delete;
    BandDeflater& operator=(const BandDeflater&) = delete;

    bool Add(const std::uint8_t* data, std::size_t size) {
        m_band.insert(m_band.end(), data, data + size);
        return m_band.size() < kBandBytes || Dispatch(false);
    }
    // The last band, the checksum, and every band written.
    bool Finish() {
        if (!Dispatch(true)) return false;
        while (!m_pending.empty())
            if (!WriteOldest()) return false;
        std::uint8_t trailer[4];
        for (int i = 0; i < 4; ++i) trailer[i] = static_cast<std::uint8_t>(m_adler >> (24 - 8 * i));
        return m_write(trailer, sizeof trailer);
    }

private:
    static constexpr std::size_t kBandBytes = std::size_t{1} << 20;
    static constexpr unsigned kThreads = 8;
    static constexpr std::size_t kWindow = std::size_t{1} << 15;

    struct Packed {
        bool ok = false;
        std::vector<std::uint8_t> bytes;
        uLong adler = 0;
        std::size_t rawSize = 0;
    };

    static Packed Pack(int level, const std::vector<std::uint8_t>& raw, const std::vector<std::uint8_t>& dictionary,
                       bool last) {
        Packed packed;
        packed.rawSize = raw.size();
        packed.adler = adler32(adler32(0, nullptr, 0), raw.data(), static_cast<uInt>(raw.size()));
        z_stream z;
        std::memset(&z, 0, sizeof z);
        if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return packed;
        if (!dictionary.empty()) deflateSetDictionary(&z, dictionary.data(), static_cast<uInt>(dictionary.size()));
        packed.bytes.resize(deflateBound(&z, static_cast<uLong>(raw.size())) + 64);
        z.next_in = const_cast<Bytef*>(raw.data());
        z.avail_in = static_cast<uInt>(raw.size());
        std::size_t done = 0;
        for (;;) {
            z.next_out = packed.bytes.data() + done;
            z.avail_out = static_cast<uInt>(packed.bytes.size() - done);
            const int rc = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
            done = packed.bytes.size() - z.avail_out;
            if (rc == Z_STREAM_ERROR) break;
            const bool complete = last ? rc == Z_STREAM_END : (z.avail_in == 0 && z.avail_out != 0);
            if (complete) {
                packed.ok = true;
                break;
            }
            packed.bytes.resize(packed.bytes.size() * 2);
        }
        deflateEnd(&z);
        packed.bytes.resize(done);
        return packed;
    }

    bool Dispatch(bool last) {
        if (m_failed) return false;
        std::vector<std::uint8_t> dictionary;
        if (!m_tail.empty()) dictionary.swap(m_tail);
        // The next band's dictionary: the end of this one and, where it is
        // short, of the ones before.
        if (m_band.size() >= kWindow) {
            m_tail.assign(m_band.end() - static_cast<std::ptrdiff_t>(kWindow), m_band.end());
        } else {
            m_tail = dictionary;
            m_tail.insert(m_tail.end(), m_band.begin(), m_band.end());
            if (m_tail.size() > kWindow)
                m_tail.erase(m_tail.begin(), m_tail.end() - static_cast<std::ptrdiff_t>(kWindow));
        }
        std::vector<std::uint8_t> band;
        band.swap(m_band);
        m_band.reserve(kBandBytes + (1u << 16));
        if (m_pending.empty() && last) {
            // A small picture: one band, packed here.
            return Write(Pack(m_level, band, dictionary, true));
        }
        m_pending.push_back(m_workers.Run([level = m_level, band = std::move(band), dictionary = std::move(dictionary),
                                           last] { return Pack(level, band, dictionary, last); }));
        while (m_pending.size() > m_inFlight)
            if (!WriteOldest()) return false;
        return true;
    }

    bool WriteOldest() {
        Packed packed = m_pending.front().get();
        m_pending.pop_front();
        return Write(packed);
    }

    bool Write(const Packed& packed) {
        if (!packed.ok) m_failed = true;
        if (m_failed) return false;
        if (m_first) {
            // The zlib header: deflate, a 32 KiB window, the fastest level.
            const std::uint8_t header[2] = {0x78, 0x01};
            if (!m_write(header, sizeof header)) return Fail();
            m_first = false;
        }
        m_adler = adler32_combine(m_adler, packed.adler, static_cast<z_off_t>(packed.rawSize));
        if (!packed.bytes.empty() && !m_write(packed.bytes.data(), packed.bytes.size())) return Fail();
        return true;
    }
    bool Fail() {
        m_failed = true;
        return false;
    }

    const int m_level;
    std::function<bool(const std::uint8_t*, std::size_t)> m_write;
    Workers m_workers;
    const std::size_t m_inFlight;
    std::vector<std::uint8_t> m_band;
    std::vector<std::uint8_t> m_tail;
    std::deque<std::future<Packed>> m_pending;
    uLong m_adler = adler32(0, nullptr, 0);
    bool m_first = true;
    bool m_failed = false;
};

// PNG through libpng for the header (signature, header and palette); the
// image data come from a BandDeflater, in chunks of the stream as it is
// written. libpng reports errors by a long jump; every call into it sits in
// a method that sets the jump point first and holds no object with a
// destructor, and the write callback only calls C.

class PngEncoder : public RowEncoder {
public:
    explicit PngEncoder(io::SafeFile& out) : m_out(out) {}
    ~PngEncoder() override {
        // Also runs after a Begin that stopped halfway: m_info may still be null when only the
        // first struct was made.
        if (m_png) png_destroy_write_struct(&m_png, m_info ? &m_info : nullptr);
    }

    bool Begin(int width, int height, const std::vector<std::uint32_t>& colours, bool tagged) override {
        m_width = width;
        m_tagged = tagged;
        m_paletted = !colours.empty() && colours.size() <= 256;
        // A filter byte (none) and the row.
        m_row.assign(1 + static_cast<std::size_t>(width) * (m_paletted ? 1 : 3), 0);
        if (m_paletted) {
            m_index.Build(colours);
            for (std::uint32_t c : colours)
                m_plte.push_back(
                    png_color{static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
        }
        if (!WriteHeader(width, height)) return false;
        m_deflater = std::make_unique<BandDeflater>(
            kPngCompressionLevel, [this](const std::uint8_t* data, std::size_t size) { return WriteData(data, size); });
        return true;
    }

    bool Row(const std::uint32_t* px) override {
        std::uint8_t* row = m_row.data() + 1;
        if (m_paletted && m_tagged) {
            for (int i = 0; i < m_width; ++i) row[i] = static_cast<std::uint8_t>((px[i] >> 24) - 1);
        } else if (m_paletted) {
            for (int i = 0; i < m_width; ++i) row[i] = static_cast<std::uint8_t>(m_index.Find(px[i] | 0xFF000000u));
        } else {
            ToRgb(px, m_width, row);
        }
        return m_deflater->Add(m_row.data(), m_row.size());
    }

    bool Finish() override {
        if (!m_deflater->Finish() || !FlushData()) return false;
        return WriteChunk("IEND", nullptr, 0) && !m_out.Failed();
    }

private:
    bool WriteHeader(int width, int height) {
        m_png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
        if (!m_png) return false;
        m_info = png_create_info_struct(m_png);
        if (!m_info) return false;
        if (setjmp(png_jmpbuf(m_png))) return false;
        png_set_write_fn(m_png, &m_out, OnWrite, OnFlush);
        png_set_IHDR(m_png, m_info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     m_paletted ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (m_paletted) png_set_PLTE(m_png, m_info, m_plte.data(), static_cast<int>(m_plte.size()));
        png_write_info(m_png, m_info);
        return true;
    }

    // The stream goes out in IDAT chunks of at most kChunkBytes.
    bool WriteData(const std::uint8_t* data, std::size_t size) {
        while (size > 0) {
            const std::size_t n = std::min(size, kChunkBytes - m_data.size());
            m_data.insert(m_data.end(), data, data + n);
            data += n;
            size -= n;
            if (m_data.size() == kChunkBytes && !FlushData()) return false;
        }
        return true;
    }
    bool FlushData() {
        if (m_data.empty()) return true;
        const bool ok = WriteChunk("IDAT", m_data.data(), m_data.size());
        m_data.clear();
        return ok;
    }
    bool WriteChunk(const char* type, const std::uint8_t* data, std::size_t size) {
        std::uint8_t head[8];
        for (int i = 0; i < 4; ++i) head[i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
        std::memcpy(head + 4, type, 4);
        uLong crc = crc32(crc32(0, nullptr, 0), head + 4, 4);
        if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
        std::uint8_t tail[4];
        for (int i = 0; i < 4; ++i) tail[i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        return m_out.Write(head, sizeof head) && (size == 0 || m_out.Write(data, size)) &&
               m_out.Write(tail, sizeof tail);
    }

    // libpng requires that an error handler does not return; the jump lands in whichever method
    // set the point last.
    static void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void OnWarning(png_structp, png_const_charp) {}
    static void OnWrite(png_structp png, png_bytep data, png_size_t size) {
        // Turns a failed write into a libpng error, so that it surfaces as false from the method
        // in progress. libpng buffers its output, so that may be some rows after the one that
        // caused it.
        if (!static_cast<io::SafeFile*>(png_get_io_ptr(png))->Write(data, size)) png_error(png, "write failed");
    }
    // Needed although it is empty: with a null flush callback libpng uses its default, which
    // treats the io pointer as a FILE.
    static void OnFlush(png_structp) {}

    static constexpr std::size_t kChunkBytes = std::size_t{1} << 18;

    io::SafeFile& m_out;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    int m_width = 0;
    bool m_tagged = false;
    bool m_paletted = false;
    ColourIndex m_index;
    std::vector<png_color> m_plte;
    std::vector<std::uint8_t> m_row;
    std::vector<std::uint8_t> m_data;
    std::unique_ptr<BandDeflater> m_deflater;
};

// ---------------------------------------------------------------------------
// JPEG through libjpeg-turbo, with the library's default settings (quality
// 75), as the toolkit's writer uses them. Errors long-jump as with libpng.

class JpegEncoder : public RowEncoder {
public:
    explicit JpegEncoder(io::SafeFile& out) : m_out(out), m_buffer(1 << 16) {
        std::memset(&m_cinfo, 0, sizeof m_cinfo);
        std::memset(&m_error, 0, sizeof m_error);
        std::memset(&m_dest, 0, sizeof m_dest);
    }
    ~JpegEncoder() override {
        // Only a struct that jpeg_create_compress finished setting up may be destroyed.
        if (m_created) jpeg_destroy_compress(&m_cinfo);
    }

    bool Begin(int width, int height, const std::vector<std::uint32_t>&, bool) override {
        m_width = width;
        m_row.resize(3 * static_cast<std::size_t>(width));
        // The error manager and the jump point come before jpeg_create_compress because that call
        // can already report an error.
        m_cinfo.err = jpeg_std_error(&m_error.manager);
        m_error.manager.error_exit = OnError;
        m_error.manager.output_message = OnMessage;
        if (setjmp(m_error.jump)) return false;
        jpeg_create_compress(&m_cinfo);
        m_created = true;
        m_cinfo.client_data = this;
        m_dest.init_destination = OnInit;
        m_dest.empty_output_buffer = OnFull;
        m_dest.term_destination = OnTerm;
        // Attached after jpeg_create_compress, which clears this field, and before
        // jpeg_start_compress, which calls init_destination.
        m_cinfo.dest = &m_dest;
        m_cinfo.image_width = static_cast<JDIMENSION>(width);
        m_cinfo.image_height = static_cast<JDIMENSION>(height);
        m_cinfo.input_components = 3;
        m_cinfo.in_color_space = JCS_RGB;
        // Picks its defaults from in_color_space, so the input format has to be set first.
        jpeg_set_defaults(&m_cinfo);
        jpeg_start_compress(&m_cinfo, TRUE);
        return true;
    }

    bool Row(const std::uint32_t* px) override {
        ToRgb(px, m_width, m_row.data());
        return WriteRow();
    }

    bool Finish() override {
        if (setjmp(m_error.jump)) return false;
        // Writes the remaining data and ends in OnTerm. libjpeg raises an error if fewer rows than
        // image_height were given, and that returns false through the jump.
        jpeg_finish_compress(&m_cinfo);
        return !m_out.Failed();
    }

private:
    struct Error {
        // Must stay the first member: OnError gets a pointer to the manager and casts it to the
        // whole Error to reach the jump buffer.
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };

    bool WriteRow() {
        if (setjmp(m_error.jump)) return false;
        JSAMPROW row = m_row.data();
        // The returned row count needs no check, since OnFull never asks the library to suspend
        // and the one row is always taken.
        jpeg_write_scanlines(&m_cinfo, &row, 1);
        return true;
    }

    static JpegEncoder* Self(j_compress_ptr c) { return static_cast<JpegEncoder*>(c->client_data); }
    static void OnError(j_common_ptr c) { std::longjmp(reinterpret_cast<Error*>(c->err)->jump, 1); }
    // Silences the library's messages, which would otherwise go to stderr.
    static void OnMessage(j_common_ptr) {}
    // Offers the whole buffer to the library, at the start and again each time OnFull has emptied
    // it.
    static void OnInit(j_compress_ptr c) {
        JpegEncoder* self = Self(c);
        c->dest->next_output_byte = self->m_buffer.data();
        c->dest->free_in_buffer = self->m_buffer.size();
    }
    static boolean OnFull(j_compress_ptr c) {
        JpegEncoder* self = Self(c);
        // libjpeg calls this when the buffer is full and expects all of it to be written, whatever
        // free_in_buffer says at that moment.
        if (!self->m_out.Write(self->m_buffer.data(), self->m_buffer.size()))
            OnError(reinterpret_cast<j_common_ptr>(c));
        OnInit(c);
        return TRUE;
    }
    static void OnTerm(j_compress_ptr c) {
        JpegEncoder* self = Self(c);
        // The last buffer is usually only partly filled: with 65000 of 65536 bytes free, 536 are
        // written.
        const std::size_t used = self->m_buffer.size() - c->dest->free_in_buffer;
        if (!self->m_out.Write(self->m_buffer.data(), used)) OnError(reinterpret_cast<j_common_ptr>(c));
    }

    io::SafeFile& m_out;
    jpeg_compress_struct m_cinfo;
    Error m_error;
    jpeg_destination_mgr m_dest;
    bool m_created = false;
    int m_width = 0;
    std::vector<JOCTET> m_buffer;
    std::vector<std::uint8_t> m_row;
};

// ---------------------------------------------------------------------------
// Windows bitmap: 24 bits a pixel, rows from the bottom up, as the toolkit
// writes a picture without a palette.

class BmpEncoder : public RowEncoder {
public:
    explicit BmpEncoder(io::SafeFile& out) : m_out(out) {}
    bool BottomUp() const override { return true; }

    bool Begin(int width, int height, const std::vector<std::uint32_t>&, bool) override {
        m_width = width;
        const std::size_t stride = BgrStride(width);
        const unsigned long long imageSize =
            static_cast<unsigned long long>(stride) * static_cast<unsigned long long>(height);
        // 54 is the 14-byte file header plus the 40-byte info header. The sum is made in 64 bits
        // and checked before it is narrowed for the header fields. A picture of 5 x 2 has a stride
        // of 16 and a file of 54 + 32 = 86 bytes.
        if (54 + imageSize > render::kBmpMaxFileSize) return false;
        // Zeroed once for the padding, which ToBgr never touches, so every row can reuse the
        // buffer.
        m_row.assign(stride, 0);
        std::uint8_t header[54] = {'B', 'M'};
        Put32(header + 2, static_cast<std::uint32_t>(54 + imageSize));
        // Where the pixels begin, counted from the start of the file.
        Put32(header + 10, 54);
        PutInfoHeader(header + 14, width, height, static_cast<std::uint32_t>(imageSize));
        return m_out.Write(header, sizeof header);
    }

    bool Row(const std::uint32_t* px) override {
        ToBgr(px, m_width, m_row.data());
        return m_out.Write(m_row.data(), m_row.size());
    }

    bool Finish() override { return !m_out.Failed(); }

private:
    io::SafeFile& m_out;
    int m_width = 0;
    std::vector<std::uint8_t> m_row;
};

// ---------------------------------------------------------------------------
// Windows icon with one 24-bit image and an all-opaque mask. At most
// 255 x 127 pixels, so it is gathered in memory and written at the end.

class IcoEncoder : public RowEncoder {
public:
    explicit IcoEncoder(io::SafeFile& out) : m_out(out) {}
    bool BottomUp() const override { return true; }

    bool Begin(int width, int height, const std::vector<std::uint32_t>&, bool) override {
        // The directory entry stores width and height in one byte each, so the limits must hold
        // before Finish narrows them.
        if (width > render::kIconMaxWidth || height > render::kIconMaxHeight) return false;
        m_width = width;
        m_height = height;
        m_pixels.reserve(BgrStride(width) * static_cast<std::size_t>(height));
        return true;
    }

    bool Row(const std::uint32_t* px) override {
        const std::size_t at = m_pixels.size();
        // Appends a zeroed row, padding included; rows are kept in the order they arrive, bottom
        // row first.
        m_pixels.resize(at + BgrStride(m_width), 0);
        ToBgr(px, m_width, m_pixels.data() + at);
        return true;
    }

    bool Finish() override {
        // The mask has one bit per pixel, with rows padded to 4 bytes: 33 pixels take 8 bytes.
        const std::size_t maskStride = (static_cast<std::size_t>(m_width) + 31) / 32 * 4;
        const std::size_t maskSize = maskStride * static_cast<std::size_t>(m_height);
        // For 16 x 16 pixels this is 768 bytes of colour and 64 of mask, 832 in all; the directory
        // entry then gives 872 with the info header.
        const std::uint32_t imageSize = static_cast<std::uint32_t>(m_pixels.size() + maskSize);
        std::uint8_t header[6 + 16 + 40] = {};
        Put16(header + 2, 1);  // an icon
        Put16(header + 4, 1);  // one image
        std::uint8_t* entry = header + 6;
        entry[0] = static_cast<std::uint8_t>(m_width);
        entry[1] = static_cast<std::uint8_t>(m_height);
        Put16(entry + 4, 1);   // planes
        Put16(entry + 6, 24);  // bits per pixel
        Put32(entry + 8, 40 + imageSize);
        // The image data starts right after the 6-byte file header and the single 16-byte
        // directory entry.
        Put32(entry + 12, 6 + 16);
        // The image's height counts the picture and its mask.
        PutInfoHeader(header + 22, m_width, 2 * m_height, imageSize);
        // A zero mask bit means the pixel is drawn, so an all-zero mask makes the icon opaque.
        const std::vector<std::uint8_t> mask(maskSize, 0);
        m_out.Write(header, sizeof header);
        m_out.Write(m_pixels.data(), m_pixels.size());
        m_out.Write(mask.data(), mask.size());
        return !m_out.Failed();
    }

private:
    io::SafeFile& m_out;
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

// ---------------------------------------------------------------------------
// XPM: a C array of strings; the header names every colour the picture may
// hold, with one or more characters per pixel.

class XpmEncoder : public RowEncoder {
public:
    // The name is written unchanged as the C array's identifier, so it has to be a valid one for
    // the output to compile.
    XpmEncoder(io::SafeFile& out, std::string name) : m_out(out), m_name(std::move(name)) {}

    bool Begin(int width, int height, const std::vector<std::uint32_t>& colours, bool tagged) override {
        m_width = width;
        m_height = height;
        m_tagged = tagged;
        m_index.Build(colours);
        // Leaves out the string's terminating zero, which gives 92 symbols.
        const std::size_t symbols = sizeof kSymbols - 1;
        m_chars = 1;
        // Finds how many symbols a code needs: one for up to 92 colours, two for up to 92 * 92 =
        // 8464.
        for (std::size_t reach = symbols; reach < colours.size(); reach *= symbols) ++m_chars;
        m_codes.resize(colours.size() * m_chars);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            // The code is the index in base 92, lowest digit first. With two characters, colour
            // 100 has the digits 8 and 1 and becomes "$.".
            std::size_t v = i;
            for (int c = 0; c < m_chars; ++c, v /= symbols) m_codes[i * m_chars + c] = kSymbols[v % symbols];
        }
        std::string text = "/* XPM */\nstatic const char *" + m_name +
                           "[] = {\n/* columns rows colors chars-per-pixel */\n\"" + std::to_string(width) + " " +
                           std::to_string(height) + " " + std::to_string(colours.size()) + " " +
                           std::to_string(m_chars) + "\",\n";
        char rgb[16];
        for (std::size_t i = 0; i < colours.size(); ++i) {
            std::snprintf(rgb, sizeof rgb, "#%02X%02X%02X", (colours[i] >> 16) & 0xFF, (colours[i] >> 8) & 0xFF,
                          colours[i] & 0xFF);
            // Each colour line maps a code to its colour, as in "$. c #FF0000". Codes have a fixed
            // width, so colour i always starts at i * m_chars in m_codes.
            text += '"' + m_codes.substr(i * m_chars, m_chars) + " c " + rgb + "\",\n";
        }
        text += "/* pixels */\n";
        m_line.reserve(static_cast<std::size_t>(width) * m_chars + 4);
        return m_out.Write(text.data(), text.size());
    }

    bool Row(const std::uint32_t* px) override {
        m_line.assign(1, '"');
        for (int i = 0; i < m_width; ++i)
            m_line.append(m_codes, static_cast<std::size_t>(Index(px[i])) * m_chars, m_chars);
        // The row that brings m_rows up to m_height closes the array instead of adding a comma, so
        // Row must be called exactly height times.
        m_line += ++m_rows < m_height ? "\",\n" : "\"\n};\n";
        return m_out.Write(m_line.data(), m_line.size());
    }

    bool Finish() override { return !m_out.Failed(); }

private:
    // A tagged pixel gives its colour number directly as the top byte minus one; others are looked
    // up with that byte set to 0xFF, as in PngEncoder::Row.
    int Index(std::uint32_t p) { return m_tagged ? static_cast<int>(p >> 24) - 1 : m_index.Find(p | 0xFF000000u); }

    // Characters that need no escaping inside a C string.
    static constexpr char kSymbols[] =
        " .XoO+@#$%&*=-;:>,<1234567890qwertyuipasdfghjklzxcvbnmMNBVCZASDFGHJKLPIUYTREWQ!~^/()_`'][{}|";

    io::SafeFile& m_out;
    std::string m_name;
    int m_width = 0;
    int m_height = 0;
    int m_rows = 0;
    int m_chars = 1;
    bool m_tagged = false;
    ColourIndex m_index;
    std::string m_codes;
    std::string m_line;
};

}  // namespace

// The encoder keeps a reference to `out`, which must outlive it. Only XPM uses `name`, and a
// format without a case of its own is written as PNG.
std::unique_ptr<RowEncoder> MakeEncoder(render::ImageFormat format, io::SafeFile& out, const std::string& name) {
    switch (format) {
        case render::ImageFormat::kBmp: return std::make_unique<BmpEncoder>(out);
        case render::ImageFormat::kJpeg: return std::make_unique<JpegEncoder>(out);
        case render::ImageFormat::kXpm: return std::make_unique<XpmEncoder>(out, name);
        case render::ImageFormat::kIco: return std::make_unique<IcoEncoder>(out);
        default: return std::make_unique<PngEncoder>(out);
    }
}

}  // namespace image
