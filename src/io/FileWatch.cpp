#include "io/FileWatch.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "io/InputFile.h"
#include "io/StateFolder.h"

namespace io {

namespace {

// Changes closer than this to the stamp may share the file's time with it
// (file systems keep times in steps of up to two seconds).
constexpr std::int64_t kUntrustedNs = std::int64_t{3} * 1000 * 1000 * 1000;

std::int64_t Nanoseconds(const struct timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000 * 1000 * 1000 + t.tv_nsec;
}

bool StatRegular(const std::string& path, struct stat& st) {
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// FNV-1a: the sum of nothing, and `sum` carried on over `size` more bytes.
constexpr std::uint64_t kFnvStart = 1469598103934665603ull;

std::uint64_t Fnv(std::uint64_t sum, const unsigned char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) sum = (sum ^ data[i]) * 1099511628211ull;
    return sum;
}

// The sum of the file's bytes; false when it cannot be read through.
bool Checksum(const std::string& path, std::uint64_t& sum) {
    InputFile file;
    if (!file.Open(path)) return false;
    sum = kFnvStart;
    unsigned char buffer[1 << 16];
    for (;;) {
        const long long got = file.Read(buffer, sizeof buffer);
        if (got < 0) return false;
        if (got == 0) return true;
        sum = Fnv(sum, buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

FileStamp StampFile(const std::string& path) {
    FileStamp stamp;
    struct stat st {};
    if (!StatRegular(path, st)) return stamp;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modifiedNs = Nanoseconds(st.st_mtim);
    stamp.takenNs = Nanoseconds(now);
    stamp.known = Checksum(path, stamp.checksum);
    return stamp;
}

FileChange CompareStamp(const FileStamp& stamp, const std::string& path) {
    if (!stamp.known) return FileChange::kSame;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileChange::kGone : FileChange::kChanged;
    if (!S_ISREG(st.st_mode)) return FileChange::kGone;
    if (st.st_dev != stamp.device || st.st_ino != stamp.inode || static_cast<std::uint64_t>(st.st_size) != stamp.size ||
        Nanoseconds(st.st_mtim) != stamp.modifiedNs)
        return FileChange::kChanged;
    if (stamp.takenNs - stamp.modifiedNs >= kUntrustedNs) return FileChange::kSame;
    std::uint64_t sum = 0;
    if (!Checksum(path, sum)) return FileChange::kChanged;
    return sum == stamp.checksum ? FileChange::kSame : FileChange::kChanged;
}

std::string OpenMapLockFolder() { return StateFile("open-maps"); }

std::unique_ptr<OpenMapLock> OpenMapLock::Take(const std::string& folder, const std::string& mapPath,
                                               bool* othersHaveIt) {
    if (othersHaveIt) *othersHaveIt = false;
    struct stat map {};
    if (folder.empty() || !StatRegular(mapPath, map) || !MakeDirectories(folder)) return nullptr;
    char* resolved = ::realpath(mapPath.c_str(), nullptr);
    if (resolved == nullptr) return nullptr;
    const std::uint64_t key = Fnv(kFnvStart, reinterpret_cast<const unsigned char*>(resolved), std::strlen(resolved));
    std::free(resolved);
    char name[32];
    std::snprintf(name, sizeof name, "/%016llx.lock", static_cast<unsigned long long>(key));
    const std::string path = folder + name;
    // A lock file is only ever opened, never followed through a link.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) return nullptr;
    struct stat lock {};
    if (::fstat(fd, &lock) != 0 || !S_ISREG(lock.st_mode) || lock.st_uid != ::geteuid()) {
        ::close(fd);
        return nullptr;
    }
    // Alone when nobody else holds it at all; then it is held shared like
    // everyone else's, so that the next editor finds it taken.
    const bool alone = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    if (othersHaveIt) *othersHaveIt = !alone;
    return std::unique_ptr<OpenMapLock>(new OpenMapLock(path, fd));
}

OpenMapLock::~OpenMapLock() {
    // The last holder removes the file; one who is not the last leaves it.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) ::unlink(m_path.c_str());
    ::close(m_fd);
}

bool MapFileWatch::Follow(const std::string& path, const std::string& lockFolder) {
    bool others = false;
    if (path != m_path) {
        m_lock.reset();
        m_lock = OpenMapLock::Take(lockFolder, path, &others);
        m_path = path;
    }
    m_stamp = StampFile(path);
    m_announced = FileStamp();
    return others;
}

void MapFileWatch::Forget() {
    m_lock.reset();
    m_path.clear();
    m_stamp = FileStamp();
    m_announced = FileStamp();
}

}  // namespace io
