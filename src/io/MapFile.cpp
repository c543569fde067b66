#include "io/MapFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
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

constexpr char kTempAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTempRandomLength = 8;

// Temporary files beside the target are named "." + the target's name
// (shortened so that the whole stays within the file system's limit) +
// ".tmp" + 8 random letters or digits.
std::string TemporaryPrefix(const std::string& target) { return "." + BaseNameOf(target).substr(0, 200) + ".tmp"; }

// Creates a new file beside the target with a name nobody else uses and
// locks it for as long as the save runs, so that a later save can tell a
// temporary file of a save that was killed from one still being written.
// Its mode is 0666 less the umask, as a newly created target would get.
int CreateTemporary(const std::string& target, std::string& tempPath) {
    const std::string prefix = DirectoryOf(target) + "/" + TemporaryPrefix(target);
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937_64 random(now ^ (static_cast<std::uint64_t>(::getpid()) << 40));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = prefix;
        for (std::size_t i = 0; i < kTempRandomLength; ++i) candidate += kTempAlphabet[random() % (sizeof kTempAlphabet - 1)];
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            tempPath = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

bool IsTemporaryNameOf(const std::string& entry, const std::string& prefix) {
    if (entry.size() != prefix.size() + kTempRandomLength || entry.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
        if (std::strchr(kTempAlphabet, entry[i]) == nullptr || entry[i] == '\0') return false;
    }
    return true;
}

// Removes the temporary files that earlier saves of the same target left
// behind when they were killed: the user's own regular files of exactly the
// temporary name pattern that no running save holds locked and that were
// not written to in the last few seconds (a save in another process locks
// its file right after creating it).
void RemoveStaleTemporaries(const std::string& target) {
    const std::string dir = DirectoryOf(target);
    const std::string prefix = TemporaryPrefix(target);
    DIR* listing = ::opendir(dir.c_str());
    if (listing == nullptr) return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryNameOf(name, prefix)) continue;
        const std::string path = dir + "/" + name;
        Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) continue;
        if (now - st.st_mtime < 5 && now >= st.st_mtime) continue;
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        // Still the same file under that name?
        struct stat named {};
        if (::lstat(path.c_str(), &named) == 0 && named.st_ino == st.st_ino && named.st_dev == st.st_dev) {
            ::unlink(path.c_str());
        }
    }
    ::closedir(listing);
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

DecodeResult ReadMapFile(const std::string& path) {
    DecodeResult result;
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
    if (type == Element::kTypeUnknown) return Decode(data);
    auto tooLarge = [&] {
        DecodeResult r;
        r.outcome = Outcome::kDamaged;
        r.damage = Damage::kTooLarge;
        r.maptype = type;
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
    return Decode(data);
}

namespace {

// The refusals of a save that can be known before anything is written.
Outcome CheckTarget(const std::string& target, struct stat& old, bool& exists) {
    exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return Outcome::kCannotOpen;
    // A file the user may not write stays protected, even where the
    // directory would allow replacing it.
    if (exists && ::access(target.c_str(), W_OK) != 0) return Outcome::kCannotOpen;
    // Replacing a file that has other names would leave them with the old
    // contents and this name with the new: the save is refused instead.
    if (exists && old.st_nlink > 1) return Outcome::kHardLinked;
    return Outcome::kSuccess;
}

}  // namespace

Outcome CheckWriteTarget(const std::string& path) {
    if (path.empty()) return Outcome::kCannotOpen;
    const std::string target = ResolveTarget(path);
    struct stat old {};
    bool exists = false;
    const Outcome outcome = CheckTarget(target, old, exists);
    if (outcome != Outcome::kSuccess) return outcome;
    // The temporary file is created in the target's directory.
    if (::access(DirectoryOf(target).c_str(), W_OK | X_OK) != 0) return Outcome::kCannotOpen;
    return Outcome::kSuccess;
}

Outcome WriteFileSafely(const std::string& path, const Bytes& bytes) {
    if (path.empty()) return Outcome::kCannotOpen;
    const std::string target = ResolveTarget(path);

    struct stat old {};
    bool exists = false;
    const Outcome refused = CheckTarget(target, old, exists);
    if (refused != Outcome::kSuccess) return refused;

    RemoveStaleTemporaries(target);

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
