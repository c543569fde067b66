#include "analysis/LintRunner.h"

#include <exception>
#include <utility>

namespace analysis {

LintRunner::LintRunner() : m_thread([this] { Run(); }) {}

LintRunner::~LintRunner() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void LintRunner::ReleaseFinished(std::unique_lock<std::mutex>& lock) {
    std::vector<Job> done;
    done.swap(m_finished);
    lock.unlock();
    done.clear();
    lock.lock();
}

std::uint64_t LintRunner::Submit(const Map& map, const LintOptions& options) {
    std::optional<Job> replaced;
    std::uint64_t number = 0;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        number = ++m_submitted;
        replaced = std::move(m_pending);
        m_pending = Job{map, options, number};
        ReleaseFinished(lock);
    }
    m_wake.notify_all();
    // `replaced` is released here, on the editor's thread, outside the lock.
    return number;
}

bool LintRunner::Take(std::uint64_t& number, std::vector<Problem>& problems) {
    std::unique_lock<std::mutex> lock(m_mutex);
    ReleaseFinished(lock);
    if (!m_resultNumber) return false;
    number = *m_resultNumber;
    problems = std::move(m_result);
    m_result.clear();
    m_resultNumber.reset();
    return true;
}

bool LintRunner::Busy() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_busy || m_pending.has_value();
}

void LintRunner::Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_pending && !m_busy; });
    ReleaseFinished(lock);
}

void LintRunner::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_pending; });
        if (m_stop) break;
        m_current = std::move(m_pending);
        m_pending.reset();
        m_busy = true;
        const std::uint64_t number = m_current->number;
        lock.unlock();

        // Only reads of the snapshot happen here; it is released by the
        // editor's thread. A newer snapshot, or the end, stops the checks.
        LintOptions options = m_current->options;
        options.cancelled = [this, number] {
            std::lock_guard<std::mutex> guard(m_mutex);
            return m_stop || m_submitted != number;
        };
        std::vector<Problem> problems;
        bool done = true;
        try {
            problems = Lint(m_current->map, options);
        } catch (const std::exception&) {
            done = false;  // out of memory: the panel keeps what it shows
        }

        lock.lock();
        if (done && m_submitted == number && !m_stop) {
            m_result = std::move(problems);
            m_resultNumber = number;
        }
        m_finished.push_back(std::move(*m_current));
        m_current.reset();
        m_busy = false;
        m_idle.notify_all();
    }
}

}  // namespace analysis
