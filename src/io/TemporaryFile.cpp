#include "io/TemporaryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

namespace io {

namespace {

constexpr char kTempAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // For /a.map the part before the slash is empty, so the root is named explicitly.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// For /maps/a.map this gives .a.map.tmp. Targets alike in their first 200 bytes share a prefix, so
// a sweep for one can also meet the other's files.
std::string TemporaryPrefix(const std::string& target) { return "." + BaseNameOf(target).substr(0, 200) + ".tmp"; }

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + kTemporaryRandomLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        // strchr also matches the alphabet's closing NUL, so a NUL in the name needs its own test.
        if (std::strchr(kTempAlphabet, name[i]) == nullptr || name[i] == '\0') return false;
    }
    return true;
}

int CreateTemporary(const std::string& target, mode_t mode, std::string& tempPath) {
    const std::string prefix = DirectoryOf(target) + "/" + TemporaryPrefix(target);
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Clock and process id only make clashes rare; O_EXCL below ensures a new file, and a taken
    // name leads to another try.
    std::mt19937_64 random(now ^ (static_cast<std::uint64_t>(::getpid()) << 40));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = prefix;
        for (std::size_t i = 0; i < kTemporaryRandomLength; ++i)
            candidate += kTempAlphabet[random() % (sizeof kTempAlphabet - 1)];
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            tempPath = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

int RemoveStaleTemporaries(const std::string& dir, const std::function<bool(const std::string& name)>& isTemporary,
                           int quietSeconds) {
    // A temporary file written to recently may belong to a write that is
    // only starting (not yet locked).
    const auto quiet = static_cast<time_t>(quietSeconds);
    DIR* listing = ::opendir(dir.c_str());
    if (listing == nullptr) return 0;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        if (isTemporary(entry->d_name)) names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    int removed = 0;
    const time_t now = ::time(nullptr);
    for (const std::string& name : names) {
        const std::string path = dir + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                           st.st_nlink == 1 && !(now - st.st_mtime < quiet && now >= st.st_mtime) &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        // Still the same file under that name?
        struct stat named {};
        if (stale && ::lstat(path.c_str(), &named) == 0 && named.st_ino == st.st_ino && named.st_dev == st.st_dev &&
            ::unlink(path.c_str()) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

bool SyncDirectory(const std::string& dir) {
    // A directory the user may write but not read cannot be opened to be
    // flushed; the rename is all that can be done there.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return ok;
}

}  // namespace io
