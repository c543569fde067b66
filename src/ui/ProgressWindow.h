#pragma once
// The window that shows how far a long operation has come: nothing for the
// first 0.3 seconds (most operations are over by then), then a progress
// dialog over the editor, with a Cancel button where the operation can be
// taken back.

#include <functional>
#include <memory>

#include <wx/progdlg.h>
#include <wx/stopwatch.h>
#include <wx/string.h>

#include "model/Progress.h"

class ProgressWindow : public Progress {
public:
    // How long an operation runs before the dialog shows, in milliseconds.
    static constexpr long kDelayMs = 300;

    ProgressWindow(wxWindow* parent, const wxString& message, bool canCancel);
    ~ProgressWindow() override;
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    bool Advance(double done) override;

    // Whether the dialog was shown, and whether the user asked to stop.
    bool WasShown() const { return m_shown; }
    bool Cancelled() const { return m_cancelled; }
    // Called with each progress dialog as it is shown, for the window
    // tests, which may press its Cancel button there.
    static std::function<void(wxGenericProgressDialog&)>& ShownHook();

private:
    wxWindow* m_parent;
    wxString m_message;
    bool m_canCancel;
    wxStopWatch m_watch;
    long m_lastUpdate = 0;
    bool m_shown = false;
    bool m_cancelled = false;
    std::unique_ptr<wxGenericProgressDialog> m_dialog;
};
