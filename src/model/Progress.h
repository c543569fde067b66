#pragma once
// How far a long operation on a map has come (a fill of a whole large map,
// say), for a window that shows it, and how it is asked to stop. The
// operation's loops count their units of work with ProgressStep; only every few thousand steps is the progress in scope
// told, so the count costs nothing where nobody watches.

#include <cstdint>

// What shows the progress: told the share of the work done, 0 to 1, or -1
// when the share is not known; answers false to ask the operation to stop.
class Progress {
public:
    virtual ~Progress() = default;
    virtual bool Advance(double done) = 0;
};

// The progress that the steps on this thread report to while the scope
// lives: `total` steps (0: not known) are the part of the work from `from`
// to `to` (an
// operation in several passes gives each pass its part). Scopes nest; the
// inner one reports while it lives.
class ProgressScope {
public:
    ProgressScope(Progress* progress, std::uint64_t total, double from = 0.0, double to = 1.0);
    // A part of the work of the scope around it, told to the same progress:
    // its steps are the share from `from` to `to` of that scope's share.
    // Without a scope around it, its steps are told to nobody.
    ProgressScope(std::uint64_t total, double from, double to);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    // Whether the progress asked the operation to stop.
    bool Stopped() const { return m_stopped; }

private:
    friend bool ProgressSteps(std::uint64_t steps);
    bool Report();
    // The share `share` of this scope's part of the whole work.
    double Within(double share) const { return m_from + (m_to - m_from) * share; }
    Progress* m_progress;
    std::uint64_t m_total;
    std::uint64_t m_done = 0;
    std::uint64_t m_untilReport = 0;
    double m_from;
    double m_to;
    bool m_stopped = false;
    ProgressScope* m_outer;
};

namespace progress_detail {
extern thread_local ProgressScope* g_scope;
}

// `steps` steps of the work in the scope on this thread; false once the
// operation was asked to stop (and always true outside any scope).
bool ProgressSteps(std::uint64_t steps);
inline bool ProgressStep() { return progress_detail::g_scope == nullptr || ProgressSteps(1); }
