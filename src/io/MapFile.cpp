#include "io/MapFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <chrono>
#include <random>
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

bool WriteAll(int fd, const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A symbolic link is followed so that the file it names is the one replaced,
// as writing through the link would; a dangling link is replaced itself.
std::string ResolveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// Creates a new file beside the target with a name nobody else uses. Its
// mode is 0666 less the umask, as a newly created target would get.
int CreateTemporary(const std::string& target, std::string& tempPath) {
    // Shortened so that the name stays within the file system's limit.
    const std::string prefix = DirectoryOf(target) + "/." + BaseNameOf(target).substr(0, 200) + ".tmp";
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937_64 random(now ^ (static_cast<std::uint64_t>(::getpid()) << 40));
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = prefix;
        for (int i = 0; i < 8; ++i) candidate += kAlphabet[random() % (sizeof kAlphabet - 1)];
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            tempPath = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool SyncDirectory(const std::string& dir) {
    // A directory the user may write but not read cannot be opened to be
    // flushed; the rename is all that can be done there.
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) return true;
    if (::fsync(fd.Get()) != 0 && errno != EINVAL && errno != EROFS) return false;
    return true;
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
    if (path.empty()) return Outcome::kCannotOpen;
    const std::string target = ResolveTarget(path);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return Outcome::kCannotOpen;
    // A file the user may not write stays protected, even where the
    // directory would allow replacing it.
    if (exists && ::access(target.c_str(), W_OK) != 0) return Outcome::kCannotOpen;

    std::string tempPath;
    Fd fd(CreateTemporary(target, tempPath));
    if (fd.Get() < 0) return Outcome::kCannotOpen;

    auto fail = [&](Outcome outcome) {
        fd.Close();
        ::unlink(tempPath.c_str());
        return outcome;
    };

    if (exists) {
        // Owner and group first: changing them may clear the set-id bits,
        // which the mode then restores. A user may not be allowed to give
        // the file away; the new file then stays theirs.
        if (::fchown(fd.Get(), old.st_uid, old.st_gid) != 0) {
            (void)!::fchown(fd.Get(), static_cast<uid_t>(-1), old.st_gid);
        }
        if (::fchmod(fd.Get(), old.st_mode & 07777) != 0) return fail(Outcome::kWriteFailed);
    }
    if (!WriteAll(fd.Get(), bytes)) return fail(Outcome::kWriteFailed);
    if (::fsync(fd.Get()) != 0) return fail(Outcome::kWriteFailed);
    if (!fd.Close()) {
        ::unlink(tempPath.c_str());
        return Outcome::kWriteFailed;
    }
    if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        return Outcome::kWriteFailed;
    }
    // The new contents are in place; if the directory cannot be flushed a
    // crash could still bring back the old entry, so that is reported and
    // the document stays marked as not saved.
    if (!SyncDirectory(DirectoryOf(target))) return Outcome::kWriteFailed;
    return Outcome::kSuccess;
}

Outcome SaveMapFile(const Map& map, const std::string& path, SaveConfirmations confirmed) {
    const EncodeResult encoded = Encode(map, MaptypeFromFileName(path), confirmed);
    if (encoded.outcome != Outcome::kSuccess) return encoded.outcome;
    return WriteFileSafely(path, encoded.bytes);
}

}  // namespace io
