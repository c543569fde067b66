#include "model/Progress.h"

#include <algorithm>

namespace progress_detail {
thread_local ProgressScope* g_scope = nullptr;
}

namespace {
// Steps between two reports: a few hundred microseconds of the cheapest work.
constexpr std::uint64_t kStepsPerReport = 1u << 16;
}  // namespace

ProgressScope::ProgressScope(Progress* progress, std::uint64_t total, double from, double to)
    : m_progress(progress), m_total(total), m_from(from), m_to(to), m_outer(progress_detail::g_scope) {
    progress_detail::g_scope = this;
    // An outer scope already stopped stops this one too.
    if (m_outer != nullptr && m_outer->m_stopped) m_stopped = true;
    Report();
}

ProgressScope::ProgressScope(std::uint64_t total, double from, double to)
    : ProgressScope(progress_detail::g_scope ? progress_detail::g_scope->m_progress : nullptr, total,
                    progress_detail::g_scope ? progress_detail::g_scope->Within(from) : from,
                    progress_detail::g_scope ? progress_detail::g_scope->Within(to) : to) {}

ProgressScope::~ProgressScope() {
    if (m_outer != nullptr && m_stopped) m_outer->m_stopped = true;
    progress_detail::g_scope = m_outer;
}

bool ProgressScope::Report() {
    m_untilReport = kStepsPerReport;
    if (m_progress == nullptr || m_stopped) return !m_stopped;
    // A scope that does not know its total tells that it is under way.
    const double at =
        m_total == 0 ? -1.0 : Within(std::min(1.0, static_cast<double>(m_done) / static_cast<double>(m_total)));
    if (!m_progress->Advance(at)) m_stopped = true;
    return !m_stopped;
}

bool ProgressSteps(std::uint64_t steps) {
    ProgressScope* scope = progress_detail::g_scope;
    if (scope == nullptr) return true;
    if (scope->m_stopped) return false;
    scope->m_done += steps;
    if (steps < scope->m_untilReport) {
        scope->m_untilReport -= steps;
        return true;
    }
    return scope->Report();
}
