#include "analysis/BalanceWorker.h"

#include <utility>

namespace analysis {

BalanceWorker::BalanceWorker(std::function<void()> ready) : m_ready(std::move(ready)) {
    m_thread = std::thread([this] { Run(); });
}

BalanceWorker::~BalanceWorker() {
    std::optional<Job> dropped;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_stop = true;
        m_cancel = true;
        dropped = std::move(m_pending);
        m_pending.reset();
    }
    m_wake.notify_all();
    m_thread.join();
}

void BalanceWorker::ReleaseFinished(std::unique_lock<std::mutex>& lock) {
    std::vector<Map> done;
    done.swap(m_finished);
    lock.unlock();
    done.clear();
    lock.lock();
}

std::uint64_t BalanceWorker::Submit(const Map& map) {
    std::optional<Job> replaced;
    std::uint64_t request = 0;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        request = ++m_requests;
        replaced = std::move(m_pending);
        m_pending = Job{map, request, m_others};
        if (m_busy) m_cancel = true;
        ReleaseFinished(lock);
    }
    m_wake.notify_all();
    // `replaced` is released here, on the editor's thread, outside the lock.
    return request;
}

void BalanceWorker::SetOtherMovers(bool others) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_others = others;
}

BalanceWorker::Result BalanceWorker::Latest() {
    std::unique_lock<std::mutex> lock(m_mutex);
    ReleaseFinished(lock);
    return m_latest;
}

bool BalanceWorker::Busy() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_busy || m_pending.has_value();
}

void BalanceWorker::Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_pending && !m_busy; });
    ReleaseFinished(lock);
}

void BalanceWorker::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_pending; });
        if (m_stop) break;
        Job job = std::move(*m_pending);
        m_pending.reset();
        m_busy = true;
        m_cancel = false;
        lock.unlock();

        BalanceOptions options;
        options.cancelled = [this] { return m_cancel.load(std::memory_order_relaxed); };
        std::optional<Balance> balance = ComputeBalance(job.map, options);
        std::vector<std::shared_ptr<const Balance>> others;
        if (balance && job.others) {
            options.keepField = false;
            for (const Mover mover : kMovers) {
                if (mover == Mover::Foot) continue;
                options.mover = mover;
                std::optional<Balance> other = ComputeBalance(job.map, options);
                if (!other) {
                    balance.reset();
                    break;
                }
                others.push_back(std::make_shared<const Balance>(std::move(*other)));
            }
        }

        lock.lock();
        if (balance) {
            m_latest.request = job.request;
            m_latest.balance = std::make_shared<const Balance>(std::move(*balance));
            m_latest.others = std::move(others);
        }
        m_finished.push_back(std::move(job.map));
        // The race counts as running until the editor has been told of it,
        // so that whoever waits for the worker finds it told.
        if (balance.has_value() && m_ready && !m_stop) {
            lock.unlock();
            m_ready();
            lock.lock();
        }
        m_busy = false;
        if (!m_pending) m_idle.notify_all();
    }
    m_idle.notify_all();
}

}  // namespace analysis
