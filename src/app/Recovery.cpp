#include "app/Recovery.h"

#include <chrono>
#include <csignal>
#include <new>
#include <optional>
#include <utility>

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/DisplayLoss.h"
#include "app/FrameMain.h"
#include "app/RecoveryChoices.h"
#include "app/WrittenTemporaries.h"
#include "recovery/RecoveryStore.h"
#include "ui/Globals.h"
#include "ui/Translate.h"

namespace {

// The session whose document a termination signal saves.
RecoverySession* g_signalSession = nullptr;

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

RecoverySession* RecoverySession::Start(FrameMain* frame, const std::string& dir) {
    return new RecoverySession(frame, dir);
}

RecoverySession::RecoverySession(FrameMain* frame, const std::string& dir)
    : m_frame(frame),
      m_dir(dir),
      m_keeper(std::make_unique<recovery::Keeper>(frame->GetDocument(), dir)),
      m_timer(this) {
    Bind(wxEVT_TIMER, &RecoverySession::EvTimer, this);
    // The window's own close handler asks about unsaved changes; whether the
    // close could still be refused tells whether the user decided about the
    // changes (saved or discarded) or the session is ending regardless.
    m_frame->SetCloseListener([this](bool forced) { Finish(forced); });
    m_frame->Bind(wxEVT_DESTROY, &RecoverySession::EvDestroy_Frame, this);
    if (m_keeper->IsActive()) m_timer.Start(1000);
    g_signalSession = this;
    FollowWrittenTemporaries();
    if (wxTheApp) {
        for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT})
            wxTheApp->SetSignalHandler(signal, &RecoverySession::OnTerminationSignal);
    }
    CallOnDisplayLoss(&RecoverySession::OnDisplayLost);
}

RecoverySession::~RecoverySession() {
    if (g_signalSession == this) g_signalSession = nullptr;
    m_timer.Stop();
    Detach();
}

void RecoverySession::Detach() {
    if (!m_frame) return;
    m_frame->SetCloseListener(nullptr);
    m_frame->Unbind(wxEVT_DESTROY, &RecoverySession::EvDestroy_Frame, this);
    m_frame = nullptr;
}

void RecoverySession::EvTimer(wxTimerEvent&) { Tick(NowMs()); }

void RecoverySession::Tick(std::int64_t nowMs) {
    if (m_keeper) m_keeper->Tick(nowMs);
    ReportProblem();
}

wxString RecoverySession::ProblemMessage(recovery::FolderProblem problem, const std::string& dir) {
    if (problem == recovery::FolderProblem::kNone) return wxString();
    return wxString::Format(
        Tr("Copies of unsaved changes cannot be kept in \"%s\": %s.\n\nUntil this is fixed, unsaved changes are lost "
           "if the editor ends unexpectedly. Save your map to keep them; the status bar tells when copies are kept "
           "again."),
        wxString(dir.c_str(), *wxConvFileName), Tr(wxString::FromUTF8(recovery::ProblemReason(problem))));
}

wxString RecoverySession::KeptAgainText() { return Tr("Copies of unsaved changes are kept again."); }

void RecoverySession::ReportProblem() {
    if (!m_keeper || !m_frame || m_reporting || m_offering) return;
    const recovery::FolderProblem problem = m_keeper->Problem();
    if (problem != recovery::FolderProblem::kNone && m_reported == recovery::FolderProblem::kNone) {
        // Not in the middle of a stroke: the next tick tells.
        if (wxGetMouseState().ButtonIsDown(wxMOUSE_BTN_ANY)) return;
        m_reported = problem;
        m_reporting = true;
        wxMessageBox(ProblemMessage(problem, m_keeper->Directory()), g_messageboxTitle, wxOK | wxICON_WARNING);
        m_reporting = false;
    } else if (problem == recovery::FolderProblem::kNone && m_reported != recovery::FolderProblem::kNone) {
        m_reported = recovery::FolderProblem::kNone;
        m_frame->SetStatusText(KeptAgainText(), 0);
    }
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

void RecoverySession::EvDestroy_Frame(wxWindowDestroyEvent& event) {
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

void RecoverySession::OnDisplayLost() {
    // Inside the toolkit's call that found the display gone: the copy is
    // written in full (the writer needs no display), then the toolkit ends
    // the program.
    if (g_signalSession && g_signalSession->m_keeper && g_signalSession->m_frame) {
        g_signalSession->m_keeper->WriteNow();
        g_signalSession->m_keeper.reset();
    }
    RemoveWrittenTemporaries();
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
    // A screenshot or a save under way stops here: its temporary file goes.
    RemoveWrittenTemporaries();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

namespace {

// A copy whose map does not fit into the memory left is kept for a later
// start.
void TellNoMemory(const wxString& name) {
    wxMessageBox(RecoverySession::NoMemoryMessage(name), g_messageboxTitle, wxOK | wxICON_ERROR);
}

wxString CopyName(const std::string& fileName) {
    return fileName.empty() ? Tr("[untitled]") : wxString(fileName.c_str(), *wxConvFileName);
}

}  // namespace

wxString RecoverySession::NoMemoryMessage(const wxString& name) {
    // The catalog places the name, in the quotation marks of its language.
    if (name.empty())
        return Tr(
            "There is not enough memory to recover the map. Its copy is kept and offered again at the next "
            "start.");
    return wxString::Format(
        Tr("There is not enough memory to recover the map \"%s\". Its copy is kept and offered again at the next "
           "start."),
        name);
}

// A sound copy and what its row in the question shows; its map as it was
// read through, kept when it is the only copy, so that recovering it does
// not read it again.
struct RecoverySession::Offer {
    recovery::Orphan* orphan;
    RecoveryChoices::Row row;
    std::optional<recovery::RecoveredMap> kept;
};

namespace {

// The copies that could not be read, put aside, told in one message.
void TellSetAside(const std::vector<std::string>& aside, const std::string& dir) {
    if (aside.empty()) return;
    if (aside.size() == 1) {
        const wxString text =
            aside[0].empty()
                ? Tr("A recovery copy of a map could not be read and was put aside.")
                : wxString::Format(Tr("A recovery copy of a map could not be read and was put aside as \"%s\"."),
                                   wxString(aside[0].c_str(), *wxConvFileName));
        wxMessageBox(text, g_messageboxTitle, wxOK | wxICON_ERROR);
        return;
    }
    wxMessageBox(wxString::Format(Tr("%zu recovery copies of maps could not be read and were put aside in \"%s\"."),
                                  aside.size(), wxString((dir + "/damaged").c_str(), *wxConvFileName)),
                 g_messageboxTitle, wxOK | wxICON_ERROR);
}

// The answer about one copy, asked as a plain question.
RecoveryChoices::Choice AskAboutOne(const RecoveryChoices::Row& row) {
    wxMessageDialog question(nullptr,
                             wxString::Format(Tr("A map with unsaved changes was kept when the editor ended "
                                                 "unexpectedly:\n\n%s\n(copy written %s)\n\nRecover it, or "
                                                 "discard the copy?"),
                                              row.name, row.when),
                             g_messageboxTitle, wxYES_NO | wxCANCEL | wxICON_QUESTION);
    question.SetYesNoCancelLabels(Tr("Recover"), Tr("Discard"), Tr("Later"));
    const int answer = question.ShowModal();
    return answer == wxID_YES  ? RecoveryChoices::Choice::kRecover
           : answer == wxID_NO ? RecoveryChoices::Choice::kDiscard
                               : RecoveryChoices::Choice::kLater;
}

std::vector<RecoveryChoices::Choice> AskAbout(const std::vector<RecoveryChoices::Row>& rows) {
    if (rows.empty()) return {};
    if (rows.size() == 1) return {AskAboutOne(rows[0])};
    RecoveryChoices dialog(nullptr, rows);
    if (dialog.ShowModal() != wxID_OK)
        return std::vector<RecoveryChoices::Choice>(rows.size(), RecoveryChoices::Choice::kLater);
    return dialog.Choices();
}

}  // namespace

bool RecoverySession::OfferOrphans() {
    if (!m_keeper || !m_keeper->HasSlot()) return false;
    m_offering = true;
    bool recovered = false;
    try {
        std::vector<recovery::Orphan> orphans = recovery::FindOrphans(m_dir);
        // Every copy is read through before it is offered, so that only
        // sound ones are; the others are put aside and told at once. The
        // map of a single copy is kept from that reading; of several, each
        // is read again once chosen, so that only one map is in memory.
        std::vector<Offer> offers;
        std::vector<std::string> aside;
        {
            wxBusyCursor busy;
            for (recovery::Orphan& orphan : orphans) {
                try {
                    CheckOrphan(orphan, orphans.size() == 1, offers, aside);
                } catch (const std::bad_alloc&) {
                    // A sound copy of a map too large for the memory left: kept.
                    TellNoMemory(wxString());
                } catch (...) {
                    // Whatever went wrong with this copy, the start goes on.
                    aside.push_back(orphan.SetAside());
                }
            }
        }
        TellSetAside(aside, m_dir);
        std::vector<RecoveryChoices::Row> rows;
        for (const Offer& offer : offers) rows.push_back(offer.row);
        const std::vector<RecoveryChoices::Choice> choices = AskAbout(rows);
        for (std::size_t i = 0; i < offers.size() && i < choices.size(); ++i) {
            recovery::Orphan& orphan = *offers[i].orphan;
            try {
                if (choices[i] == RecoveryChoices::Choice::kDiscard) {
                    offers[i].kept.reset();
                    orphan.Remove();
                } else if (choices[i] == RecoveryChoices::Choice::kRecover && !recovered) {
                    recovered = RecoverOrphan(offers[i]);
                }
            } catch (const std::bad_alloc&) {
                TellNoMemory(offers[i].row.name);
            } catch (...) {
                TellSetAside({orphan.SetAside()}, m_dir);
            }
        }
    } catch (...) {
    }
    m_offering = false;
    return recovered;
}

void RecoverySession::CheckOrphan(recovery::Orphan& orphan, bool keep, std::vector<Offer>& offers,
                                  std::vector<std::string>& aside) {
    const recovery::CopySummary summary = orphan.ReadSummary();
    if (summary.error != recovery::ReadError::kNone) {
        if (recovery::SetsAside(summary.error)) aside.push_back(orphan.SetAside());
        return;
    }
    const wxString name = CopyName(summary.fileName);
    // The whole copy, its checksum included.
    recovery::DecodedRecovery read = orphan.Read();
    if (!read.recovered) {
        if (read.error == recovery::ReadError::kNoMemory) TellNoMemory(name);
        if (recovery::SetsAside(read.error)) aside.push_back(orphan.SetAside());
        return;
    }
    const Map& map = read.recovered->map;
    offers.push_back({&orphan,
                      {name, wxString::Format(L"%d \u00D7 %d", map.GetWidth(), map.GetHeight()),
                       wxDateTime(static_cast<time_t>(summary.writtenAt)).Format("%Y-%m-%d %H:%M:%S")},
                      std::nullopt});
    if (keep) offers.back().kept = std::move(read.recovered);
}

bool RecoverySession::RecoverOrphan(Offer& offer) {
    recovery::Orphan& orphan = *offer.orphan;
    const wxString& name = offer.row.name;
    recovery::DecodedRecovery read;
    if (offer.kept) {
        read.recovered = std::move(offer.kept);
        offer.kept.reset();
    } else {
        wxBusyCursor busy;
        read = orphan.Read();
    }
    if (!read.recovered) {
        if (read.error == recovery::ReadError::kNoMemory) TellNoMemory(name);
        if (recovery::SetsAside(read.error)) TellSetAside({orphan.SetAside()}, m_dir);
        return false;
    }
    recovery::RecoveredMap& copy = *read.recovered;
    m_frame->DoNewReset();
    doc::Document& document = m_frame->GetDocument();
    document.Reset(std::move(copy.map));
    document.SetFileName(copy.fileName);
    document.SetModified(true);
    m_frame->UpdateStatusName();
    m_frame->UpdateFrameSize();
    m_frame->Refresh();
    m_keeper->Adopt(orphan);
    return true;
}
