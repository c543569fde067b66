#include "io/MapFile.h"

#include "io/SafeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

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

// Reads to the end of the file. A stream that is not a regular file (a
// pipe, a device) is read up to `limit` bytes, so that an endless one cannot
// exhaust memory.
bool ReadAll(int fd, Bytes& out, std::size_t limit) {
    std::uint8_t chunk[65536];
    for (;;) {
        if (out.size() > limit) return false;
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.insert(out.end(), chunk, chunk + n);
    }
}

}  // namespace

DecodeResult ReadMapFile(const std::string& path, const MapDefaults& defaults) {
    DecodeResult result;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || S_ISDIR(st.st_mode)) {
        result.outcome = Outcome::kCannotOpen;
        return result;
    }
    Bytes data;
    if (S_ISREG(st.st_mode) && st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
    // Far beyond any map: 65025 cells per grid and texts of a few hundred
    // kilobytes.
    constexpr std::size_t kStreamLimit = std::size_t{256} << 20;
    const std::size_t limit = S_ISREG(st.st_mode) ? std::numeric_limits<std::size_t>::max() : kStreamLimit;
    if (!ReadAll(fd.Get(), data, limit)) {
        result.outcome = Outcome::kReadFailed;
        return result;
    }
    return Decode(data, defaults);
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
