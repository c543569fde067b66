#pragma once
// Finds the problems of a map on a worker thread, so that the editor's
// thread only takes a snapshot of the map (a Map copy, which shares the
// grids copy on write) and never waits for the checks while the user draws.
// A newer snapshot replaces one not yet started and stops one under way:
// only the problems of the latest snapshot are ever handed back.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "analysis/Lint.h"
#include "model/Map.h"

namespace analysis {

class LintRunner {
public:
    LintRunner();
    // Stops the checks under way and the worker.
    ~LintRunner();
    LintRunner(const LintRunner&) = delete;
    LintRunner& operator=(const LintRunner&) = delete;

    // Hands a snapshot of `map` to the worker; returns its number (1 for
    // the first, then counting up).
    std::uint64_t Submit(const Map& map, const LintOptions& options);
    // The problems of the latest snapshot once they are found, handed back
    // once; false while they are not (or were already taken).
    bool Take(std::uint64_t& number, std::vector<Problem>& problems);
    // Whether a snapshot waits or is being checked.
    bool Busy() const;
    // Waits until the latest snapshot has been checked.
    void Wait();

private:
    struct Job {
        Map map;
        LintOptions options;
        std::uint64_t number = 0;
    };
    void Run();
    // Snapshots are released on the editor's thread only: grids decide
    // whether to copy before a change by counting their sharers, and that
    // count must not change under the editor's feet.
    void ReleaseFinished(std::unique_lock<std::mutex>& lock);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<Job> m_pending;
    std::optional<Job> m_current;  // being checked
    std::vector<Job> m_finished;   // checked; released by the editor's thread
    bool m_busy = false;
    bool m_stop = false;
    std::uint64_t m_submitted = 0;  // the number of the latest snapshot
    std::optional<std::uint64_t> m_resultNumber;
    std::vector<Problem> m_result;
    std::thread m_thread;
};

}  // namespace analysis
