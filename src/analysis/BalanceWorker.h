#pragma once
// The race on a worker thread, so that the editor follows every edit
// without waiting: the editor's thread hands over a snapshot of the map (a
// Map copy shares the grids, copy on write) and picks up the newest finished
// race when told that one is ready. A newer snapshot cancels the race in
// progress and replaces one not yet started.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "analysis/Balance.h"
#include "model/Map.h"

namespace analysis {

class BalanceWorker {
public:
    // `ready` is called on the worker thread after each finished race (the
    // editor posts itself an event from it); it may be empty.
    explicit BalanceWorker(std::function<void()> ready = {});
    // Cancels the race in progress and stops.
    ~BalanceWorker();
    BalanceWorker(const BalanceWorker&) = delete;
    BalanceWorker& operator=(const BalanceWorker&) = delete;

    // Races on a snapshot of `map`; returns the number of this request
    // (1, 2, ...).
    std::uint64_t Submit(const Map& map);

    // Whether each race is followed by those of the other movers (ground
    // vehicles, vessels, aircraft), without their steps per cell; from the
    // next snapshot on.
    void SetOtherMovers(bool others);

    struct Result {
        std::uint64_t request = 0;  // 0 before the first finished race
        std::shared_ptr<const Balance> balance;
        // The other movers' races of the same snapshot, in mover order;
        // empty unless asked for.
        std::vector<std::shared_ptr<const Balance>> others;
    };
    // The newest finished race.
    Result Latest();
    // Whether a race is pending or running.
    bool Busy() const;
    // Waits until no race is pending or running.
    void Wait();

private:
    struct Job {
        Map map;
        std::uint64_t request = 0;
        bool others = false;
    };
    void Run();
    // Snapshots are released on the editor's thread only: grids decide
    // whether to copy before a change by counting their sharers, and that
    // count must not change under the editor's feet.
    void ReleaseFinished(std::unique_lock<std::mutex>& lock);

    const std::function<void()> m_ready;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<Job> m_pending;
    std::vector<Map> m_finished;  // raced on; released by the editor's thread
    bool m_busy = false;
    bool m_stop = false;
    std::atomic<bool> m_cancel{false};
    std::uint64_t m_requests = 0;
    bool m_others = false;
    Result m_latest;
    std::thread m_thread;
};

}  // namespace analysis
