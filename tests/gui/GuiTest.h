#pragma once
// Shared helpers of the editor's window tests: a main window on the virtual
// display, event pumping and synthetic input.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/window.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/FrameMain.h"
#include "canvas/DrawPanel.h"
#include "doc/Document.h"
#include "io/ClipboardPayload.h"
#include "io/ViewSettings.h"
#include "layout/View.h"
#include "model/Map.h"
#include "ui/Ids.h"
#include "ui/PreferenceStore.h"

// Lets the toolkit process pending events (realising windows, sizes, paints).
void Pump();

// Sends a mouse event of `type` at window position (x, y) to `window`'s handlers.
bool SendMouse(wxWindow* window, wxEventType type, int x, int y, bool leftDown = false);

// What a mouse event carries besides its kind and place: the left button,
// the modifier keys and the wheel's turn (in the toolkit's steps of 120).
struct MouseInput {
    bool left = false;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    int rotation = 0;
};

// Sends a mouse event to `window`'s handlers; true when a handler consumed
// it (did not pass it on to the toolkit).
bool SendMouse(wxWindow* window, wxEventType type, wxPoint at, const MouseInput& input);

// The same at window position `at`.
inline bool SendMouse(wxWindow* window, wxEventType type, wxPoint at, bool leftDown = false) {
    return SendMouse(window, type, at.x, at.y, leftDown);
}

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

// A fresh main window whose canvas shows the map only (no cursor), the view
// settings it leaves removed after the test.
class CanvasTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        g_infoDrawCursor = false;  // the screen shows the map only
        canvas = frame->GetCanvas();
    }
    void TearDown() override {
        // The next window starts as the user would find it.
        g_infoDrawCursor = true;
        FrameTest::TearDown();
        std::remove(io::ViewSettingsFile().c_str());
    }
    // A command of the main window, and the events it leaves.
    void Command(int id, bool checked = false) {
        FrameTest::Command(id, checked);
        Pump();
    }
    // Zooms to `percent` with the menu's steps from actual size.
    void ZoomTo(int percent) {
        Command(ID_ViewActualSize);
        while (canvas->GetZoom() < percent) Command(ID_ViewZoomIn);
        while (canvas->GetZoom() > percent) Command(ID_ViewZoomOut);
        ASSERT_EQ(percent, canvas->GetZoom());
    }
    // The window position of the centre of a cell at the present view.
    wxPoint Centre(int x, int y) const {
        const layout::View view = canvas->GetView();
        const auto corner = view.WindowOfCell({x, y});
        return wxPoint(static_cast<int>(corner.x) + view.CellSize() / 2,
                       static_cast<int>(corner.y) + view.CellSize() / 2);
    }
    DrawPanel* canvas = nullptr;
};
