#include "io/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "io/TemporaryFile.h"

namespace io {

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

std::atomic<TemporaryListener> g_listener{nullptr};

// Why the last write of this thread failed, in the system's words.
thread_local std::string t_failure;

void Because(const std::string& reason) { t_failure = reason; }
void BecauseOf(int error) { t_failure = std::strerror(error); }

void Tell(TemporaryEvent event, const char* temporary = nullptr) {
    if (const TemporaryListener listener = g_listener.load()) listener(event, temporary);
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The process's file mode creation mask, read without changing it (setting
// and restoring it would race with files created on other threads).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "Umask:") == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

std::string Join(const std::string& dir, const std::string& name) { return dir == "/" ? "/" + name : dir + "/" + name; }

// Whether a symbolic link may be followed: in a folder that other users may
// write (everybody or its group, with the sticky bit as /tmp or without),
// only the user's own links and those of the folder's owner are, so that
// another user cannot plant a link there that redirects a save to a file of
// this user's.
bool MayFollow(const std::string& folder, const struct stat& link) {
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) return false;
    const bool shared = (dir.st_mode & (S_IWOTH | S_IWGRP)) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

constexpr int kMaxLinks = 40;  // as the system follows at most

// The file a save of `path` replaces. Symbolic links are followed one name
// at a time, as the system would, so that the file they name is the one
// replaced; a dangling link at the end is replaced itself. kUntrustedLink
// when a link on the way may not be followed (see MayFollow), kCannotOpen
// for a circle of links. A path without links is returned unchanged.
Outcome ResolveTarget(const std::string& path, std::string& resolved) {
    resolved = path;
    // The names still to walk, the next one last.
    std::vector<std::string> pending;
    auto push = [&pending](const std::string& text) {
        std::vector<std::string> names;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t slash = std::min(text.find('/', start), text.size());
            if (slash > start) names.push_back(text.substr(start, slash - start));
            start = slash + 1;
        }
        pending.insert(pending.end(), names.rbegin(), names.rend());
    };
    push(path);
    // The folder reached so far, with no link in it.
    std::string current = path[0] == '/' ? "/" : ".";
    std::string danglingLink;  // the last name of `path` when it is a link
    int links = 0;
    while (!pending.empty()) {
        const std::string name = pending.back();
        pending.pop_back();
        if (name == ".") continue;
        const std::string next = Join(current, name);
        struct stat st {};
        if (::lstat(next.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            current = next;
            continue;
        }
        if (++links > kMaxLinks) {
            BecauseOf(ELOOP);
            return Outcome::kCannotOpen;
        }
        if (!MayFollow(current, st)) return Outcome::kUntrustedLink;
        std::vector<char> text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(next.c_str(), text.data(), text.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= text.size()) {
            BecauseOf(n < 0 ? errno : EINVAL);
            return Outcome::kCannotOpen;
        }
        const std::string target(text.data(), static_cast<std::size_t>(n));
        if (pending.empty() && danglingLink.empty()) danglingLink = next;
        if (target[0] == '/') current = "/";
        push(target);
    }
    if (links == 0) return Outcome::kSuccess;
    struct stat st {};
    resolved = (::lstat(current.c_str(), &st) != 0 && !danglingLink.empty()) ? danglingLink : current;
    return Outcome::kSuccess;
}

// The refusals of a save that can be known before anything is written.
Outcome CheckTarget(const std::string& target, struct stat& old, bool& exists) {
    exists = ::stat(target.c_str(), &old) == 0;
    // A path through something that is no folder is told as such.
    if (!exists && errno == ENOTDIR) {
        BecauseOf(ENOTDIR);
        return Outcome::kCannotOpen;
    }
    if (exists && S_ISDIR(old.st_mode)) {
        BecauseOf(EISDIR);
        return Outcome::kCannotOpen;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        Because(S_ISFIFO(old.st_mode) ? "a named pipe (FIFO), not a regular file" : "not a regular file");
        return Outcome::kCannotOpen;
    }
    // A file the user may not write stays protected, even where the
    // directory would allow replacing it.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        BecauseOf(errno);
        return Outcome::kCannotOpen;
    }
    // Replacing a file that has other names would leave them with the old
    // contents and this name with the new: the save is refused instead.
    if (exists && old.st_nlink > 1) return Outcome::kHardLinked;
    return Outcome::kSuccess;
}

// A minute without a write: no save that is still running pauses that long
// before it locks its temporary file.
constexpr int kStaleSaveSeconds = 60;

int SweepTemporariesOf(const std::string& target) {
    const std::string prefix = TemporaryPrefix(target);
    return RemoveStaleTemporaries(
        DirectoryOf(target), [&prefix](const std::string& name) { return IsTemporaryName(name, prefix); },
        kStaleSaveSeconds);
}

}  // namespace

int RemoveStaleSaveTemporaries(const std::string& path) {
    if (path.empty()) return 0;
    std::string target;
    if (ResolveTarget(path, target) != Outcome::kSuccess) return 0;
    return SweepTemporariesOf(target);
}

void SetTemporaryListener(TemporaryListener listener) { g_listener.store(listener); }

const std::string& LastWriteFailure() { return t_failure; }

Outcome CheckWriteTarget(const std::string& path) {
    t_failure.clear();
    if (path.empty()) return Outcome::kCannotOpen;
    std::string target;
    const Outcome followed = ResolveTarget(path, target);
    if (followed != Outcome::kSuccess) return followed;
    struct stat old {};
    bool exists = false;
    const Outcome outcome = CheckTarget(target, old, exists);
    if (outcome != Outcome::kSuccess) return outcome;
    // The temporary file is created in the target's directory.
    if (::access(DirectoryOf(target).c_str(), W_OK | X_OK) != 0) {
        BecauseOf(errno);
        return Outcome::kCannotOpen;
    }
    return Outcome::kSuccess;
}

SafeFile::~SafeFile() { Abort(); }

Outcome SafeFile::Open(const std::string& path) {
    Abort();
    m_failed = false;
    t_failure.clear();
    if (path.empty()) return Outcome::kCannotOpen;
    std::string target;
    const Outcome followed = ResolveTarget(path, target);
    if (followed != Outcome::kSuccess) return followed;

    struct stat old {};
    bool exists = false;
    const Outcome refused = CheckTarget(target, old, exists);
    if (refused != Outcome::kSuccess) return refused;

    // Temporary files of earlier saves of this target that were killed.
    SweepTemporariesOf(target);

    std::string tempPath;
    Tell(TemporaryEvent::kCreating);
    // Only the user may read what is written until it is complete; the file
    // gets its final mode just before it replaces the target.
    const int fd = CreateTemporary(target, 0600, tempPath);
    if (fd < 0) {
        BecauseOf(errno);
        Tell(TemporaryEvent::kCreated);
        return Outcome::kCannotOpen;
    }
    m_fd = fd;
    m_temp = tempPath;
    m_target = target;
    Tell(TemporaryEvent::kCreated, m_temp.c_str());

    if (exists) {
        // Owner and group first: changing them may clear the set-id bits,
        // which the mode then restores. A user may not be allowed to give
        // the file away; the new file then stays theirs.
        if (::fchown(m_fd, old.st_uid, old.st_gid) != 0) {
            (void)!::fchown(m_fd, static_cast<uid_t>(-1), old.st_gid);
        }
        m_mode = old.st_mode & 07777;
    } else {
        // Mode 0666 less the umask, as a newly created target would get.
        m_mode = 0666 & ~CurrentUmask();
    }
    m_buffer.reserve(kBufferSize);
    return Outcome::kSuccess;
}

bool SafeFile::Flush() {
    if (m_failed || m_fd < 0) return false;
    if (!m_buffer.empty() && !WriteAll(m_fd, m_buffer.data(), m_buffer.size())) {
        BecauseOf(errno);
        m_failed = true;
    }
    m_buffer.clear();
    return !m_failed;
}

bool SafeFile::Write(const void* data, std::size_t size) {
    if (m_failed || m_fd < 0) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (m_buffer.size() + size > kBufferSize && !Flush()) return false;
    if (size >= kBufferSize) {
        if (!WriteAll(m_fd, bytes, size)) {
            BecauseOf(errno);
            m_failed = true;
        }
        return !m_failed;
    }
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    return true;
}

Outcome SafeFile::Commit() {
    if (m_fd < 0) return Outcome::kWriteFailed;
    // The final mode only now that the data are written: a change of owner
    // at the start may have cleared set-id bits, which this restores.
    if (!Flush() || ::fchmod(m_fd, m_mode) != 0 || ::fsync(m_fd) != 0) {
        if (t_failure.empty()) BecauseOf(errno);
        Abort();
        return Outcome::kWriteFailed;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 || ::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        BecauseOf(errno);
        ::unlink(m_temp.c_str());
        Tell(TemporaryEvent::kGone, m_temp.c_str());
        m_temp.clear();
        return Outcome::kWriteFailed;
    }
    Tell(TemporaryEvent::kGone, m_temp.c_str());
    m_temp.clear();
    // The new contents are in place; if the directory cannot be flushed a
    // crash could still bring back the old entry, so that is reported.
    if (!SyncDirectory(DirectoryOf(m_target))) {
        BecauseOf(errno);
        return Outcome::kWriteFailed;
    }
    return Outcome::kSuccess;
}

void SafeFile::Abort() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        Tell(TemporaryEvent::kGone, m_temp.c_str());
        m_temp.clear();
    }
    m_buffer.clear();
}

}  // namespace io
