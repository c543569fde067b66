#include "recovery/RecoveryWriter.h"

#include <unistd.h>
#include <cerrno>
#include <exception>

#include "recovery/RecoveryFile.h"

namespace recovery {

// m_thread is declared last, so the mutex, conditions and flags that Run uses are built before the
// thread starts.
RecoveryWriter::RecoveryWriter(std::string path) : m_path(std::move(path)), m_thread([this] { Run(); }) {}

RecoveryWriter::~RecoveryWriter() {
    JobPtr dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        dropped = std::move(m_pending);
    }
    m_wake.notify_all();
    m_thread.join();
}

void RecoveryWriter::ReleaseFinished(std::unique_lock<std::mutex>& lock) {
    std::vector<JobPtr> done;
    done.swap(m_finished);
    lock.unlock();
    done.clear();
    lock.lock();
}

void RecoveryWriter::Submit(const Map& map, const std::string& fileName, std::int64_t writtenAt) {
    JobPtr job(new Job{map, fileName, writtenAt});
    JobPtr replaced;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        replaced = std::move(m_pending);
        m_pending = std::move(job);
        ReleaseFinished(lock);
    }
    m_wake.notify_all();
    // `replaced` is released here, on the editor's thread, outside the lock.
}

void RecoveryWriter::Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Both tests are needed: a job not yet picked up leaves m_busy false.
    m_idle.wait(lock, [this] { return !m_pending && !m_busy; });
    ReleaseFinished(lock);
}

bool RecoveryWriter::Remove() {
    JobPtr dropped, base;
    std::unique_lock<std::mutex> lock(m_mutex);
    dropped = std::move(m_pending);
    m_idle.wait(lock, [this] { return !m_busy; });
    // The next copy is a new one, written whole.
    base = std::move(m_base);
    ReleaseFinished(lock);
    const bool removed = ::unlink(m_path.c_str()) == 0 || errno == ENOENT;
    lock.unlock();
    return removed;
}

io::Outcome RecoveryWriter::LastOutcome() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_last;
}

FolderProblem RecoveryWriter::LastProblem() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_problem;
}

int RecoveryWriter::WrittenCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_written;
}

int RecoveryWriter::FailedCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_failed;
}

FolderProblem RecoveryWriter::Write(const Job& job, bool& cannotOpen) {
    cannotOpen = false;
    if (m_base && m_base->fileName == job.fileName && AddToCopy(m_path, m_copy, m_base->map, job.map, job.writtenAt)) {
        return FolderProblem::kNone;
    }
    return WriteCopy(m_path, job.map, job.fileName, job.writtenAt, &cannotOpen, &m_copy);
}

void RecoveryWriter::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_pending; });
        if (m_stop) break;
        m_current = std::move(m_pending);
        m_busy = true;
        lock.unlock();

        // Only reads of the snapshots happen here; they are released by the
        // editor's thread.
        bool cannotOpen = false;
        FolderProblem problem = FolderProblem::kFailed;
        try {
            problem = Write(*m_current, cannotOpen);
        } catch (const std::exception&) {
            problem = FolderProblem::kFailed;
        }
        const io::Outcome outcome = problem == FolderProblem::kNone ? io::Outcome::kSuccess
                                    : cannotOpen                    ? io::Outcome::kCannotOpen
                                                                    : io::Outcome::kWriteFailed;

        lock.lock();
        m_last = outcome;
        m_problem = problem;
        if (outcome == io::Outcome::kSuccess)
            ++m_written;
        else
            ++m_failed;
        // The copy on disk now holds this snapshot; after a failure it is
        // written whole the next time.
        if (m_base) m_finished.push_back(std::move(m_base));
        if (outcome == io::Outcome::kSuccess)
            m_base = std::move(m_current);
        else
            m_finished.push_back(std::move(m_current));
        m_busy = false;
        m_idle.notify_all();
    }
}

}  // namespace recovery
