#pragma once
// Shared helpers of the editor's window tests: a main window on the virtual
// display, event pumping and synthetic input.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/window.h>

#include <string>
#include <utility>
#include <vector>

#include "app/FrameMain.h"
#include "doc/Document.h"
#include "io/ClipboardPayload.h"
#include "model/Map.h"

// Lets the toolkit process pending events (realising windows, sizes, paints).
void Pump();

// Sends a mouse event of `type` at window position (x, y) to `window`'s handlers.
bool SendMouse(wxWindow* window, wxEventType type, int x, int y, bool leftDown = false);

// What a window's client area shows on the screen right now.
wxImage GrabScreen(wxWindow* window);

// What a run of some of this binary's tests in a child process gave: its
// exit status (-1 when it could not be run) and what it printed.
struct ChildRun {
    int status = -1;
    std::string printed;
    bool Succeeded() const;
};

// Runs the tests that `filter` names again in a child process with GTK's
// warnings fatal and the variables `env` set, unsharded; what it prints on
// its error output (and on its standard output with `keepOutput`) is kept.
ChildRun RunTestsInChild(const std::string& filter, const std::vector<std::pair<std::string, std::string>>& env,
                         bool keepOutput);

// Sets up the main window's map directly: `edit` changes a copy, which is
// put in place as it is (no undo point; the views repaint).
template <class Edit>
void EditMap(FrameMain* frame, Edit edit) {
    Map map = frame->GetDocument().GetMap();
    edit(map);
    frame->GetDocument().Replace(std::move(map));
}

// Puts a floating copy of the selection with its top-left at cell (x, y),
// its source left as it is (as a copy and a paste there would).
inline bool FloatCopyOfSelection(FrameMain* frame, int x, int y) {
    doc::Document& document = frame->GetDocument();
    if (!document.GetSelection().Exists()) return false;
    const auto payload = io::DecodeClipboardPayload(document.GetSelection().EncodePayload());
    if (!payload) return false;
    return document.ChangeSelection([&](edit::FloatingSelection& selection) {
        selection.CancelSelection(false, false);
        return selection.Paste(*payload, edit::PasteLayers::All, x, y);
    });
}

// Empties the undo and redo lists, keeping the map and its file name.
inline void ClearHistory(FrameMain* frame) {
    doc::Document& document = frame->GetDocument();
    const std::string name = document.GetFileName();
    document.Reset(document.GetMap());
    document.SetFileName(name);
}

// A fresh main window, shown, destroyed after the test.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Chooses a command of the main window as its menu would; `checked` is
    // the state a check item takes.
    void Command(int id, bool checked = false) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        event.SetInt(checked ? 1 : 0);
        frame->GetEventHandler()->ProcessEvent(event);
    }
    // Shows `map` as a fresh document: no undo history, no file name,
    // nothing unsaved, the window fitted to it.
    void ShowMap(Map map) {
        frame->GetDocument().Reset(std::move(map));
        frame->GetDocument().SetModified(false);
        frame->UpdateFrameSize();
        Pump();
    }
    FrameMain* frame = nullptr;
};
