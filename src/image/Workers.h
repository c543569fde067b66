#pragma once
// A few worker threads for the jobs of one piece of work (a picture's bands
// drawn ahead and its image data compressed band by band, the files of a
// map pack): started with the first job (a small picture has none) and
// kept, so that a job costs a hand-over rather than a thread.

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace image {

class Workers {
public:
    explicit Workers(unsigned count) : m_count(count) {}
    // Carries out the jobs still queued, then ends the threads.
    ~Workers() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads) thread.join();
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // The number of threads for `wanted` jobs at once on this machine.
    static unsigned CountFor(unsigned wanted) {
        const unsigned cores = std::thread::hardware_concurrency();
        return std::max(1u, std::min(wanted, cores == 0 ? 1u : cores));
    }

    // Queues `job`; its result (or what it threw) comes through the future.
    template <class Job>
    auto Run(Job job) -> std::future<decltype(job())> {
        using Result = decltype(job());
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(job));
        std::future<Result> result = task->get_future();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_jobs.emplace_back([task] { (*task)(); });
        }
        m_wake.notify_one();
        // Only the owner's thread queues jobs and starts the threads.
        if (m_threads.empty())
            for (unsigned i = 0; i < m_count; ++i) m_threads.emplace_back([this] { Work(); });
        return result;
    }

private:
    void Work() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_jobs.empty()) return;  // stopping, and nothing left
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    const unsigned m_count;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

}  // namespace image
