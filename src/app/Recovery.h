#pragma once
// The editor's side of recovery copies (the copies themselves are
// src/recovery): a timer that lets the keeper write copies of the main
// window's document, the question at start about copies that editors which
// ended unexpectedly left behind, the final copy on SIGTERM and SIGHUP, and
// the removal of the copy when the window closes normally.

#include <memory>
#include <string>

#include <wx/event.h>
#include <wx/timer.h>

#include "recovery/Keeper.h"

class FrameMain;
class wxCloseEvent;
class wxWindowDestroyEvent;

class RecoverySession : public wxEvtHandler {
public:
    // Starts keeping copies of `frame`'s document in `dir` (the user's state
    // folder by default). The session ends with the window.
    static RecoverySession* Start(FrameMain* frame, const std::string& dir);
    ~RecoverySession() override;

    // Asks about every copy in the folder that no running editor owns,
    // oldest first: Recover puts its map into the window (modified, under
    // its file name), Discard removes the copy, Later keeps it for the next
    // start. After one map was recovered the others are kept for later. A
    // copy that cannot be read is reported and set aside. Returns whether a
    // map was recovered.
    bool OfferOrphans();

    recovery::Keeper& GetKeeper() { return *m_keeper; }
    // One check of the keeper (the timer's work), with the time in ms.
    void Tick(std::int64_t nowMs) { m_keeper->Tick(nowMs); }

private:
    RecoverySession(FrameMain* frame, const std::string& dir);
    void OnTimer(wxTimerEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnDestroy(wxWindowDestroyEvent& event);
    static void OnTerminationSignal(int signal);
    // The window goes after a close: keep or remove the copy, then end.
    void Finish(bool closeWasForced);
    void Detach();

    FrameMain* m_frame;
    std::string m_dir;
    std::unique_ptr<recovery::Keeper> m_keeper;
    wxTimer m_timer;
    bool m_closeCouldBeRefused = true;
};
