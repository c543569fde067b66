#pragma once
// The editor's side of recovery copies (the copies themselves are
// src/recovery): a timer that lets the keeper write copies of the main
// window's document, the question at start about copies that editors which
// ended unexpectedly left behind, the final copy on SIGTERM, SIGHUP, SIGINT
// and SIGQUIT and when the connection to the display is lost, and
// the removal of the copy when the window closes normally.

#include <memory>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/timer.h>

#include "recovery/Keeper.h"

class FrameMain;
class wxWindowDestroyEvent;

class RecoverySession : public wxEvtHandler {
public:
    // Starts keeping copies of `frame`'s document in `dir` (the user's state
    // folder by default). The session ends with the window.
    static RecoverySession* Start(FrameMain* frame, const std::string& dir);
    ~RecoverySession() override;

    // Asks about every copy in the folder that no running editor owns,
    // oldest first, all of them in one question: Recover puts its map into
    // the window (modified, under its file name), Discard removes the copy,
    // Later keeps it for the next start; one map can be recovered. Each copy
    // is read through, its checksum checked, before it is offered: one that
    // cannot be read (damaged, larger than any copy can be, not a copy at
    // all) is set aside and all of those are reported together; one written
    // by a newer editor is left for it; one that does not fit into memory is
    // kept for a later start. No copy keeps a lock file afterwards. Nothing
    // a copy holds ends the start. Returns whether a map was recovered.
    bool OfferOrphans();

    recovery::Keeper& GetKeeper() { return *m_keeper; }
    // One check of the keeper (the timer's work), with the time in ms, and
    // of whether the user must hear that copies stopped or started again
    // being written.
    void Tick(std::int64_t nowMs);

    // The message that copies cannot be kept in `dir`, and the status text
    // when they are kept again.
    static wxString ProblemMessage(recovery::FolderProblem problem, const std::string& dir);
    static wxString KeptAgainText();
    // The message that the map of the copy named `name` (empty when its
    // name is not known yet) does not fit into the memory left.
    static wxString NoMemoryMessage(const wxString& name);

private:
    RecoverySession(FrameMain* frame, const std::string& dir);
    void EvTimer(wxTimerEvent& event);
    void EvDestroy_Frame(wxWindowDestroyEvent& event);
    static void OnTerminationSignal(int signal);
    static void OnDisplayLost();
    // The window goes after a close (the window tells whether the close
    // could not be refused): keep or remove the copy, then end.
    void Finish(bool closeWasForced);
    void Detach();
    // Reads an orphan through: a sound one joins `offers` (with its map
    // when `keep`), one that cannot be read is put aside (its new path, or
    // empty, joins `aside`).
    struct Offer;
    void CheckOrphan(recovery::Orphan& orphan, bool keep, std::vector<Offer>& offers, std::vector<std::string>& aside);
    // Puts an orphan's map into the window, the one `offer` kept or else
    // read again; true when it was recovered.
    bool RecoverOrphan(Offer& offer);
    // Tells the user once when copies cannot be written, and once when they
    // are written again.
    void ReportProblem();

    FrameMain* m_frame;
    std::string m_dir;
    std::unique_ptr<recovery::Keeper> m_keeper;
    wxTimer m_timer;
    bool m_offering = false;  // the start's questions are open
    bool m_reporting = false;
    recovery::FolderProblem m_reported = recovery::FolderProblem::kNone;
};
