#include "io/MapFile.h"

#include "io/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>

namespace io {

namespace {

// Closes a descriptor on every path.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Reset(); }
    int Get() const { return m_fd; }
    // Closes now and reports whether the close succeeded.
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    void Reset() { Close(); }

private:
    int m_fd;
};

// Reads until `out` holds `limit` bytes or the data ends. False when the
// system fails (for a device opened without blocking, also when it has
// nothing to give at once).
bool ReadUpTo(int fd, Bytes& out, std::size_t limit) {
    std::uint8_t chunk[65536];
    while (out.size() < limit) {
        const std::size_t want = std::min(sizeof chunk, limit - out.size());
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.insert(out.end(), chunk, chunk + n);
    }
    return true;
}

}  // namespace

namespace {

// Reads a map file for `decode` (a function of the bytes giving a
// DecodeResult or a SummaryResult), with the checks ReadMapFile describes.
template <class Result, class DecodeBytes>
Result ReadWith(const std::string& path, DecodeBytes decode) {
    Result result;
    // Opening without blocking: a FIFO without a writer must not hang the
    // program. Only regular files and character devices are read; a device
    // is read up to the size bound, never to its end.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
        result.outcome = Outcome::kCannotOpen;
        return result;
    }
    // The header decides first: a file that is no map is refused after ten
    // bytes, whatever its size.
    Bytes data;
    if (!ReadUpTo(fd.Get(), data, 10)) {
        result.outcome = Outcome::kReadFailed;
        return result;
    }
    const int type = IdentifyHeader(data.data(), data.size());
    if (type == kMapTypeUnknown) return decode(data);
    auto tooLarge = [&] {
        Result r;
        r.outcome = Outcome::kDamaged;
        r.damage = Damage::kTooLarge;
        r.maptype = static_cast<MapType>(type);
        return r;
    };
    if (S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > kMaxMapFileSize) return tooLarge();
    if (S_ISREG(st.st_mode)) data.reserve(static_cast<std::size_t>(st.st_size));
    // One byte beyond the bound tells a file that grew while it was read.
    if (!ReadUpTo(fd.Get(), data, kMaxMapFileSize + 1)) {
        result.outcome = Outcome::kReadFailed;
        return result;
    }
    if (data.size() > kMaxMapFileSize) return tooLarge();
    return decode(data);
}

}  // namespace

DecodeResult ReadMapFile(const std::string& path, const MapDefaults& defaults) {
    return ReadWith<DecodeResult>(path, [&defaults](const Bytes& data) { return Decode(data, defaults); });
}

namespace {

// Reads exactly `size` bytes at `offset`; false on a failure or a file
// that ended sooner.
bool ReadAt(int fd, std::uint8_t* out, std::size_t size, std::size_t offset) {
    while (size > 0) {
        const ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::size_t>(n);
    }
    return true;
}

// The summary of a sound regular file, reading its header block and its
// texts and skipping the grids between them (most of a map's bytes). False
// for anything else, which the whole reading then handles.
bool ReadSummarySkippingGrids(const std::string& path, const MapDefaults& defaults, SummaryResult& result) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (static_cast<std::uint64_t>(st.st_size) > kMaxMapFileSize) return false;
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    std::uint8_t head[kHeaderBlockBytes];
    const std::size_t headSize = std::min(size, sizeof head);
    if (!ReadAt(fd.Get(), head, headSize, 0)) return false;
    const std::size_t textsStart = TextsStart(head, headSize);
    if (textsStart == 0 || textsStart > size) return false;
    // The grids' part of the buffer is never written nor read, so its
    // memory is never touched.
    std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[size]);
    std::copy(head, head + headSize, data.get());
    if (!ReadAt(fd.Get(), data.get() + textsStart, size - textsStart, textsStart)) return false;
    result = DecodeSummary(data.get(), size, defaults);
    return true;
}

}  // namespace

SummaryResult ReadMapSummary(const std::string& path, const MapDefaults& defaults) {
    SummaryResult result;
    if (ReadSummarySkippingGrids(path, defaults, result)) return result;
    return ReadWith<SummaryResult>(
        path, [&defaults](const Bytes& data) { return DecodeSummary(data.data(), data.size(), defaults); });
}

Outcome WriteFileSafely(const std::string& path, const Bytes& bytes) {
    SafeFile file;
    const Outcome opened = file.Open(path);
    if (opened != Outcome::kSuccess) return opened;
    if (!bytes.empty()) file.Write(bytes.data(), bytes.size());
    return file.Commit();
}

Outcome SaveMapFile(const Map& map, const std::string& path, SaveConfirmations confirmed) {
    const EncodeResult encoded = Encode(map, MaptypeFromFileName(path), confirmed);
    if (encoded.outcome != Outcome::kSuccess) return encoded.outcome;
    return WriteFileSafely(path, encoded.bytes);
}

}  // namespace io
