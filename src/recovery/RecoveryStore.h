#pragma once
// Where recovery copies live and who owns them. Every running editor has a
// slot in the recovery folder: a lock file it holds locked (flock) for as
// long as it runs and the copy beside it. A copy whose lock nobody holds
// belongs to an editor that ended without removing it (a crash, a kill, a
// power cut): an orphan, which the next editor offers to recover.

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

// This editor's slot: created and locked by Open, unlocked and its lock file
// removed by the destructor. The copy itself is removed only by RemoveCopy:
// a copy left at exit is what the next start offers.
class Slot {
public:
    // A new slot in `dir` (created if needed); null when the folder cannot
    // be made or the lock cannot be taken.
    static std::unique_ptr<Slot> Open(const std::string& dir);
    ~Slot();
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    const std::string& CopyPath() const { return m_copyPath; }
    // Removes the copy; true when none is left.
    bool RemoveCopy() const;

private:
    Slot(std::string lockPath, std::string copyPath, int fd);
    std::string m_lockPath;
    std::string m_copyPath;
    int m_fd;
};

// A copy that no running editor owns. While this object lives it holds the
// orphan's lock, so that an editor started at the same time does not offer
// it too.
class Orphan {
public:
    ~Orphan();
    Orphan(const Orphan&) = delete;
    Orphan& operator=(const Orphan&) = delete;
    Orphan(Orphan&& other) noexcept;
    Orphan& operator=(Orphan&& other) noexcept;

    const std::string& CopyPath() const { return m_copyPath; }
    // Reads the copy. ReadError::kNotRecovery also stands for a copy that
    // cannot be read at all.
    DecodedRecovery Read() const;
    // Removes the copy and its lock file (after a recovery or a discard).
    bool Remove();
    // Moves a copy that cannot be read into the folder's "damaged" folder,
    // where it is kept but never offered again; returns its new path, or
    // empty when it could not be moved (it is then removed).
    std::string SetAside();

private:
    friend std::vector<Orphan> FindOrphans(const std::string& dir);
    Orphan(std::string dir, std::string lockPath, std::string copyPath, int fd);
    std::string m_dir;
    std::string m_lockPath;
    std::string m_copyPath;
    int m_fd;
};

// The orphans in `dir`, oldest file first; copies of running editors are
// skipped, and so are lock files without a copy (those are removed).
std::vector<Orphan> FindOrphans(const std::string& dir);

}  // namespace recovery
