#include "io/SafeFile.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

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
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return ok;
}

}  // namespace

SafeFile::~SafeFile() { Abort(); }

Outcome SafeFile::Open(const std::string& path) {
    Abort();
    m_failed = false;
    if (path.empty()) return Outcome::kCannotOpen;
    const std::string target = ResolveTarget(path);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return Outcome::kCannotOpen;
    // A file the user may not write stays protected, even where the
    // directory would allow replacing it.
    if (exists && ::access(target.c_str(), W_OK) != 0) return Outcome::kCannotOpen;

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
