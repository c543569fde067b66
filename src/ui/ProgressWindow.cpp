#include "ui/ProgressWindow.h"

#include "ui/Globals.h"

namespace {
// The gauge's range, and how often it is updated at most.
constexpr int kRange = 1000;
constexpr long kUpdateMs = 50;
}  // namespace

ProgressWindow::ProgressWindow(wxWindow* parent, const wxString& message, bool canCancel)
    : m_parent(parent), m_message(message), m_canCancel(canCancel) {}

// The dialog goes with the window, as a progress dialog on the stack would.
ProgressWindow::~ProgressWindow() = default;

std::function<void(wxGenericProgressDialog&)>& ProgressWindow::ShownHook() {
    static std::function<void(wxGenericProgressDialog&)> hook;
    return hook;
}

bool ProgressWindow::Advance(double done) {
    if (m_cancelled) return false;
    const long now = m_watch.Time();
    if (now < kDelayMs) return true;
    const int value = static_cast<int>(done * kRange);
    if (!m_dialog) {
        m_dialog = std::make_unique<wxGenericProgressDialog>(
            g_messageboxTitle, m_message, kRange, m_parent,
            wxPD_APP_MODAL | wxPD_ELAPSED_TIME | (m_canCancel ? wxPD_CAN_ABORT : 0));
        m_shown = true;
        if (ShownHook()) ShownHook()(*m_dialog);
    } else if (now - m_lastUpdate < kUpdateMs) {
        return true;
    }
    m_lastUpdate = now;
    const bool goOn = done < 0 ? m_dialog->Pulse() : m_dialog->Update(value < kRange ? value : kRange - 1);
    if (!goOn) m_cancelled = true;
    return !m_cancelled;
}
