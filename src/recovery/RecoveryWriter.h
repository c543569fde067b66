#pragma once
// Writes recovery copies on a worker thread, so that the editor's thread
// only takes a snapshot of the map: a Map copy, which shares the grids
// (copy on write) and costs a few pointer copies and the texts.
//
// The worker keeps the snapshot it wrote last: the next copy adds to the
// file only the chunks that changed since (the chunks the two snapshots
// still share are not even looked at), and the copy is written whole only
// when it is new, its map changed size or file name, or it grew too long.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "io/Outcome.h"
#include "model/Map.h"
#include "recovery/RecoveryStore.h"

namespace recovery {

class RecoveryWriter {
public:
    // Copies go to `path` through WriteCopy (a complete new file or the old
    // one, private to the user).
    explicit RecoveryWriter(std::string path);
    // Finishes the write in progress (a pending one is dropped) and stops.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    // Hands a snapshot of `map` to the worker; a snapshot not yet started is
    // replaced by this newer one. `fileName` is the map's file name as bytes
    // (empty when it has none); `writtenAt` seconds since 1970.
    void Submit(const Map& map, const std::string& fileName, std::int64_t writtenAt);
    // Waits until every submitted snapshot has been written.
    void Wait();
    // Drops a pending snapshot, waits for the one being written and removes
    // the copy, so that no copy appears after this returns.
    bool Remove();
    // The outcome of the last write; kSuccess before the first. kCannotOpen
    // when no temporary file could be made, kWriteFailed for later failures.
    io::Outcome LastOutcome() const;
    // Why the last write failed; kNone after a success or before the first.
    FolderProblem LastProblem() const;
    // How many copies were written, and how many writes failed.
    int WrittenCount() const;
    int FailedCount() const;

private:
    struct Job {
        Map map;
        std::string fileName;
        std::int64_t writtenAt;
    };
    using JobPtr = std::unique_ptr<Job>;
    void Run();
    // Writes the job's copy, adding to the last one where it can.
    FolderProblem Write(const Job& job, bool& cannotOpen);
    // Snapshots are released on the editor's thread only: grids decide
    // whether to copy before a change by counting their sharers, and that
    // count must not change under the editor's feet. The worker only moves
    // pointers to them.
    void ReleaseFinished(std::unique_lock<std::mutex>& lock);

    const std::string m_path;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    JobPtr m_pending;
    JobPtr m_current;                // being written
    std::vector<JobPtr> m_finished;  // written or replaced; released by the editor's thread
    // The snapshot in the copy on disk and what is known of its file; the
    // worker's alone while it writes, else guarded by the mutex.
    JobPtr m_base;
    WrittenCopy m_copy;
    bool m_busy = false;
    bool m_stop = false;
    io::Outcome m_last = io::Outcome::kSuccess;
    FolderProblem m_problem = FolderProblem::kNone;
    int m_written = 0;
    int m_failed = 0;
    std::thread m_thread;
};

}  // namespace recovery
