#pragma once
// What the editor knows of its map's file on disk, to notice another
// program's changes: the file as it was when it was last read or written,
// and a lock per open map that tells a second editor on the same file that
// it is not alone.

#include <cstdint>
#include <memory>
#include <string>

namespace io {

// The file as it was: where it lives on which device, its size and time of
// last change, and a checksum of its bytes for the case that these agree but
// cannot be trusted (a change within the file system's time granularity).
struct FileStamp {
    bool known = false;  // false: there was no regular file to stamp
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    // When the stamp was taken, on the same clock as modifiedNs.
    std::int64_t takenNs = 0;
    std::uint64_t checksum = 0;
};

// Stamps the file `path` names (a symbolic link is followed, as the save
// follows it). Unknown when it is not a regular file or cannot be read.
FileStamp StampFile(const std::string& path);

enum class FileChange {
    kSame,     // the file is as it was stamped
    kChanged,  // replaced, written to, or another file now has the name
    kGone,     // no regular file has the name any more
};

// Compares the file `path` names now with `stamp`. Device, inode, size and
// time decide; where the stamp's file had been changed less than a few
// seconds before it was stamped, a change within the same tick of the
// file's time would leave them alike, and the bytes' checksum decides too.
// An unknown stamp never counts as a change.
FileChange CompareStamp(const FileStamp& stamp, const std::string& path);

// A lock the editor holds on each map it has open, in a folder of its
// state folder that nobody looks into: one small file per map file (named
// after a checksum of the file's full path with every link resolved, so
// that every way of naming the file meets in one lock, and a save that
// replaces the file keeps it), which every editor with the map open holds
// shared.
class OpenMapLock {
public:
    // Takes the lock of the map at `mapPath` in `folder` (created 0700 when
    // missing). `othersHaveIt` tells whether another editor holds it
    // already. Null when the map or the folder cannot be used; a map that
    // cannot be locked is simply not watched for other editors.
    static std::unique_ptr<OpenMapLock> Take(const std::string& folder, const std::string& mapPath, bool* othersHaveIt);
    // Releases the lock; the last editor to let go removes its file.
    ~OpenMapLock();
    OpenMapLock(const OpenMapLock&) = delete;
    OpenMapLock& operator=(const OpenMapLock&) = delete;

    const std::string& LockPath() const { return m_path; }

private:
    OpenMapLock(std::string path, int fd) : m_path(std::move(path)), m_fd(fd) {}
    std::string m_path;
    int m_fd;
};

// The folder of the open maps' locks in the editor's state folder; empty
// when there is none.
std::string OpenMapLockFolder();

// The document's file as the editor watches it: its path, its stamp of the
// last read or write, the lock of the open map, and which change of it the
// user was last told about.
class MapFileWatch {
public:
    // The document read or wrote the file at `path`: it is stamped anew,
    // and the lock follows a new path. True when another editor holds the
    // lock of a path new to the watch.
    bool Follow(const std::string& path, const std::string& lockFolder);
    // The document has no file any more.
    void Forget();
    const std::string& Path() const { return m_path; }
    // The file now against its stamp; kSame without a file.
    FileChange Check() const { return m_path.empty() ? FileChange::kSame : CompareStamp(m_stamp, m_path); }
    // The user was told that the file changed: Announced stays true until
    // the file changes once more.
    void SetAnnounced() { m_announced = StampFile(m_path); }
    bool Announced() const { return m_announced.known && CompareStamp(m_announced, m_path) == FileChange::kSame; }

private:
    std::string m_path;
    FileStamp m_stamp;
    FileStamp m_announced;
    std::unique_ptr<OpenMapLock> m_lock;
};

}  // namespace io
