#include "io/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

namespace io {

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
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
        for (std::size_t i = 0; i < kTempRandomLength; ++i)
            candidate += kTempAlphabet[random() % (sizeof kTempAlphabet - 1)];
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
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                           st.st_nlink == 1 && !(now - st.st_mtime < 5 && now >= st.st_mtime) &&
                           ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        // Still the same file under that name?
        struct stat named {};
        if (stale && ::lstat(path.c_str(), &named) == 0 && named.st_ino == st.st_ino && named.st_dev == st.st_dev) {
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
    ::closedir(listing);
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

SafeFile::~SafeFile() { Abort(); }

Outcome SafeFile::Open(const std::string& path) {
    Abort();
    m_failed = false;
    if (path.empty()) return Outcome::kCannotOpen;
    const std::string target = ResolveTarget(path);

    struct stat old {};
    bool exists = false;
    const Outcome refused = CheckTarget(target, old, exists);
    if (refused != Outcome::kSuccess) return refused;

    RemoveStaleTemporaries(target);

    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    if (fd < 0) return Outcome::kCannotOpen;
    m_fd = fd;
    m_temp = tempPath;
    m_target = target;

    if (exists) {
        // Owner and group first: changing them may clear the set-id bits,
        // which the mode then restores. A user may not be allowed to give
        // the file away; the new file then stays theirs.
        if (::fchown(m_fd, old.st_uid, old.st_gid) != 0) {
            (void)!::fchown(m_fd, static_cast<uid_t>(-1), old.st_gid);
        }
        if (::fchmod(m_fd, old.st_mode & 07777) != 0) m_failed = true;
    }
    m_buffer.reserve(kBufferSize);
    return Outcome::kSuccess;
}

bool SafeFile::Flush() {
    if (m_failed || m_fd < 0) return false;
    if (!m_buffer.empty() && !WriteAll(m_fd, m_buffer.data(), m_buffer.size())) m_failed = true;
    m_buffer.clear();
    return !m_failed;
}

bool SafeFile::Write(const void* data, std::size_t size) {
    if (m_failed || m_fd < 0) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (m_buffer.size() + size > kBufferSize && !Flush()) return false;
    if (size >= kBufferSize) {
        if (!WriteAll(m_fd, bytes, size)) m_failed = true;
        return !m_failed;
    }
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    return true;
}

Outcome SafeFile::Commit() {
    if (m_fd < 0) return Outcome::kWriteFailed;
    if (!Flush() || ::fsync(m_fd) != 0) {
        Abort();
        return Outcome::kWriteFailed;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 || ::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
        return Outcome::kWriteFailed;
    }
    m_temp.clear();
    // The new contents are in place; if the directory cannot be flushed a
    // crash could still bring back the old entry, so that is reported.
    if (!SyncDirectory(DirectoryOf(m_target))) return Outcome::kWriteFailed;
    return Outcome::kSuccess;
}

void SafeFile::Abort() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
    m_buffer.clear();
}

}  // namespace io
