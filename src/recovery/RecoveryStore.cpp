#include "recovery/RecoveryStore.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/StateFolder.h"

namespace recovery {

namespace {

constexpr char kLockSuffix[] = ".lock";
constexpr char kCopySuffix[] = ".bdsrecover";

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Stem(const std::string& lockName) { return lockName.substr(0, lockName.size() - (sizeof kLockSuffix - 1)); }

bool ReadWhole(const std::string& path, io::Bytes& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        out.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (ok && done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ok = false;
            else done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

std::string DefaultDirectory() {
    const std::string state = io::StateDirectory();
    return state.empty() ? state : state + "/recovery";
}

Slot::Slot(std::string lockPath, std::string copyPath, int fd)
    : m_lockPath(std::move(lockPath)), m_copyPath(std::move(copyPath)), m_fd(fd) {}

std::unique_ptr<Slot> Slot::Open(const std::string& dir) {
    if (!io::MakeDirectories(dir)) return nullptr;
    const auto seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                      (static_cast<std::uint64_t>(::getpid()) << 32);
    std::mt19937_64 random(seed);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string stem = dir + "/editor-" + std::to_string(::getpid()) + "-" + std::to_string(random() % 1000000000);
        const std::string lockPath = stem + kLockSuffix;
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            ::unlink(lockPath.c_str());
            return nullptr;
        }
        return std::unique_ptr<Slot>(new Slot(lockPath, stem + kCopySuffix, fd));
    }
    return nullptr;
}

Slot::~Slot() {
    ::unlink(m_lockPath.c_str());
    ::close(m_fd);
}

bool Slot::RemoveCopy() const { return ::unlink(m_copyPath.c_str()) == 0 || errno == ENOENT; }

Orphan::Orphan(std::string dir, std::string lockPath, std::string copyPath, int fd)
    : m_dir(std::move(dir)), m_lockPath(std::move(lockPath)), m_copyPath(std::move(copyPath)), m_fd(fd) {}

Orphan::Orphan(Orphan&& other) noexcept
    : m_dir(std::move(other.m_dir)), m_lockPath(std::move(other.m_lockPath)),
      m_copyPath(std::move(other.m_copyPath)), m_fd(other.m_fd) {
    other.m_fd = -1;
}

Orphan& Orphan::operator=(Orphan&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_dir = std::move(other.m_dir);
        m_lockPath = std::move(other.m_lockPath);
        m_copyPath = std::move(other.m_copyPath);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

Orphan::~Orphan() {
    if (m_fd >= 0) ::close(m_fd);
}

DecodedRecovery Orphan::Read() const {
    io::Bytes data;
    if (!ReadWhole(m_copyPath, data)) {
        DecodedRecovery r;
        r.error = ReadError::kDamaged;
        return r;
    }
    return DecodeRecovery(data);
}

bool Orphan::Remove() {
    const bool removed = ::unlink(m_copyPath.c_str()) == 0 || errno == ENOENT;
    // The lock file goes while it is still locked, so nobody else takes it
    // for a live editor's.
    if (!m_lockPath.empty()) ::unlink(m_lockPath.c_str());
    return removed;
}

std::string Orphan::SetAside() {
    const std::string damaged = m_dir + "/damaged";
    std::string target;
    if (io::MakeDirectories(damaged)) {
        const std::size_t slash = m_copyPath.find_last_of('/');
        target = damaged + "/" + m_copyPath.substr(slash + 1);
        if (::rename(m_copyPath.c_str(), target.c_str()) != 0) target.clear();
    }
    Remove();
    return target;
}

std::vector<Orphan> FindOrphans(const std::string& dir) {
    std::vector<Orphan> found;
    DIR* listing = ::opendir(dir.c_str());
    if (listing == nullptr) return found;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
    ::closedir(listing);

    std::vector<std::pair<std::int64_t, Orphan>> withTimes;
    for (const std::string& name : names) {
        if (!EndsWith(name, kCopySuffix)) continue;
        const std::string stem = dir + "/" + name.substr(0, name.size() - (sizeof kCopySuffix - 1));
        const std::string copyPath = dir + "/" + name;
        const std::string lockPath = stem + kLockSuffix;
        struct stat st {};
        if (::lstat(copyPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A copy without a lock file has no owner; one is made and locked so
        // that two editors starting together do not both offer it.
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);  // a running editor's
            continue;
        }
        // The owner may have removed its copy in the meantime.
        if (::lstat(copyPath.c_str(), &st) != 0) {
            ::unlink(lockPath.c_str());
            ::close(fd);
            continue;
        }
        withTimes.emplace_back(static_cast<std::int64_t>(st.st_mtime), Orphan(dir, lockPath, copyPath, fd));
    }
    // Lock files whose copy is gone and that nobody holds are leftovers.
    for (const std::string& name : names) {
        if (!EndsWith(name, kLockSuffix)) continue;
        const std::string stem = dir + "/" + Stem(name);
        struct stat st {};
        if (::lstat((stem + kCopySuffix).c_str(), &st) == 0) continue;
        // A lock file just made by an editor that is starting: not yet locked.
        if (::lstat((dir + "/" + name).c_str(), &st) != 0 || ::time(nullptr) - st.st_mtime < 60) continue;
        const int fd = ::open((dir + "/" + name).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink((dir + "/" + name).c_str());
        ::close(fd);
    }
    std::stable_sort(withTimes.begin(), withTimes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& entry : withTimes) found.push_back(std::move(entry.second));
    return found;
}

}  // namespace recovery
