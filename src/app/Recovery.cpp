#include "app/Recovery.h"

#include <chrono>
#include <csignal>

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/msgdlg.h>

#include "app/FrameMain.h"
#include "ui/Globals.h"
#include "recovery/RecoveryStore.h"

namespace {

// The session whose document a termination signal saves.
RecoverySession* g_signalSession = nullptr;

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

RecoverySession* RecoverySession::Start(FrameMain* frame, const std::string& dir) {
    return new RecoverySession(frame, dir);
}

RecoverySession::RecoverySession(FrameMain* frame, const std::string& dir)
    : m_frame(frame), m_dir(dir), m_keeper(std::make_unique<recovery::Keeper>(frame->GetDocument(),
                                                                                recovery::Slot::Open(dir))),
      m_timer(this) {
    Bind(wxEVT_TIMER, &RecoverySession::OnTimer, this);
    m_frame->Bind(wxEVT_CLOSE_WINDOW, &RecoverySession::OnClose, this);
    m_frame->Bind(wxEVT_DESTROY, &RecoverySession::OnDestroy, this);
    if (m_keeper->IsActive()) m_timer.Start(1000);
    g_signalSession = this;
    if (wxTheApp) {
        wxTheApp->SetSignalHandler(SIGTERM, &RecoverySession::OnTerminationSignal);
        wxTheApp->SetSignalHandler(SIGHUP, &RecoverySession::OnTerminationSignal);
    }
}

RecoverySession::~RecoverySession() {
    if (g_signalSession == this) g_signalSession = nullptr;
    m_timer.Stop();
    Detach();
}

void RecoverySession::Detach() {
    if (!m_frame) return;
    m_frame->Unbind(wxEVT_CLOSE_WINDOW, &RecoverySession::OnClose, this);
    m_frame->Unbind(wxEVT_DESTROY, &RecoverySession::OnDestroy, this);
    m_frame = nullptr;
}

void RecoverySession::OnTimer(wxTimerEvent&) {
    if (m_keeper) m_keeper->Tick(NowMs());
}

void RecoverySession::OnClose(wxCloseEvent& event) {
    // The window's own close handler asks about unsaved changes; whether the
    // close could still be refused tells whether the user decided about the
    // changes (saved or discarded) or the session is ending regardless.
    m_frame->EvClose(event);
    if (event.GetVeto()) return;
    Finish(!event.CanVeto());
}

void RecoverySession::Finish(bool closeWasForced) {
    m_timer.Stop();
    if (m_keeper) {
        if (closeWasForced && m_frame->GetDocument().IsModified())
            m_keeper->WriteNow();
        else
            m_keeper->RemoveCopy();
        m_keeper.reset();
    }
    Detach();
    if (g_signalSession == this) g_signalSession = nullptr;
    if (wxTheApp) wxTheApp->ScheduleForDestruction(this);
}

void RecoverySession::OnDestroy(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() != m_frame) return;
    // Destroyed without a close: the document is already gone, the copy is
    // left as it is.
    m_timer.Stop();
    if (m_keeper) {
        m_keeper->DocumentGone();
        m_keeper.reset();
    }
    m_frame = nullptr;  // it is being destroyed; nothing to unbind
    if (g_signalSession == this) g_signalSession = nullptr;
    if (wxTheApp) wxTheApp->ScheduleForDestruction(this);
}

void RecoverySession::OnTerminationSignal(int signal) {
    // Called from the event loop, not inside the signal: the copy is
    // written in full, then the program ends as the signal asked, without
    // a dialog.
    if (g_signalSession && g_signalSession->m_keeper && g_signalSession->m_frame) {
        g_signalSession->m_keeper->WriteNow();
        // Gives up the slot's lock file; a copy written stays for the next start.
        g_signalSession->m_keeper.reset();
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool RecoverySession::OfferOrphans() {
    if (!m_keeper || !m_keeper->IsActive()) return false;
    bool recovered = false;
    std::vector<recovery::Orphan> orphans = recovery::FindOrphans(m_dir);
    for (recovery::Orphan& orphan : orphans) {
        recovery::DecodedRecovery read = orphan.Read();
        if (!read.recovered) {
            const std::string aside = orphan.SetAside();
            wxMessageBox(wxString::Format("A recovery copy of a map could not be read and was put aside%s.",
                                          aside.empty() ? wxString()
                                                        : wxString(" as \"" + wxString(aside.c_str(), *wxConvFileName) + "\"")),
                         g_messageboxTitle, wxOK | wxICON_ERROR);
            continue;
        }
        if (recovered) continue;  // kept for the next start
        const recovery::RecoveredMap& copy = *read.recovered;
        const wxString name =
            copy.fileName.empty() ? wxString("[untitled]") : wxString(copy.fileName.c_str(), *wxConvFileName);
        const wxString when = wxDateTime(static_cast<time_t>(copy.writtenAt)).Format("%Y-%m-%d %H:%M:%S");
        wxMessageDialog question(nullptr,
                                 wxString::Format("A map with unsaved changes was kept when the editor ended "
                                                  "unexpectedly:\n\n%s\n(copy written %s)\n\nRecover it, or "
                                                  "discard the copy?",
                                                  name, when),
                                 g_messageboxTitle, wxYES_NO | wxCANCEL | wxICON_QUESTION);
        question.SetYesNoCancelLabels("Recover", "Discard", "Later");
        const int answer = question.ShowModal();
        if (answer == wxID_YES) {
            m_frame->DoNewReset();
            doc::Document& document = m_frame->GetDocument();
            document.Reset(copy.map);
            document.SetFileName(copy.fileName);
            document.SetModified(true);
            m_frame->UpdateStatusName();
            m_frame->UpdateFrameSize();
            m_frame->Refresh();
            m_keeper->Adopt(orphan);
            recovered = true;
        } else if (answer == wxID_NO) {
            orphan.Remove();
        }
    }
    return recovered;
}
