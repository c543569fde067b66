#pragma once
// Where recovery copies live and who owns them. Every running editor has a
// slot in the recovery folder: a lock file it holds locked (flock) for as
// long as it runs and the copy beside it. A copy whose lock nobody holds
// belongs to an editor that ended without removing it (a crash, a kill, a
// power cut): an orphan, which the next editor offers to recover.
//
// Copies hold the user's work, so only the user may read them: the folder
// is the user's own with mode 0700, copies, their temporary files and the
// lock files are 0600. A folder that belongs to someone else is not used.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/Outcome.h"
#include "recovery/RecoveryFile.h"

namespace recovery {

// The recovery folder: "recovery" in the editor's state folder
// (io::StateDirectory). Empty when there is no place for it.
std::string DefaultDirectory();

// Why copies cannot be kept in the folder.
enum class FolderProblem {
    kNone,
    kNoFolder,      // no place for the folder at all, or it vanished
    kNotAFolder,    // something else is in the folder's place (or a parent's)
    kNoPermission,  // the folder cannot be made or written
    kOtherOwner,    // the folder belongs to another user
    kDiskFull,      // no space or quota left
    kFailed,        // another failure of the system
};

// The problem a failed system call's errno stands for.
FolderProblem ProblemFromErrno(int error);

// Why copies cannot be kept, in words for the user ("the disk is full");
// empty for kNone.
std::string ProblemReason(FolderProblem problem);

// Makes `dir` ready for copies: creates it and its parents (new folders
// 0700) and makes the user's own folder 0700 when others may look into it.
// A folder of another user is left as it is and refused.
FolderProblem PrepareFolder(const std::string& dir);

// What a writer knows of the copy it wrote last: its body and the file it
// is in, so that the next copy can add to it.
struct WrittenCopy {
    Body body;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

// Writes a copy of `map` to `path` as a complete new file or not at all:
// the bytes are compressed straight into a temporary file beside it (mode
// 0600, locked while it is written), which is flushed and renamed over the
// copy. `cannotOpen` tells a failure before anything was written; `written`
// receives what the next copy needs to add to this one.
FolderProblem WriteCopy(const std::string& path, const Map& map, const std::string& fileName, std::int64_t writtenAt,
                        bool* cannotOpen = nullptr, WrittenCopy* written = nullptr);

// Adds to the copy at `path`, written last as `written` from `base`, what
// changed from `base` to `map` (written at `writtenAt`): the revision after
// the body, flushed, then the header that counts it, flushed. True when the
// copy now holds `map`, `written` brought up to date. False when the copy
// must be written whole instead: the file is not the one written last, the
// size changed, the copy would grow too much, or writing failed (the copy
// then still reads as it was).
bool AddToCopy(const std::string& path, WrittenCopy& written, const Map& base, const Map& map, std::int64_t writtenAt);

// Removes the temporary files that writes killed half-way left in `dir`:
// the user's own, unlocked, not written to for a few seconds. Returns how
// many went.
int SweepStaleTemporaries(const std::string& dir);

// This editor's slot: created and locked by Open, unlocked and its lock file
// removed by the destructor. The copy itself is removed only by RemoveCopy:
// a copy left at exit is what the next start offers.
class Slot {
public:
    // A new slot in `dir` (prepared with PrepareFolder); null when the
    // folder cannot be used or the lock cannot be taken, with the reason in
    // `problem` when given.
    static std::unique_ptr<Slot> Open(const std::string& dir, FolderProblem* problem = nullptr);
    ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    const std::string& CopyPath() const { return m_copyPath; }
    const std::string& Directory() const { return m_dir; }
    // Removes the copy; true when none is left.
    bool RemoveCopy() const;
    // Whether the lock file is still in the folder (it goes with a folder
    // that was removed); a slot that lost it must be opened again, or
    // another editor would take its copy for an orphan.
    bool StillHeld() const;

private:
    Slot(std::string dir, std::string lockPath, std::string copyPath, int fd);
    std::string m_dir;
    std::string m_lockPath;
    std::string m_copyPath;
    int m_fd;
};

// A copy that no running editor owns. While this object lives it holds the
// orphan's lock, so that an editor started at the same time does not offer
// it too; when it goes, so does the lock file (the copy stays).
class Orphan {
public:
    ~Orphan();
    Orphan(const Orphan&) = delete;
    Orphan& operator=(const Orphan&) = delete;
    Orphan(Orphan&& other) noexcept;
    Orphan& operator=(Orphan&& other) noexcept;

    const std::string& CopyPath() const { return m_copyPath; }
    // What the question about the copy shows: its header and the start of
    // its payload, read without blocking; a file larger than any copy can
    // be is refused unread (ReadError::kTooLarge).
    CopySummary ReadSummary() const;
    // Reads and decodes the whole copy as it is read, never holding the
    // file in memory. Never throws: memory running out is kNoMemory.
    DecodedRecovery Read() const;
    // Checks the copy's checksum (CheckRecovery), reading it without
    // decoding its map.
    ReadError Check() const;
    // Removes the copy and its lock file (after a recovery or a discard).
    bool Remove();
    // Moves a copy that cannot be read into the folder's "damaged" folder,
    // where it is kept but never offered again; returns its new path, or
    // empty when it could not be moved (it is then removed).
    std::string SetAside();

private:
    friend std::vector<Orphan> FindOrphans(const std::string& dir);
    Orphan(std::string dir, std::string lockPath, std::string copyPath, int fd);
    void Release();
    std::string m_dir;
    std::string m_lockPath;
    std::string m_copyPath;
    int m_fd;
};

// The orphans in `dir`, oldest file first; copies of running editors are
// skipped, and so are lock files without a copy (those are removed), after
// the stale temporary files are swept. Copies others could read are made
// 0600.
std::vector<Orphan> FindOrphans(const std::string& dir);

}  // namespace recovery
