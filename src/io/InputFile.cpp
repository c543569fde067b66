#include "io/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace io {

std::string OpenFailureReason(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode)) return "not a regular file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return "";
}

bool InputFile::Open(const std::string& path, Kinds kinds, Links links) {
    Close();
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (links == Links::kRefuse) flags |= O_NOFOLLOW;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    struct stat st {};
    // Checking the open descriptor rather than the path means the file checked is the file read,
    // even if the path is replaced meanwhile.
    const bool allowed =
        ::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || (kinds == Kinds::kRegularOrDevice && S_ISCHR(st.st_mode)));
    if (!allowed) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_regular = S_ISREG(st.st_mode);
    m_size = m_regular ? static_cast<std::uint64_t>(st.st_size) : 0;
    m_owner = static_cast<unsigned>(st.st_uid);
    return true;
}

bool InputFile::ReadUpTo(Bytes& out, std::size_t limit) {
    std::uint8_t chunk[65536];
    while (out.size() < limit) {
        // Bytes already in `out` count towards `limit`: holding 10 with a limit of 70000, full
        // reads ask for 65536, then 4454.
        const long long n = Read(chunk, std::min(sizeof chunk, limit - out.size()));
        if (n < 0) return false;
        if (n == 0) return true;
        out.insert(out.end(), chunk, chunk + n);
    }
    return true;
}

long long InputFile::Read(void* buffer, std::size_t size) {
    if (m_fd < 0) return -1;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, size);
        if (n >= 0) return n;
        if (errno != EINTR) return -1;
    }
}

bool InputFile::ReadAt(void* buffer, std::size_t size, std::uint64_t offset) {
    if (m_fd < 0) return false;
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (size > 0) {
        const ssize_t n = ::pread(m_fd, out, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        // A return of 0 means the file ended early; `buffer` may then be partly filled.
        if (n <= 0) return false;
        out += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

void InputFile::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_regular = false;
    m_size = 0;
}

}  // namespace io
