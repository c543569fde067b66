#include "recovery/RecoveryStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <random>
#include <stdexcept>

#include "io/InputFile.h"
#include "io/StateFolder.h"
#include "io/TemporaryFile.h"
#include "model/Translatable.h"

namespace recovery {

namespace {

constexpr char kLockSuffix[] = ".lock";
constexpr char kCopySuffix[] = ".bdsrecover";

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The name must end in kLockSuffix. sizeof counts the closing zero, hence the - 1:
// "editor-7-42.lock" has 16 characters, 5 go, and "editor-7-42" is left.
std::string Stem(const std::string& lockName) { return lockName.substr(0, lockName.size() - (sizeof kLockSuffix - 1)); }

// The process id goes into the upper half of the seed, so two editors reading the same clock tick
// still draw different numbers. A clash is only made unlikely here; O_EXCL in Slot::Open is what
// rules it out.
std::mt19937_64 Random() {
    const auto seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                      (static_cast<std::uint64_t>(::getpid()) << 32);
    return std::mt19937_64(seed);
}

// The temporary file of a copy being written: "." + the copy's name +
// ".tmp" + its random part (io/TemporaryFile.h).
bool IsCopyTemporary(const std::string& name) {
    // Must come first: a shorter name would make the subtraction below wrap around, and an equally
    // long one would leave no prefix[0] to look at.
    if (name.size() <= io::kTemporaryRandomLength) return false;
    const std::string prefix = name.substr(0, name.size() - io::kTemporaryRandomLength);
    return prefix[0] == '.' && EndsWith(prefix, std::string(kCopySuffix) + ".tmp") && io::IsTemporaryName(name, prefix);
}

// Closes a descriptor on every path.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // A copy would close the same number twice, and by the second time it could belong to another
    // file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    // Gives the descriptor up without closing it, so that WriteCopy can close it itself and see
    // the result.
    int Release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// A copy being read, as the decoder's source.
class FileSource : public Source {
public:
    explicit FileSource(io::InputFile& file) : m_file(file) {}
    long long Read(std::uint8_t* buffer, std::size_t size) override { return m_file.Read(buffer, size); }

private:
    io::InputFile& m_file;
};

// The decoder's output straight into the temporary file; the first failure
// ends the encoding with its errno.
struct WriteFailure {
    int error;
};

class FileSink : public Sink {
public:
    explicit FileSink(int fd) : m_fd(fd) {}
    void Write(const std::uint8_t* data, std::size_t size) override {
        // write may take only part of the data: of 100 bytes with 60 taken, the next round offers
        // the remaining 40.
        while (size > 0) {
            const ssize_t n = ::write(m_fd, data, size);
            if (n < 0 && errno == EINTR) continue;
            // A write that takes nothing would repeat forever, so it counts as a full disk.
            if (n <= 0) throw WriteFailure{n == 0 ? ENOSPC : errno};
            data += n;
            size -= static_cast<std::size_t>(n);
        }
    }

private:
    int m_fd;
};

}  // namespace

std::string DefaultDirectory() { return io::StateFile("recovery"); }

FolderProblem ProblemFromErrno(int error) {
    switch (error) {
        case 0: return FolderProblem::kNone;
        case ENOENT: return FolderProblem::kNoFolder;
        case ENOTDIR:
        case EEXIST:
        case ELOOP: return FolderProblem::kNotAFolder;
        case EACCES:
        case EPERM:
        case EROFS: return FolderProblem::kNoPermission;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:  // a file size limit leaves no room for the copy either
            return FolderProblem::kDiskFull;
        // ENOMEM, EIO and EINVAL, which WriteCopy sets for failures of its own, end here too.
        default: return FolderProblem::kFailed;
    }
}

std::string ProblemReason(FolderProblem problem) {
    switch (problem) {
        case FolderProblem::kNone: break;
        case FolderProblem::kNoFolder: return BDS_TEXT("the folder does not exist and cannot be made");
        case FolderProblem::kNotAFolder: return BDS_TEXT("something that is not a folder is in its place");
        case FolderProblem::kNoPermission: return BDS_TEXT("the folder cannot be written");
        case FolderProblem::kOtherOwner: return BDS_TEXT("the folder belongs to another user");
        case FolderProblem::kDiskFull: return BDS_TEXT("the disk is full");
        case FolderProblem::kFailed: return BDS_TEXT("the system refuses to write them");
    }
    return "";
}

FolderProblem PrepareFolder(const std::string& dir) {
    if (dir.empty()) return FolderProblem::kNoFolder;
    struct stat st {};
    if (!io::MakeDirectories(dir)) {
        // Saved at once, because the stat below may overwrite errno.
        const int error = errno;
        if (::stat(dir.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return FolderProblem::kNotAFolder;
        const FolderProblem problem = ProblemFromErrno(error);
        // A failure that left errno at 0 must not come back as kNone, which callers take for a
        // usable folder.
        return problem == FolderProblem::kNone ? FolderProblem::kFailed : problem;
    }
    if (::stat(dir.c_str(), &st) != 0) return ProblemFromErrno(errno);
    if (!S_ISDIR(st.st_mode)) return FolderProblem::kNotAFolder;
    // Checked before the chmod, which would succeed on another user's folder when running as root.
    if (st.st_uid != ::geteuid()) return FolderProblem::kOtherOwner;
    // The mask includes the setuid, setgid and sticky bits, so 02700 counts as different from 0700
    // as well.
    if ((st.st_mode & 07777) != 0700 && ::chmod(dir.c_str(), 0700) != 0) return ProblemFromErrno(errno);
    // Catches what owner and mode do not show, such as a file system mounted read-only.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return FolderProblem::kNoPermission;
    return FolderProblem::kNone;
}

FolderProblem WriteCopy(const std::string& path, const Map& map, const std::string& fileName, std::int64_t writtenAt,
                        bool* cannotOpen, WrittenCopy* written) {
    if (cannotOpen) *cannotOpen = true;
    std::string temp;
    const int opened = io::CreateTemporary(path, 0600, temp);
    if (opened < 0) return errno == EEXIST ? FolderProblem::kFailed : ProblemFromErrno(errno);
    // Locked while it is written: a later start removes only temporary
    // files nobody holds.
    Fd fd(opened);
    if (cannotOpen) *cannotOpen = false;
    int error = 0;
    try {
        // The header goes first at the end, when its lengths are known.
        if (::fchmod(fd.Get(), 0600) != 0 || ::lseek(fd.Get(), static_cast<off_t>(kHeaderSize), SEEK_SET) < 0)
            throw WriteFailure{errno};
        FileSink sink(fd.Get());
        WrittenCopy copy;
        const Header header = EncodeRecoveryTo(sink, map, fileName, writtenAt, &copy.body);
        if (::pwrite(fd.Get(), header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
            throw WriteFailure{errno == 0 ? ENOSPC : errno};
        if (::fsync(fd.Get()) != 0) throw WriteFailure{errno};
        struct stat st {};
        if (::fstat(fd.Get(), &st) != 0) throw WriteFailure{errno};
        copy.device = static_cast<std::uint64_t>(st.st_dev);
        copy.inode = static_cast<std::uint64_t>(st.st_ino);
        if (written) *written = copy;
        if (::close(fd.Release()) != 0) throw WriteFailure{errno};
        if (::rename(temp.c_str(), path.c_str()) != 0) throw WriteFailure{errno};
    } catch (const WriteFailure& failure) {
        error = failure.error == 0 ? EIO : failure.error;
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    } catch (const std::length_error&) {
        error = EINVAL;
    }
    if (error != 0) {
        ::unlink(temp.c_str());
        return ProblemFromErrno(error);
    }
    (void)io::SyncDirectory(io::DirectoryOf(path));
    return FolderProblem::kNone;
}

namespace {

bool WriteAllAt(int fd, const std::uint8_t* data, std::size_t size, std::uint64_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

}  // namespace

bool AddToCopy(const std::string& path, WrittenCopy& written, const Map& base, const Map& map, std::int64_t writtenAt) {
    std::optional<io::Bytes> revision;
    try {
        revision = EncodeChanges(base, map);
    } catch (const std::exception&) {
        return false;
    }
    if (!revision || !FitsIntoCopy(written.body, *revision)) return false;
    Fd fd(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) return false;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_dev) != written.device ||
        static_cast<std::uint64_t>(st.st_ino) != written.inode ||
        static_cast<std::uint64_t>(st.st_size) < kHeaderSize + written.body.length) {
        return false;
    }
    Body body = written.body;
    AddToBody(body, *revision);
    const Header header = MakeHeader(body, writtenAt);
    // The revision is on disk before the header that counts it.
    if (!WriteAllAt(fd.Get(), revision->data(), revision->size(), kHeaderSize + written.body.length) ||
        ::fdatasync(fd.Get()) != 0 || !WriteAllAt(fd.Get(), header.data(), header.size(), 0) ||
        ::fdatasync(fd.Get()) != 0) {
        return false;
    }
    written.body = body;
    return true;
}

int SweepStaleTemporaries(const std::string& dir) { return io::RemoveStaleTemporaries(dir, IsCopyTemporary); }

Slot::Slot(std::string dir, std::string lockPath, std::string copyPath, int fd)
    : m_dir(std::move(dir)), m_lockPath(std::move(lockPath)), m_copyPath(std::move(copyPath)), m_fd(fd) {}

std::unique_ptr<Slot> Slot::Open(const std::string& dir, FolderProblem* problem) {
    FolderProblem ignored = FolderProblem::kNone;
    // Lets the code below set the reason without asking each time whether the caller wants it.
    FolderProblem& why = problem ? *problem : ignored;
    why = PrepareFolder(dir);
    if (why != FolderProblem::kNone) return nullptr;
    std::mt19937_64 random = Random();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string stem =
            dir + "/editor-" + std::to_string(::getpid()) + "-" + std::to_string(random() % 1000000000);
        const std::string lockPath = stem + kLockSuffix;
        // O_EXCL accepts only a file that did not exist, so two editors never share a slot.
        // O_CLOEXEC matters for the lock: a child program that inherited the descriptor would keep
        // it locked after the editor ended.
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Only a name already taken is worth another number; other errors would meet the next
            // attempt too.
            if (errno == EEXIST) continue;
            why = ProblemFromErrno(errno);
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            why = ProblemFromErrno(errno);
            ::close(fd);
            ::unlink(lockPath.c_str());
            return nullptr;
        }
        return std::unique_ptr<Slot>(new Slot(dir, lockPath, stem + kCopySuffix, fd));
    }
    why = FolderProblem::kFailed;
    return nullptr;
}

Slot::~Slot() {
    // Skipped when the name is gone or now belongs to another file, which is not ours to remove.
    // Unlinking before closing keeps the lock until the name has disappeared.
    if (StillHeld()) ::unlink(m_lockPath.c_str());
    ::close(m_fd);
}

bool Slot::RemoveCopy() const { return ::unlink(m_copyPath.c_str()) == 0 || errno == ENOENT; }

bool Slot::StillHeld() const {
    struct stat mine {
    }, named{};
    // A new file under the same name has another inode. The open descriptor keeps the old inode in
    // use, so its number cannot be given to the new file meanwhile.
    return ::fstat(m_fd, &mine) == 0 && ::lstat(m_lockPath.c_str(), &named) == 0 && mine.st_ino == named.st_ino &&
           mine.st_dev == named.st_dev;
}

Orphan::Orphan(std::string dir, std::string lockPath, std::string copyPath, int fd)
    : m_dir(std::move(dir)), m_lockPath(std::move(lockPath)), m_copyPath(std::move(copyPath)), m_fd(fd) {}

Orphan::Orphan(Orphan&& other) noexcept
    : m_dir(std::move(other.m_dir)),
      m_lockPath(std::move(other.m_lockPath)),
      m_copyPath(std::move(other.m_copyPath)),
      m_fd(other.m_fd) {
    // Otherwise the emptied object's destructor would close the descriptor and with it drop the
    // lock the new owner relies on.
    other.m_fd = -1;
}

Orphan& Orphan::operator=(Orphan&& other) noexcept {
    if (this != &other) {
        Release();
        m_dir = std::move(other.m_dir);
        m_lockPath = std::move(other.m_lockPath);
        m_copyPath = std::move(other.m_copyPath);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

Orphan::~Orphan() { Release(); }

void Orphan::Release() {
    if (m_fd < 0) return;
    // The copy stays for a later start; the lock file made or found for it
    // goes while it is still held, so that none is left behind.
    if (!m_lockPath.empty()) ::unlink(m_lockPath.c_str());
    ::close(m_fd);
    m_fd = -1;
}

namespace {

// Reads the copy at `path` with `read` (a decoder taking the source and the
// file's size); kUnreadable when the file cannot be opened as a copy.
template <class Result, class Read>
Result ReadCopy(const std::string& path, Read read) {
    io::InputFile file;
    if (!file.Open(path, io::InputFile::Kinds::kRegular, io::InputFile::Links::kRefuse)) {
        // Result must be default-constructible and have an `error` member, as CopySummary and
        // DecodedRecovery do.
        Result failed;
        failed.error = ReadError::kUnreadable;
        return failed;
    }
    FileSource source(file);
    return read(source, file.Size());
}

}  // namespace

CopySummary Orphan::ReadSummary() const {
    return ReadCopy<CopySummary>(m_copyPath,
                                 [](Source& source, std::uint64_t size) { return ReadRecoverySummary(source, size); });
}

DecodedRecovery Orphan::Read() const {
    return ReadCopy<DecodedRecovery>(m_copyPath,
                                     [](Source& source, std::uint64_t size) { return DecodeRecovery(source, size); });
}

ReadError Orphan::Check() const {
    struct Checked {
        ReadError error = ReadError::kNone;
    };
    return ReadCopy<Checked>(m_copyPath,
                             [](Source& source, std::uint64_t size) { return Checked{CheckRecovery(source, size)}; })
        .error;
}

bool Orphan::Remove() {
    const bool removed = ::unlink(m_copyPath.c_str()) == 0 || errno == ENOENT;
    // The lock file goes while it is still locked, so nobody else takes it
    // for a live editor's.
    if (!m_lockPath.empty()) ::unlink(m_lockPath.c_str());
    m_lockPath.clear();
    return removed;
}

std::string Orphan::SetAside() {
    const std::string damaged = m_dir + "/damaged";
    std::string target;
    if (io::MakeDirectories(damaged)) {
        target = damaged + "/" + io::BaseNameOf(m_copyPath);
        if (::rename(m_copyPath.c_str(), target.c_str()) != 0) target.clear();
    }
    // After a successful move the copy's old path no longer exists, so this only takes the lock
    // file away.
    Remove();
    return target;
}

std::vector<Orphan> FindOrphans(const std::string& dir) {
    std::vector<Orphan> found;
    SweepStaleTemporaries(dir);
    DIR* listing = ::opendir(dir.c_str());
    if (listing == nullptr) return found;
    // The names are collected first because the loops below create and delete files in the same
    // folder.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
    ::closedir(listing);

    std::vector<std::pair<std::int64_t, Orphan>> withTimes;
    for (const std::string& name : names) {
        if (!EndsWith(name, kCopySuffix) || name[0] == '.') continue;
        const std::string stem = dir + "/" + name.substr(0, name.size() - (sizeof kCopySuffix - 1));
        const std::string copyPath = dir + "/" + name;
        const std::string lockPath = stem + kLockSuffix;
        struct stat st {};
        // lstat does not follow links, so a symbolic link with a copy's name is passed over.
        if (::lstat(copyPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A copy without a lock file has no owner; one is made and locked so
        // that two editors starting together do not both offer it.
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) continue;
        // flock treats each opening of a file separately, so a slot held by this same process is
        // skipped as well.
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
        // Copies written before they were kept private.
        if (st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) ::chmod(copyPath.c_str(), 0600);
        // From here the Orphan owns the descriptor. The time is the file's modification time in
        // whole seconds, used only for sorting.
        withTimes.emplace_back(static_cast<std::int64_t>(st.st_mtime), Orphan(dir, lockPath, copyPath, fd));
    }
    // Lock files whose copy is gone and that nobody holds are leftovers.
    for (const std::string& name : names) {
        if (!EndsWith(name, kLockSuffix)) continue;
        const std::string stem = dir + "/" + Stem(name);
        struct stat st {};
        // With its copy present, the lock file was dealt with in the loop above and may now be
        // held by an Orphan in the list.
        if (::lstat((stem + kCopySuffix).c_str(), &st) == 0) continue;
        // A lock file just made by an editor that is starting: not yet locked.
        if (::lstat((dir + "/" + name).c_str(), &st) != 0 || ::time(nullptr) - st.st_mtime < 60) continue;
        // No O_CREAT here: a lock file that vanished since the listing must not be made anew.
        const int fd = ::open((dir + "/" + name).c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // A running editor that has not written a copy yet also has a lone lock file; its lock
        // makes this fail and the file stays.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink((dir + "/" + name).c_str());
        ::close(fd);
    }
    // Compares the times alone, as Orphan has no order; copies from the same second keep the order
    // of the listing.
    std::stable_sort(withTimes.begin(), withTimes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& entry : withTimes) found.push_back(std::move(entry.second));
    return found;
}

}  // namespace recovery
